# The version is project()'s; the release date is that of the newest entry of CHANGELOG.md.
# Files that show either are configured from these variables:
#   ORBELIN_RELEASE_DATE   YYYY-MM-DD of the newest release in CHANGELOG.md
set(changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} newest REGEX "^## " LIMIT_COUNT 1)
if(NOT newest MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
    message(FATAL_ERROR "CHANGELOG.md: no release heading \"## VERSION (YYYY-MM-DD)\"")
endif()
set(ORBELIN_RELEASE_DATE ${CMAKE_MATCH_2})
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(WARNING "CHANGELOG.md's newest release is ${CMAKE_MATCH_1}, the project's version "
                    "${PROJECT_VERSION}: add its entry before making a package.")
endif()

# Orbelin.rc's version record on Windows.
if(WIN32 AND TARGET Orbelin)
    set(ORBELIN_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
    set(ORBELIN_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/OrbelinVersion.h.in generated/OrbelinVersion.h @ONLY)
    target_include_directories(Orbelin PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
endif()
