// Every test program runs as the program itself does: with its folders, settings, resource
// section and document type, given before any test starts.
#include "document/TallisIdentity.h"

namespace {

const bool kIdentityGiven = (set_app_identity(tallis_identity()), true);

} // namespace
