# Run as Tallis is installed: writes the desktop entry for the prefix being installed into and
# installs it. Under /usr or /usr/local the program is found on every PATH, so the entry names
# it plainly; anywhere else (a user's ~/.local among them, whose bin is on PATH only from the
# next login, if at all) it names the installed program by its full path, so that opening a
# document from the file manager works at once.
set(bin "${CMAKE_INSTALL_PREFIX}/bin")
if(bin STREQUAL "/usr/bin" OR bin STREQUAL "/usr/local/bin")
    set(TALLIS_DESKTOP_EXEC "tallis")
    set(TALLIS_DESKTOP_TRY_EXEC "tallis")
else()
    set(TALLIS_DESKTOP_EXEC "\"${bin}/tallis\"")
    set(TALLIS_DESKTOP_TRY_EXEC "${bin}/tallis")
endif()
configure_file("${TALLIS_DESKTOP_TEMPLATE}" "${TALLIS_DESKTOP_FOLDER}/tallis.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${TALLIS_DESKTOP_FOLDER}/tallis.desktop")
