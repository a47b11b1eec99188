# The program's build settings, kept in one place: identity, the maker's addresses and notices.
set(TALLIS_APP_NAME "Tallis" CACHE STRING "Application name")
set(TALLIS_APP_SIGNATURE "application/x-vnd.Plumbrook.TALS" CACHE STRING "Application signature")
set(TALLIS_DOC_MIME_TYPE "text/x-tals" CACHE STRING "MIME type of documents")
set(TALLIS_SUPPORT_ADDRESS "support@plumbrook.example" CACHE STRING
    "The maker's support address, named in every generated header and in the about box")

set(TALLIS_MAKER "Plumbrook Software" CACHE STRING "The program's maker")
set(TALLIS_WEB_ADDRESS "https://www.plumbrook.example/" CACHE STRING
    "The maker's web address, shown and opened by the about box")
set(TALLIS_COPYRIGHT "Copyright 1998 Plumbrook Software" CACHE STRING
    "The maker's rights notice, one line of the about box")
set(TALLIS_RELEASE_DATE "29 December 1998" CACHE STRING "The release date the about box shows")
set(TALLIS_RELEASE_DAY "1998-12-29" CACHE STRING "The release date, as software centres read it")
# The program's name among software centres' listings (AppStream): the maker's web domain
# reversed, then the program.
set(TALLIS_APPSTREAM_ID "example.plumbrook.Tallis" CACHE STRING "The program's AppStream id")
# Made from the settings above at every configure, so a new version or notice reaches it; a
# text given on the command line (-DTALLIS_LONG_VERSION_OVERRIDE=...) takes its place.
set(TALLIS_LONG_VERSION_OVERRIDE "" CACHE STRING
    "A long version text to stamp instead of the one made from the settings")
if(TALLIS_LONG_VERSION_OVERRIDE)
    set(TALLIS_LONG_VERSION "${TALLIS_LONG_VERSION_OVERRIDE}")
else()
    set(TALLIS_LONG_VERSION
        "Tallis ${PROJECT_VERSION} by ${TALLIS_MAKER}. ${TALLIS_COPYRIGHT}. All rights reserved.")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/TallisConfig.h.in
               ${CMAKE_BINARY_DIR}/generated/TallisConfig.h @ONLY)
