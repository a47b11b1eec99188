# Run as Tallis is installed: writes the desktop entry for the prefix being installed into and
# installs it. Under /usr or /usr/local the program is found on every PATH, so the entry names
# it plainly; anywhere else (a user's ~/.local among them, whose bin is on PATH only from the
# next login, if at all) it names the installed program by its full path, so that opening a
# document from the file manager works at once.
#
# The path is quoted only when it holds a character that freedesktop.org's desktop entry format
# reserves in a command: openers that read the command more simply than it does (the
# generic mode of xdg-open splits it at blanks and keeps any quote marks) then still run it.
set(bin "${CMAKE_INSTALL_PREFIX}/bin")
if(bin STREQUAL "/usr/bin" OR bin STREQUAL "/usr/local/bin")
    set(TALLIS_DESKTOP_EXEC "tallis")
    set(TALLIS_DESKTOP_TRY_EXEC "tallis")
else()
    set(program "${bin}/tallis")
    if(program MATCHES "[\n\r]")
        message(FATAL_ERROR "A desktop entry cannot name a program whose path holds a line break: ${program}")
    endif()
    # Inside the quotes, the double quote, the grave accent, the dollar sign and the backslash are
    # escaped with a backslash.
    set(argument "${program}")
    string(FIND "${argument}" "\\" backslash)
    if(argument MATCHES "[ \t\"'><~|&;$*?#()`]" OR backslash GREATER -1)
        string(REPLACE "\\" "\\\\" argument "${argument}")
        string(REPLACE "\"" "\\\"" argument "${argument}")
        string(REPLACE "`" "\\`" argument "${argument}")
        string(REPLACE "$" "\\$" argument "${argument}")
        set(argument "\"${argument}\"")
    endif()
    # A percent sign that is not a field code is doubled.
    string(REPLACE "%" "%%" argument "${argument}")
    # Then the key's value itself is written in the file's string form, which escapes every
    # backslash and a tab once more.
    foreach(value argument program)
        string(REPLACE "\\" "\\\\" ${value} "${${value}}")
        string(REPLACE "\t" "\\t" ${value} "${${value}}")
    endforeach()
    set(TALLIS_DESKTOP_EXEC "${argument}")
    set(TALLIS_DESKTOP_TRY_EXEC "${program}")
endif()
configure_file("${TALLIS_DESKTOP_TEMPLATE}" "${TALLIS_DESKTOP_FOLDER}/tallis.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${TALLIS_DESKTOP_FOLDER}/tallis.desktop")
