# zlib for the browser build, as the target ZLIB::ZLIB. emscripten's own zlib is a port it would
# download, so the build takes zlib's C sources from Debian's binutils-source instead: the binutils
# tarball there carries zlib 1.2.12, whose raw deflate at the default level and strategy (all that
# ZipWriter asks for) gives the same bytes as Debian's zlib1g 1.2.13; the browser tests compare the
# page's packages with the native converter's. Only the files deflate needs are taken out of the
# tarball, into the build folder, at configure time.
set(ORBELIN_WEB_ZLIB_TARBALL "" CACHE FILEPATH
    "The binutils tarball whose zlib/ the browser build compiles (empty: Debian's binutils-source)")
enable_language(C)
block()
set(tarball "${ORBELIN_WEB_ZLIB_TARBALL}")
if(NOT tarball)
    file(GLOB found /usr/src/binutils/binutils-*.tar.xz)
    list(SORT found)
    list(POP_BACK found tarball)
endif()
if(NOT tarball OR NOT EXISTS "${tarball}")
    message(FATAL_ERROR "The browser build needs zlib's sources from binutils-source: "
                        "scripts/install-deps --web installs it")
endif()

set(zlib_sources adler32.c crc32.c deflate.c trees.c zutil.c)
set(zlib_headers crc32.h deflate.h gzguts.h trees.h zconf.h zlib.h zutil.h)
set(zlib_dir "${PROJECT_BINARY_DIR}/zlib")
set(zlib_stamp "${zlib_dir}/from.txt")
set(zlib_from "")
if(EXISTS "${zlib_stamp}")
    file(READ "${zlib_stamp}" zlib_from)
endif()
file(TIMESTAMP "${tarball}" tarball_time UTC)
if(NOT zlib_from STREQUAL "${tarball} ${tarball_time}")
    # The tarball's top folder is named as the tarball is: binutils-2.40.tar.xz holds binutils-2.40/.
    get_filename_component(top "${tarball}" NAME)
    string(REGEX REPLACE "\\.tar\\.xz$" "" top "${top}")
    set(members ${zlib_sources} ${zlib_headers})
    list(TRANSFORM members PREPEND "${top}/zlib/")
    file(REMOVE_RECURSE "${zlib_dir}")
    file(MAKE_DIRECTORY "${zlib_dir}")
    execute_process(COMMAND tar -xJf "${tarball}" -C "${zlib_dir}" --strip-components=2 ${members}
                    RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Could not take zlib's sources out of ${tarball}: ${error}")
    endif()
    file(WRITE "${zlib_stamp}" "${tarball} ${tarball_time}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${tarball}")

file(STRINGS "${zlib_dir}/zlib.h" zlib_version REGEX "^#define ZLIB_VERSION ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" zlib_version "${zlib_version}")
message(STATUS "zlib ${zlib_version} for the browser build, from ${tarball}")
# Versions whose deflate, as ZipWriter calls it, writes what Debian's zlib1g writes.
if(NOT zlib_version MATCHES "^1\\.2\\.1[23]$")
    message(WARNING "zlib ${zlib_version} may deflate otherwise than the native build's zlib: "
                    "the browser tests compare the packages")
endif()

list(TRANSFORM zlib_sources PREPEND "${zlib_dir}/")
add_library(orbelin_web_zlib STATIC ${zlib_sources})
target_include_directories(orbelin_web_zlib SYSTEM PUBLIC "${zlib_dir}")
target_compile_options(orbelin_web_zlib PRIVATE -Os -w)
add_library(ZLIB::ZLIB ALIAS orbelin_web_zlib)
endblock()
