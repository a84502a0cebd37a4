# One helper per kind of test.
find_package(GTest REQUIRED)
include(GoogleTest)

# A GoogleTest executable, registered test by test.
function(orbelin_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    orbelin_warnings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                         PROPERTIES ENVIRONMENT "${ARG_ENV}" DISCOVERY_TIMEOUT 30)
endfunction()
