#!/usr/bin/env python3
# Writes document/CReservedNameList.h: the sorted list of the names that no array of a generated
# header may take as they are. They are the keywords of C and C++, the macros that compilers
# predefine, every identifier of the C17 and C++17 standard libraries (listed below by header),
# and every name that the C library and the C++ library of this machine declare or define at
# file scope when all the standard headers are included in C (-std=c99, -std=gnu11) and C++
# (-std=c++17, where g++ asks glibc for its GNU names): a macro, or a name that an array of the
# same name fails to compile beside. Run it again on a newer compiler or C library; the file
# it writes is kept in the repository as it is, so that the build makes nothing of it.
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "..", "document", "CReservedNameList.h")

# Keywords of C (up to C23), C++ (up to C++20, with the alternative operator spellings) and the
# GNU dialects.
KEYWORDS = """
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires restrict
return short signed sizeof static static_assert static_cast struct switch template this
thread_local throw true try typedef typeid typename typeof typeof_unqual union unsigned using
virtual void volatile wchar_t while xor xor_eq
"""

# Predefined in GNU modes on Linux; "main" draws a warning as anything but a function; NDEBUG
# is the macro that release builds define for <assert.h>.
PREDEFINED = "linux unix i386 main NDEBUG"

FLOATING = "acos asin atan atan2 cos sin tan acosh asinh atanh cosh sinh tanh exp exp2 expm1 " \
    "frexp ilogb ldexp log log10 log1p log2 logb modf scalbn scalbln cbrt fabs hypot pow sqrt " \
    "erf erfc lgamma tgamma ceil floor nearbyint rint lrint llrint round lround llround trunc " \
    "fmod remainder remquo copysign nan nextafter nexttoward fdim fmax fmin fma"
COMPLEX = "cacos casin catan ccos csin ctan cacosh casinh catanh ccosh csinh ctanh cexp clog " \
    "cabs cpow csqrt carg cimag conj cproj creal"


def suffixed(names):
    return " ".join(n + s for n in names.split() for s in ("", "f", "l"))


def integer_names():
    names = []
    for n in ("8", "16", "32", "64"):
        for kind in ("", "_LEAST", "_FAST"):
            names += ["int%s%s_t" % (kind.lower(), n), "uint%s%s_t" % (kind.lower(), n),
                      "INT%s%s_MIN" % (kind, n), "INT%s%s_MAX" % (kind, n),
                      "UINT%s%s_MAX" % (kind, n)]
            if kind:
                names += ["atomic_int%s%s_t" % (kind.lower(), n),
                          "atomic_uint%s%s_t" % (kind.lower(), n)]
        names += ["INT%s_C" % n, "UINT%s_C" % n]
    for width in ("8", "16", "32", "64", "LEAST8", "LEAST16", "LEAST32", "LEAST64", "FAST8",
                  "FAST16", "FAST32", "FAST64", "MAX", "PTR"):
        names += ["PRI%s%s" % (c, width) for c in "dioxXu"]
        names += ["SCN%s%s" % (c, width) for c in "diouxX" if c != "X"]
    return " ".join(names)


# The identifiers that the C17 library declares or defines, header by header (the members of
# its structures aside), with those of its Annex K.
C17 = {
    "assert.h": "assert static_assert",
    "complex.h": "complex imaginary I CMPLX CMPLXF CMPLXL " + suffixed(COMPLEX),
    "ctype.h": "isalnum isalpha isblank iscntrl isdigit isgraph islower isprint ispunct "
               "isspace isupper isxdigit tolower toupper",
    "errno.h": "EDOM EILSEQ ERANGE errno errno_t",
    "fenv.h": "fenv_t fexcept_t FE_DIVBYZERO FE_INEXACT FE_INVALID FE_OVERFLOW FE_UNDERFLOW "
              "FE_ALL_EXCEPT FE_DOWNWARD FE_TONEAREST FE_TOWARDZERO FE_UPWARD FE_DFL_ENV "
              "feclearexcept fegetexceptflag feraiseexcept fesetexceptflag fetestexcept "
              "fegetround fesetround fegetenv feholdexcept fesetenv feupdateenv",
    "float.h": "FLT_ROUNDS FLT_EVAL_METHOD FLT_RADIX DECIMAL_DIG " + " ".join(
        p + s for p in ("FLT_", "DBL_", "LDBL_") for s in (
            "HAS_SUBNORM", "MANT_DIG", "DECIMAL_DIG", "DIG", "MIN_EXP", "MIN_10_EXP", "MAX_EXP",
            "MAX_10_EXP", "MAX", "EPSILON", "MIN", "TRUE_MIN")),
    "inttypes.h": "imaxdiv_t imaxabs imaxdiv strtoimax strtoumax wcstoimax wcstoumax",
    "limits.h": "CHAR_BIT SCHAR_MIN SCHAR_MAX UCHAR_MAX CHAR_MIN CHAR_MAX MB_LEN_MAX SHRT_MIN "
                "SHRT_MAX USHRT_MAX INT_MIN INT_MAX UINT_MAX LONG_MIN LONG_MAX ULONG_MAX "
                "LLONG_MIN LLONG_MAX ULLONG_MAX",
    "locale.h": "lconv LC_ALL LC_COLLATE LC_CTYPE LC_MONETARY LC_NUMERIC LC_TIME setlocale "
                "localeconv",
    "math.h": "float_t double_t HUGE_VAL HUGE_VALF HUGE_VALL INFINITY NAN FP_INFINITE FP_NAN "
              "FP_NORMAL FP_SUBNORMAL FP_ZERO FP_FAST_FMA FP_FAST_FMAF FP_FAST_FMAL FP_ILOGB0 "
              "FP_ILOGBNAN MATH_ERRNO MATH_ERREXCEPT math_errhandling fpclassify isfinite isinf "
              "isnan isnormal signbit isgreater isgreaterequal isless islessequal islessgreater "
              "isunordered " + suffixed(FLOATING),
    "setjmp.h": "jmp_buf setjmp longjmp",
    "signal.h": "sig_atomic_t SIG_DFL SIG_ERR SIG_IGN SIGABRT SIGFPE SIGILL SIGINT SIGSEGV "
                "SIGTERM signal raise",
    "stdalign.h": "alignas alignof",
    "stdarg.h": "va_list va_arg va_copy va_end va_start",
    "stdatomic.h": "ATOMIC_BOOL_LOCK_FREE ATOMIC_CHAR_LOCK_FREE ATOMIC_CHAR16_T_LOCK_FREE "
                   "ATOMIC_CHAR32_T_LOCK_FREE ATOMIC_WCHAR_T_LOCK_FREE ATOMIC_SHORT_LOCK_FREE "
                   "ATOMIC_INT_LOCK_FREE ATOMIC_LONG_LOCK_FREE ATOMIC_LLONG_LOCK_FREE "
                   "ATOMIC_POINTER_LOCK_FREE ATOMIC_FLAG_INIT ATOMIC_VAR_INIT memory_order "
                   "memory_order_relaxed memory_order_consume memory_order_acquire "
                   "memory_order_release memory_order_acq_rel memory_order_seq_cst atomic_flag "
                   "kill_dependency atomic_init atomic_thread_fence atomic_signal_fence "
                   "atomic_is_lock_free atomic_store atomic_store_explicit atomic_load "
                   "atomic_load_explicit atomic_exchange atomic_exchange_explicit "
                   "atomic_compare_exchange_strong atomic_compare_exchange_strong_explicit "
                   "atomic_compare_exchange_weak atomic_compare_exchange_weak_explicit "
                   "atomic_fetch_add atomic_fetch_add_explicit atomic_fetch_sub "
                   "atomic_fetch_sub_explicit atomic_fetch_or atomic_fetch_or_explicit "
                   "atomic_fetch_xor atomic_fetch_xor_explicit atomic_fetch_and "
                   "atomic_fetch_and_explicit atomic_flag_test_and_set "
                   "atomic_flag_test_and_set_explicit atomic_flag_clear "
                   "atomic_flag_clear_explicit atomic_bool atomic_char atomic_schar atomic_uchar "
                   "atomic_short atomic_ushort atomic_int atomic_uint atomic_long atomic_ulong "
                   "atomic_llong atomic_ullong atomic_char16_t atomic_char32_t atomic_wchar_t "
                   "atomic_intptr_t atomic_uintptr_t atomic_size_t atomic_ptrdiff_t "
                   "atomic_intmax_t atomic_uintmax_t",
    "stdbool.h": "bool true false",
    "stddef.h": "ptrdiff_t size_t max_align_t wchar_t NULL offsetof",
    "stdint.h": "intptr_t uintptr_t intmax_t uintmax_t INTPTR_MIN INTPTR_MAX UINTPTR_MAX "
                "INTMAX_MIN INTMAX_MAX UINTMAX_MAX PTRDIFF_MIN PTRDIFF_MAX SIG_ATOMIC_MIN "
                "SIG_ATOMIC_MAX SIZE_MAX WCHAR_MIN WCHAR_MAX WINT_MIN WINT_MAX INTMAX_C "
                "UINTMAX_C RSIZE_MAX rsize_t " + integer_names(),
    "stdio.h": "FILE fpos_t BUFSIZ EOF FOPEN_MAX FILENAME_MAX L_tmpnam SEEK_CUR SEEK_END "
               "SEEK_SET TMP_MAX stderr stdin stdout remove rename tmpfile tmpnam fclose fflush "
               "fopen freopen setbuf setvbuf fprintf fscanf printf scanf snprintf sprintf "
               "sscanf vfprintf vfscanf vprintf vscanf vsnprintf vsprintf vsscanf fgetc fgets "
               "fputc fputs getc getchar gets putc putchar puts ungetc fread fwrite fgetpos "
               "fseek fsetpos ftell rewind clearerr feof ferror perror L_tmpnam_s TMP_MAX_S "
               "tmpfile_s tmpnam_s fopen_s freopen_s fprintf_s fscanf_s printf_s scanf_s "
               "snprintf_s sprintf_s sscanf_s vfprintf_s vfscanf_s vprintf_s vscanf_s "
               "vsnprintf_s vsprintf_s vsscanf_s gets_s",
    "stdlib.h": "div_t ldiv_t lldiv_t EXIT_FAILURE EXIT_SUCCESS RAND_MAX MB_CUR_MAX atof atoi "
                "atol atoll strtod strtof strtold strtol strtoll strtoul strtoull rand srand "
                "aligned_alloc calloc free malloc realloc abort atexit at_quick_exit exit "
                "getenv quick_exit system bsearch qsort abs labs llabs div ldiv lldiv mblen "
                "mbtowc wctomb mbstowcs wcstombs constraint_handler_t set_constraint_handler_s "
                "abort_handler_s ignore_handler_s getenv_s bsearch_s qsort_s wctomb_s "
                "mbstowcs_s wcstombs_s",
    "stdnoreturn.h": "noreturn",
    "string.h": "memcpy memmove strcpy strncpy strcat strncat memcmp strcmp strcoll strncmp "
                "strxfrm memchr strchr strcspn strpbrk strrchr strspn strstr strtok memset "
                "strerror strlen memcpy_s memmove_s strcpy_s strncpy_s strcat_s strncat_s "
                "strtok_s memset_s strerror_s strerrorlen_s strnlen_s",
    "threads.h": "thread_local ONCE_FLAG_INIT TSS_DTOR_ITERATIONS cnd_t thrd_t tss_t mtx_t "
                 "tss_dtor_t thrd_start_t once_flag mtx_plain mtx_recursive mtx_timed "
                 "thrd_timedout thrd_success thrd_busy thrd_error thrd_nomem call_once "
                 "cnd_broadcast cnd_destroy cnd_init cnd_signal cnd_timedwait cnd_wait "
                 "mtx_destroy mtx_init mtx_lock mtx_timedlock mtx_trylock mtx_unlock "
                 "thrd_create thrd_current thrd_detach thrd_equal thrd_exit thrd_join "
                 "thrd_sleep thrd_yield tss_create tss_delete tss_get tss_set",
    "time.h": "CLOCKS_PER_SEC TIME_UTC clock_t time_t tm timespec clock difftime mktime time "
              "timespec_get asctime ctime gmtime localtime strftime asctime_s ctime_s "
              "gmtime_s localtime_s",
    "uchar.h": "mbstate_t char16_t char32_t mbrtoc16 c16rtomb mbrtoc32 c32rtomb",
    "wchar.h": "wint_t WEOF fwprintf fwscanf swprintf swscanf vfwprintf vfwscanf vswprintf "
               "vswscanf vwprintf vwscanf wprintf wscanf fgetwc fgetws fputwc fputws fwide "
               "getwc getwchar putwc putwchar ungetwc wcstod wcstof wcstold wcstol wcstoll "
               "wcstoul wcstoull wcscpy wcsncpy wmemcpy wmemmove wcscat wcsncat wcscmp wcscoll "
               "wcsncmp wcsxfrm wmemcmp wcschr wcscspn wcspbrk wcsrchr wcsspn wcsstr wcstok "
               "wmemchr wcslen wmemset wcsftime btowc wctob mbsinit mbrlen mbrtowc wcrtomb "
               "mbsrtowcs wcsrtombs fwprintf_s fwscanf_s snwprintf_s swprintf_s swscanf_s "
               "vfwprintf_s vfwscanf_s vsnwprintf_s vswprintf_s vswscanf_s vwprintf_s "
               "vwscanf_s wprintf_s wscanf_s wcscpy_s wcsncpy_s wmemcpy_s wmemmove_s wcscat_s "
               "wcsncat_s wcstok_s wcsnlen_s wcrtomb_s mbsrtowcs_s wcsrtombs_s",
    "wctype.h": "wctrans_t wctype_t iswalnum iswalpha iswblank iswcntrl iswdigit iswgraph "
                "iswlower iswprint iswpunct iswspace iswupper iswxdigit iswctype wctype "
                "towlower towupper towctrans wctrans",
}

# What C++17 adds at file scope: its namespace, and the type that <stddef.h> puts there.
CPP17 = "std nullptr_t"

C_HEADERS = [h[:-2] for h in sorted(C17)]
CPP_C_HEADERS = [h for h in C_HEADERS if h not in ("stdatomic", "stdnoreturn", "threads")]
CPP_HEADERS = """
algorithm any array atomic bitset cassert ccomplex cctype cerrno cfenv cfloat charconv chrono
cinttypes ciso646 climits clocale cmath codecvt complex condition_variable csetjmp csignal
cstdalign cstdarg cstdbool cstddef cstdint cstdio cstdlib cstring ctgmath ctime cuchar cwchar
cwctype deque exception execution filesystem forward_list fstream functional future
initializer_list iomanip ios iosfwd iostream istream iterator limits list locale map memory
memory_resource mutex new numeric optional ostream queue random ratio regex scoped_allocator set
shared_mutex sstream stack stdexcept streambuf string string_view strstream system_error thread
tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
""".split()

IDENTIFIER = re.compile(r"\b[A-Za-z_][A-Za-z0-9_]*\b")


def reserved_by_rule(name):
    return name.startswith("__") or (name[0] == "_" and name[1:2].isupper())


def prelude(cpp):
    if not cpp:
        return "".join("#include <%s.h>\n" % h for h in C_HEADERS)
    lines = ""
    for header in CPP_HEADERS:
        # libstdc++ warns that <strstream> is deprecated while __DEPRECATED is defined.
        if header == "strstream":
            lines += "#undef __DEPRECATED\n"
        lines += "#include <%s>\n" % header
    return lines + "".join("#include <%s.h>\n" % h for h in CPP_C_HEADERS)


DIALECTS = [("c99", ["gcc", "-std=c99", "-pedantic"], False),
            ("gnu11", ["gcc", "-std=gnu11"], False),
            ("c++17", ["g++", "-std=c++17", "-pedantic"], True)]
FLAGS = ["-Wall", "-Wextra", "-Werror", "-Wno-unused-variable", "-fmax-errors=0"]


def compile_names(folder, command, cpp, names):
    """The names whose array does not compile after every standard header."""
    source = os.path.join(folder, "names.cpp" if cpp else "names.c")
    head = prelude(cpp)
    first = head.count("\n") + 1
    with open(source, "w") as out:
        out.write(head + "".join("static unsigned char %s[] = {1};\n" % n for n in names))
    run = subprocess.run(command + FLAGS + ["-fsyntax-only", source], capture_output=True,
                         text=True)
    failing = set()
    for match in re.finditer(r"^%s:(\d+):" % re.escape(source), run.stderr, re.M):
        line = int(match.group(1)) - first
        if 0 <= line < len(names):
            failing.add(names[line])
    return failing, run.returncode


def harvest(folder):
    found = set()
    for dialect, command, cpp in DIALECTS:
        source = os.path.join(folder, "all.cpp" if cpp else "all.c")
        with open(source, "w") as out:
            out.write(prelude(cpp))
        macros = subprocess.run(command + ["-E", "-dM", source], capture_output=True, text=True,
                                check=True).stdout
        text = subprocess.run(command + ["-E", source], capture_output=True, text=True,
                              check=True).stdout
        names = set(line.split()[1].split("(")[0] for line in macros.splitlines())
        candidates = names | set(IDENTIFIER.findall(
            "\n".join(line for line in text.splitlines() if not line.startswith("#"))))
        candidates = sorted(n for n in candidates if not reserved_by_rule(n))
        failing = set()
        while True:
            more, status = compile_names(folder, command, cpp, candidates)
            failing |= more
            candidates = [n for n in candidates if n not in more]
            if status == 0 or not more:
                break
        if status != 0:
            sys.exit("%s: the names do not settle" % dialect)
        found |= failing | set(n for n in names if not reserved_by_rule(n))
        print("%s: %d names" % (dialect, len(failing)), file=sys.stderr)
    return found


def main():
    names = set(KEYWORDS.split()) | set(PREDEFINED.split()) | set(CPP17.split())
    for header_names in C17.values():
        names |= set(header_names.split())
    with tempfile.TemporaryDirectory() as folder:
        names |= harvest(folder)
    names = sorted(n for n in names if not reserved_by_rule(n))
    with open(OUTPUT, "w") as out:
        out.write(TEMPLATE_HEAD)
        for name in names:
            out.write('    "%s",\n' % name)
        out.write(TEMPLATE_TAIL)
    print("%d names" % len(names), file=sys.stderr)


TEMPLATE_HEAD = """\
// The names that no array of a generated header takes as they are, sorted. Written by
// tools/make-reserved-names.py, which says where the names come from: run it again rather than
// editing the list. Included by CReservedNames.cpp, which searches it.
#pragma once

#include <string_view>

namespace c_reserved_names {

constexpr std::string_view kNames[] = {
"""

TEMPLATE_TAIL = """\
};

} // namespace c_reserved_names
"""

main()
