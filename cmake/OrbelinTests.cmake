# One helper per kind of test.
include(GoogleTest)

if(CMAKE_CROSSCOMPILING)
    # A cross build compiles GoogleTest itself, from Debian's source package (googletest).
    set(ORBELIN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for cross builds")
    if(NOT EXISTS ${ORBELIN_GTEST_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "No GoogleTest sources in ${ORBELIN_GTEST_SOURCE}: apt-get install googletest")
    endif()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${ORBELIN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()

# A GoogleTest executable, registered test by test. A case that hangs (a box nobody answers) fails
# after two minutes instead of holding the run up.
function(orbelin_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    orbelin_warnings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES TIMEOUT 120 ${ARG_PROPERTIES}
                         DISCOVERY_TIMEOUT 30)
endfunction()
