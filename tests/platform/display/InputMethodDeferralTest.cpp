// When the input method waits for the first text field: only while the user's settings leave the
// keys to Xlib's own input method, with the user's XMODIFIERS hidden from SDL and given back.
#include "platform/display/InputMethodDeferral.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/platform/storage/StorageTestSupport.h"

namespace {

TEST(InputMethodDeferral, WaitsOnlyForXlibsOwnInputMethodAndGivesTheSettingBack)
{
    struct Case
    {
        const char* modifiers; // XMODIFIERS, or null
        const char* module;    // SDL_IM_MODULE, or null
        bool deferred;
    };
    const Case cases[] = {
        {nullptr, nullptr, true},     {"", nullptr, true},
        {"@im=none", nullptr, true},  {"@im=local", nullptr, true},
        {"@im=ibus", nullptr, false}, {"@im=fcitx", nullptr, false},
        {"@im=uim", nullptr, false},  {"@im=nonesuch", nullptr, false},
        {nullptr, "ibus", false},     {nullptr, "", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.modifiers != nullptr ? test.modifiers : "(unset)") + " " +
                     (test.module != nullptr ? test.module : "(unset)"));
        Environment env;
        env.Set("XMODIFIERS", test.modifiers);
        env.Set("SDL_IM_MODULE", test.module);

        EXPECT_EQ(defer_input_method(), test.deferred);
        EXPECT_EQ(input_method_deferred(), test.deferred);
        const char* hidden = getenv("XMODIFIERS");
        if (test.deferred) {
            // What SDL reads names an input method, and not one the user could have meant.
            ASSERT_NE(hidden, nullptr);
            EXPECT_EQ(std::string(hidden).rfind("@im=", 0), 0u) << hidden;
            EXPECT_NE(std::string(hidden), "@im=none");
        } else if (test.modifiers != nullptr) {
            ASSERT_NE(hidden, nullptr);
            EXPECT_STREQ(hidden, test.modifiers);
        } else {
            EXPECT_EQ(hidden, nullptr);
        }

        restore_input_method_modifiers();
        const char* back = getenv("XMODIFIERS");
        if (test.deferred) {
            ASSERT_NE(back, nullptr);
            EXPECT_STREQ(back, test.modifiers != nullptr ? test.modifiers : "");
        } else if (test.modifiers != nullptr) {
            EXPECT_STREQ(back, test.modifiers);
        } else {
            EXPECT_EQ(back, nullptr);
        }
    }
}

} // namespace
