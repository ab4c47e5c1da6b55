# Rule that generates the string table source and the header of its names from
# resources/strings.tsv; call it in the directory whose target compiles the result.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUADRILL_STRINGS_TSV ${CMAKE_SOURCE_DIR}/resources/strings.tsv)
set(QUADRILL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(QUADRILL_STRINGS_CPP ${QUADRILL_GENERATED_DIR}/string_table.cpp)
set(QUADRILL_STRINGS_H ${QUADRILL_GENERATED_DIR}/common/string_ids.h)
function(quadrill_string_table_rule)
  file(MAKE_DIRECTORY ${QUADRILL_GENERATED_DIR}/common)
  add_custom_command(
    OUTPUT ${QUADRILL_STRINGS_CPP} ${QUADRILL_STRINGS_H}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/gen_strings.py
            ${QUADRILL_STRINGS_TSV} ${QUADRILL_STRINGS_CPP} ${QUADRILL_STRINGS_H}
    DEPENDS ${QUADRILL_STRINGS_TSV} ${CMAKE_SOURCE_DIR}/cmake/gen_strings.py
    COMMENT "Generating the string table")
endfunction()
