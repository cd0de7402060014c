# Build step: gathers the string table files into one C++ source that holds
# them as a single raw string literal (parsed once at start-up), and writes
# one header per file with the names its lines carry
# ("14400 IDS_BLOCK<TAB>Block" gives IDS_BLOCK = 14400).
#   cmake -DOUT=<file.cpp> -DHEADER_DIR=<dir> -DFILES=<a.str|b.str> -P GenStrings.cmake
# A name given twice, or a number named twice, stops the build. Files are
# written only when their contents change, so an unchanged header rebuilds
# nothing.
string(REPLACE "|" ";" FILES "${FILES}")

function(write_if_different path text)
  file(WRITE "${path}.tmp" "${text}")
  file(COPY_FILE "${path}.tmp" "${path}" ONLY_IF_DIFFERENT)
  file(REMOVE "${path}.tmp")
endfunction()

set(body "")
foreach(f IN LISTS FILES)
  file(READ "${f}" text)
  string(APPEND body "${text}\n")
  get_filename_component(stem "${f}" NAME_WE)
  set(header "#pragma once\n// Generated from resources/strings/${stem}.str; do not edit.\n")
  # Each named line: a newline, the number, one space, the name, a tab.
  string(REGEX MATCHALL "\n[0-9]+ [A-Z][A-Z0-9_]*\t" named "\n${text}")
  foreach(entry IN LISTS named)
    string(REGEX MATCH "([0-9]+) ([A-Z][A-Z0-9_]*)" _ "${entry}")
    set(number ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(DEFINED number_of_${name})
      message(FATAL_ERROR "${f}: the name ${name} is given to string ${number_of_${name}} "
                          "(${file_of_${name}}) and to string ${number}")
    endif()
    if(DEFINED name_of_${number})
      message(FATAL_ERROR "${f}: string ${number} is named both ${name_of_${number}} and ${name}")
    endif()
    set(number_of_${name} ${number})
    set(file_of_${name} ${stem}.str)
    set(name_of_${number} ${name})
    string(APPEND header "inline constexpr unsigned ${name} = ${number};\n")
  endforeach()
  write_if_different("${HEADER_DIR}/${stem}.h" "${header}")
endforeach()
set(cpp "// Generated from resources/strings/*.str; do not edit.\n")
string(APPEND cpp "extern const char* const kBuiltinStringTable;\n")
string(APPEND cpp "const char* const kBuiltinStringTable = R\"pnfstr(${body})pnfstr\";\n")
write_if_different("${OUT}" "${cpp}")
