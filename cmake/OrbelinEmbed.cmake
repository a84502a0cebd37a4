# Text files carried inside the program, such as the modern page's style sheet and script: kept as
# files of their own so they read and diff as CSS and JavaScript, and turned into a header at build
# time. Run as a script (cmake -P) it writes one such header; included, it offers the function.
#
#   orbelin_embed_text(TARGET FILE NAME) gives TARGET the header "<FILE>.h", relative to the calling
#   folder (include "convert/output/modern/page.css.h" from src/convert), holding the file's text as
#   `inline constexpr std::string_view NAME` in namespace orbelin::embedded. Line ends become LF, so a
#   checkout with CR LF gives the same bytes.
if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${INPUT}" text)
    string(REPLACE "\r" "" text "${text}")
    set(fence "embedded")
    string(FIND "${text}" ")${fence}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${INPUT} holds the closing fence )${fence}\" of the raw string it goes into")
    endif()
    file(WRITE "${OUTPUT}.new"
        "// Generated from ${INPUT} when building: edit that file instead.\n"
        "#pragma once\n\n#include <string_view>\n\nnamespace orbelin::embedded {\n\n"
        "inline constexpr std::string_view ${NAME} = R\"${fence}(${text})${fence}\";\n\n}\n")
    file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
    file(REMOVE "${OUTPUT}.new")
    return()
endif()

set(ORBELIN_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(orbelin_embed_text target file name)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
    set(root "${CMAKE_CURRENT_BINARY_DIR}/embedded")
    set(header "${root}/${folder}/${file}.h")
    add_custom_command(OUTPUT "${header}"
        COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/${file} -DOUTPUT=${header} -DNAME=${name}
                -P "${ORBELIN_EMBED_SCRIPT}"
        DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${file}" "${ORBELIN_EMBED_SCRIPT}"
        COMMENT "Embedding ${folder}/${file}" VERBATIM)
    target_sources(${target} PRIVATE "${header}")
    target_include_directories(${target} PRIVATE "${root}")
endfunction()
