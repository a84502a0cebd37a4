# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The programs link the C++ runtime and winpthreads statically, so they need no DLL beyond
# Windows' own. Tests run under Wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORBELIN_MINGW_PREFIX x86_64-w64-mingw32)
# The "posix" flavour: std::thread and std::mutex through winpthreads.
find_program(CMAKE_CXX_COMPILER NAMES ${ORBELIN_MINGW_PREFIX}-g++-posix ${ORBELIN_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${ORBELIN_MINGW_PREFIX}-gcc-posix ${ORBELIN_MINGW_PREFIX}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${ORBELIN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORBELIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: libgcc, libstdc++ and winpthreads linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Windows programs of the build run on this machine under Wine, in a prefix inside the build
# folder (scripts/wine-run makes it at the first call); scripts/wine-test starts once more only a
# start that Wine itself failed.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND (EXISTS /usr/lib/wine/wine64 OR EXISTS /usr/bin/wine))
    get_filename_component(ORBELIN_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ORBELIN_SOURCE_DIR}/scripts/wine-test ${CMAKE_BINARY_DIR}/wine)
endif()
