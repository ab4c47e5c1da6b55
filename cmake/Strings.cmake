# Rule that generates the string table source from resources/strings.tsv; call it
# in the directory whose target compiles the result.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUADRILL_STRINGS_TSV ${CMAKE_SOURCE_DIR}/resources/strings.tsv)
set(QUADRILL_STRINGS_CPP ${CMAKE_BINARY_DIR}/generated/string_table.cpp)
function(quadrill_string_table_rule)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
  add_custom_command(
    OUTPUT ${QUADRILL_STRINGS_CPP}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/gen_strings.py
            ${QUADRILL_STRINGS_TSV} ${QUADRILL_STRINGS_CPP}
    DEPENDS ${QUADRILL_STRINGS_TSV} ${CMAKE_SOURCE_DIR}/cmake/gen_strings.py
    COMMENT "Generating the string table")
endfunction()
