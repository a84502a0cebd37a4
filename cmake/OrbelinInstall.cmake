# What `cmake --install` puts beside the two programs (their own rules are in src/app), and the
# Debian package made from the same rules: `cpack -G DEB` in the build directory.
set(ORBELIN_DATA ${PROJECT_SOURCE_DIR}/data)
set(ORBELIN_CONTACT "Orbelin Project <orbelin@example.org>")
set(ORBELIN_HOMEPAGE "https://orbelin.example.org/")
include(OrbelinVersion)

if(UNIX AND NOT APPLE)
    # Manuals and the changelog are compressed the way Debian ships them; -n keeps the bytes
    # the same from build to build. Without gzip they are installed as they are.
    find_program(GZIP_PROGRAM gzip)
    set(documents)
    function(orbelin_install_compressed file destination)
        if(GZIP_PROGRAM)
            add_custom_command(OUTPUT ${file}.gz COMMAND ${GZIP_PROGRAM} -9nkf ${file} DEPENDS ${file} VERBATIM)
            set(file ${file}.gz)
        endif()
        install(FILES ${file} DESTINATION ${destination})
        set(documents ${documents} ${file} PARENT_SCOPE)
    endfunction()

    # The manuals carry the version and the date of the newest release.
    set(manuals orbelin-convert.1)
    if(TARGET Orbelin)
        list(APPEND manuals Orbelin.1)
    endif()
    foreach(manual ${manuals})
        configure_file(${ORBELIN_DATA}/${manual} man/${manual} @ONLY)
        orbelin_install_compressed(${CMAKE_CURRENT_BINARY_DIR}/man/${manual} ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()

    # The package's copyright file and changelog in Debian's formats, made from LICENSE and
    # CHANGELOG.md. Debian looks for them under the package's name.
    set(doc ${CMAKE_CURRENT_BINARY_DIR}/doc)
    set(make_doc sh ${PROJECT_SOURCE_DIR}/cmake/debian-docs.sh)
    file(MAKE_DIRECTORY ${doc})
    add_custom_command(OUTPUT ${doc}/copyright
        COMMAND ${make_doc} copyright ${doc}/copyright ${PROJECT_SOURCE_DIR}/LICENSE
                ${PROJECT_NAME} "${ORBELIN_CONTACT}" ${ORBELIN_HOMEPAGE}
        DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/cmake/debian-docs.sh VERBATIM)
    add_custom_command(OUTPUT ${doc}/changelog
        COMMAND ${make_doc} changelog ${doc}/changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md
                orbelin "${ORBELIN_CONTACT}"
        DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian-docs.sh VERBATIM)
    install(FILES ${doc}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbelin)
    list(APPEND documents ${doc}/copyright)
    orbelin_install_compressed(${doc}/changelog ${CMAKE_INSTALL_DATADIR}/doc/orbelin)
    add_custom_target(orbelin_documents ALL DEPENDS ${documents})

    # The examples the window's help names (share/orbelin/examples, which it looks for beside itself).
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orbelin/examples
            FILES_MATCHING PATTERN "*.txt")
    # orbelin.html, when the browser build is there (make web): teachers copy it from the package to a
    # stick, a Chromebook or the school's web server, with what installing it from a server needs.
    set(ORBELIN_WEB_BUILD "${PROJECT_SOURCE_DIR}/build-web" CACHE PATH "The browser build's folder, which holds orbelin.html")
    if(EXISTS "${ORBELIN_WEB_BUILD}/orbelin.html")
        install(FILES ${ORBELIN_WEB_BUILD}/orbelin.html ${ORBELIN_WEB_BUILD}/manifest.webmanifest
                      ${ORBELIN_WEB_BUILD}/sw.js ${ORBELIN_WEB_BUILD}/orbelin.svg
                DESTINATION ${CMAKE_INSTALL_DATADIR}/orbelin/web)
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
set(CPACK_PACKAGE_CONTACT "${ORBELIN_CONTACT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ORBELIN_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns a plain-text list of questions into an HTML test page")
set(CPACK_PACKAGE_DESCRIPTION
    "A tool for teachers: a question file (a title, questions with their answers,
the correct ones marked, and score bands) becomes one self-contained HTML page
that pupils open in a browser. The window program Orbelin edits and converts
question files; orbelin-convert converts them from the command line.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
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
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, zlib1g")
    if(TARGET Orbelin)
        string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libqt6core6, libqt6gui6, libqt6widgets6")
    endif()
endif()

include(CPack)
