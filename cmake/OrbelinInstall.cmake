# What `cmake --install` puts beside the two programs (their own rules are in src/app), and the
# Debian package made from the same rules: `cpack -G DEB` in the build directory.
set(ORBELIN_DATA ${PROJECT_SOURCE_DIR}/data)

if(UNIX AND NOT APPLE)
    # The converter's manual, compressed the way Debian ships manuals; -n keeps the bytes the
    # same from build to build.
    find_program(GZIP_PROGRAM gzip)
    if(GZIP_PROGRAM)
        add_custom_command(OUTPUT orbelin-convert.1.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${ORBELIN_DATA}/orbelin-convert.1 orbelin-convert.1
            COMMAND ${GZIP_PROGRAM} -9nf orbelin-convert.1
            DEPENDS ${ORBELIN_DATA}/orbelin-convert.1 VERBATIM)
        add_custom_target(orbelin_manual ALL DEPENDS orbelin-convert.1.gz)
        install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orbelin-convert.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    else()
        install(FILES ${ORBELIN_DATA}/orbelin-convert.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()

    # The menu entry, the icon and the software centre's description speak of the window
    # program, so they come only with it.
    if(TARGET Orbelin)
        install(FILES ${ORBELIN_DATA}/orbelin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        install(FILES ${ORBELIN_DATA}/org.example.orbelin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
        install(DIRECTORY ${ORBELIN_DATA}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
        install(FILES ${ORBELIN_DATA}/icons/orbelin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    endif()
endif()

set(CPACK_PACKAGE_NAME orbelin)
set(CPACK_PACKAGE_VENDOR "Orbelin Project")
set(CPACK_PACKAGE_CONTACT "Orbelin Project <orbelin@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://orbelin.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns a plain-text list of questions into an HTML test page")
set(CPACK_PACKAGE_DESCRIPTION
    "A tool for teachers: a question file (a title, questions with their answers,
the correct ones marked, and score bands) becomes one self-contained HTML page
that pupils open in a browser. The window program Orbelin edits and converts
question files; orbelin-convert converts them from the command line.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/node_modules/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# dpkg-shlibdeps (dpkg-dev, which build-essential brings) names the libraries' packages with the
# versions this build needs. Without it, the packages are named by hand, without versions.
# Qt's own translations give the file chooser the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_PROGRAM)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
    if(TARGET Orbelin)
        string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libqt6core6, libqt6gui6, libqt6widgets6")
    endif()
endif()

include(CPack)
