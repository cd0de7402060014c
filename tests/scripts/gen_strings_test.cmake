# The string names of cmake/GenStrings.cmake: a header per file, and a clear
# stop on a name given twice or a number named twice.
#   cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch> -P gen_strings_test.cmake
set(fixtures ${SOURCE_DIR}/tests/fixtures/strings/names)
file(REMOVE_RECURSE ${WORK_DIR})

function(generate files result_var output_var)
  string(REPLACE ";" "|" arg "${files}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DOUT=${WORK_DIR}/table.cpp -DHEADER_DIR=${WORK_DIR}/strings "-DFILES=${arg}"
            -P ${SOURCE_DIR}/cmake/GenStrings.cmake
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
  # CMake wraps its messages: compare them as one line.
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

generate("${fixtures}/good.str" result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "good.str did not generate: ${output}")
endif()
file(READ ${WORK_DIR}/strings/good.h header)
string(FIND "${header}" "inline constexpr unsigned IDS_NAMED = 30;\n" at_named)
string(FIND "${header}" "inline constexpr unsigned IDS_ALSO_NAMED_2 = 32;\n" at_also)
string(FIND "${header}" "31" at_unnamed)
if(at_named EQUAL -1 OR at_also EQUAL -1 OR NOT at_unnamed EQUAL -1)
  message(FATAL_ERROR "unexpected good.h:\n${header}")
endif()
# An unchanged header is not written again.
file(TIMESTAMP ${WORK_DIR}/strings/good.h before "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
generate("${fixtures}/good.str" result output)
file(TIMESTAMP ${WORK_DIR}/strings/good.h after "%s")
if(NOT before STREQUAL after)
  message(FATAL_ERROR "an unchanged header was written again")
endif()

generate("${fixtures}/name-twice.str" result output)
if(result EQUAL 0 OR NOT output MATCHES "the name IDS_SAME is given to string 10 \\(name-twice.str\\) and to string 11")
  message(FATAL_ERROR "a name given twice passed (${result}): ${output}")
endif()

generate("${fixtures}/number-a.str;${fixtures}/number-b.str" result output)
if(result EQUAL 0 OR NOT output MATCHES "string 20 is named both IDS_THIS and IDS_THAT")
  message(FATAL_ERROR "a number named twice passed (${result}): ${output}")
endif()
