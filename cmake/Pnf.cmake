# Helpers that keep the build's CMake files to a line per folder: a folder
# gets its library (or test program) as soon as it has sources, without
# editing any list, and sees only what the layer table lets it include.

# ---- The layer table (cmake/layers.txt) ---------------------------------------
# Each line "folder: what it may include" becomes PNF_SEES_<folder key>.
set(PNF_LAYER_TABLE ${PROJECT_SOURCE_DIR}/cmake/layers.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PNF_LAYER_TABLE})
set(PNF_LAYER_FOLDERS)
file(STRINGS ${PNF_LAYER_TABLE} _pnf_lines REGEX "^[^#].*:")
foreach(_line IN LISTS _pnf_lines)
  string(REGEX MATCH "^([^:]+):(.*)$" _ ${_line})
  string(STRIP "${CMAKE_MATCH_1}" _folder)
  string(REGEX REPLACE "#.*$" "" _sees "${CMAKE_MATCH_2}")
  separate_arguments(_sees UNIX_COMMAND "${_sees}")
  string(MAKE_C_IDENTIFIER "${_folder}" _key)
  set(PNF_SEES_${_key} ${_sees})
  list(APPEND PNF_LAYER_FOLDERS ${_folder})
endforeach()

# pnf_layer_of(<var> <path>): the longest folder of the table holding path.
function(pnf_layer_of var path)
  set(best "")
  foreach(folder IN LISTS PNF_LAYER_FOLDERS)
    string(LENGTH "${folder}" len)
    string(LENGTH "${best}" best_len)
    if((path STREQUAL folder OR path MATCHES "^${folder}/") AND len GREATER best_len)
      set(best ${folder})
    endif()
  endforeach()
  if(NOT best)
    message(FATAL_ERROR "${path} is in no folder of ${PNF_LAYER_TABLE}")
  endif()
  set(${var} ${best} PARENT_SCOPE)
endfunction()

# pnf_layer_view(<target> <folder>): the target's include path becomes a
# view of the tree that holds the folder's own layer folder and what the
# table lets it include (symbolic links under the build tree), so that an
# include of anything else does not compile.
function(pnf_layer_view target folder)
  pnf_layer_of(layer ${folder})
  string(MAKE_C_IDENTIFIER "${layer}" key)
  if(PNF_SEES_${key} STREQUAL "*")
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    return()
  endif()
  set(view ${PROJECT_BINARY_DIR}/layers/${key})
  get_property(made GLOBAL PROPERTY PNF_VIEW_${key})
  if(NOT made)
    file(REMOVE_RECURSE ${view})
    # Shorter paths first, so that a folder seen whole hides its subfolders.
    set(entries ${layer} ${PNF_SEES_${key}})
    list(SORT entries)
    set(linked)
    foreach(entry IN LISTS entries)
      set(covered FALSE)
      foreach(done IN LISTS linked)
        if(entry STREQUAL done OR entry MATCHES "^${done}/")
          set(covered TRUE)
        endif()
      endforeach()
      if(covered OR NOT EXISTS ${PROJECT_SOURCE_DIR}/${entry})
        continue()
      endif()
      get_filename_component(parent ${view}/${entry} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${entry} ${view}/${entry} SYMBOLIC)
      list(APPEND linked ${entry})
    endforeach()
    set_property(GLOBAL PROPERTY PNF_VIEW_${key} TRUE)
  endif()
  target_include_directories(${target} PRIVATE ${view})
endfunction()

# ---- Precompiled headers --------------------------------------------------------
# A test source spends more time parsing GoogleTest and the standard library
# than compiling its own tests: each test program parses them once, in its
# precompiled header (with clang, 182 s of CPU for the test programs and
# their headers where they took 255 s without, cold, sanitizer build). Each
# folder of the program precompiles the standard headers and the platform's
# string, which every unit of it includes (in batches of eight still a fifth
# of its compile time: 180 s of CPU and 23 s for the headers against 253 s,
# one job, cold, sanitizer build). g++ 12 reports false
# out-of-bounds copies and overflows inside std::string's inlined code when
# its headers come from a precompiled header, so those warnings are off
# where one is used (the sanitizer build finds the real faults). A target with few sources does
# not pay back its header and keeps the plain build; PNF_PCH=OFF (the gcc
# preset) builds every source on its own includes alone.
option(PNF_PCH "Precompile the common headers of the program's folders and the test programs" ON)
set(PNF_PCH_MIN_SOURCES 4)
set(PNF_PCH_PROGRAM <algorithm> <cstdint> <cstring> <functional> <map> <memory> <string> <vector>
    [["platform/base/CString.h"]])
set(PNF_PCH_TESTS ${PNF_PCH_PROGRAM} <gtest/gtest.h>)

# pnf_precompile(<target> <headers>...)
function(pnf_precompile target)
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  list(LENGTH srcs count)
  if(PNF_PCH AND count GREATER_EQUAL PNF_PCH_MIN_SOURCES)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                             -Wno-stringop-overread -Wno-restrict)
    endif()
  endif()
endfunction()

# ---- Unity builds -------------------------------------------------------------
# The program's libraries compile their sources in batches, each batch one
# translation unit that parses the platform, document and terminal headers
# once for all its files. Files compiled together share one namespace scope,
# so their file-local names (anonymous namespaces, statics) must differ:
# REGISTER_STATE_RESET and REGISTER_OBJECT_FACTORY name their flags
# themselves; a helper of one file takes its file's name as a prefix. A
# clash shows as "redefinition of '{anonymous}::name'" in a Unity/unity_N
# source. PNF_UNITY_BATCH=0 compiles each folder as one unit and shows every
# clash of the tree at once; a source with SKIP_UNITY_BUILD_INCLUSION compiles
# on its own. PNF_UNITY=OFF (the gcc preset) builds each source on its own
# includes alone.
option(PNF_UNITY "Compile the program's sources in unity batches" ON)
set(PNF_UNITY_BATCH 8 CACHE STRING "Sources per unity batch (0: the whole folder)")

# pnf_unity(<target>)
function(pnf_unity target)
  if(PNF_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PNF_UNITY_BATCH})
  endif()
endfunction()

# ---- The program's library --------------------------------------------------
# pnf_folder(<folder> [LIBS <libraries>...]): the folder's sources (less
# subfolders that the table names as folders of their own) as one OBJECT
# library with the folder's view and link list; pnf_core_library gathers
# them.
function(pnf_folder folder)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(other IN LISTS PNF_LAYER_FOLDERS)
    if(other MATCHES "^${folder}/")
      list(FILTER srcs EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${other}/")
    endif()
  endforeach()
  if(NOT srcs)
    return()
  endif()
  string(MAKE_C_IDENTIFIER "pnf_${folder}" lib)
  add_library(${lib} OBJECT ${srcs})
  pnf_unity(${lib})
  pnf_layer_view(${lib} ${folder})
  pnf_precompile(${lib} ${PNF_PCH_PROGRAM})
  target_link_libraries(${lib} PUBLIC platform ${F_LIBS})
  set_property(GLOBAL APPEND PROPERTY PNF_CORE_FOLDER_TARGETS ${lib})
endfunction()

# pnf_core_library(<name>): every pnf_folder library in one static library,
# so that cross-calls between folders need no link order; the program links
# it. The same objects also make <name>_shared, which the test programs
# link: each of them then links only its own code, where linking the whole
# program into every test program would cost more with each line written.
function(pnf_core_library name)
  get_property(libs GLOBAL PROPERTY PNF_CORE_FOLDER_TARGETS)
  set(objs)
  set(deps)
  foreach(lib IN LISTS libs)
    list(APPEND objs $<TARGET_OBJECTS:${lib}>)
    get_target_property(lib_deps ${lib} LINK_LIBRARIES)
    list(APPEND deps ${lib_deps})
  endforeach()
  list(REMOVE_DUPLICATES deps)
  add_library(${name}_archive STATIC ${objs})
  target_link_libraries(${name}_archive PUBLIC ${deps})
  # Linked whole: classes register themselves (object factories, models)
  # from static initializers in files that nothing else refers to, and a
  # plain static link would drop those files.
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
  add_library(${name}_shared SHARED ${objs})
  target_link_libraries(${name}_shared PUBLIC ${deps})
endfunction()

# ---- Tests --------------------------------------------------------------------
# Flags for the test programs' own sources only: the release and sanitizer
# presets build them unoptimised (still instrumented under the sanitizers),
# which halves their compile time; the code under test keeps the preset's
# optimisation.
set(PNF_TEST_CXX_FLAGS "" CACHE STRING "Extra compile flags of the test programs' own sources")
# pnf_test_program(<name> <folder> [LIBS ...]): one GoogleTest program from
# every .cpp under tests/<folder>, labelled <folder>. CTest runs it in shards
# (GoogleTest's own sharding: <name>.1of3 ...), about one per three source
# files and at least two, so that the shards run in parallel and each takes
# a few seconds. A process per test case would spend more on starting than
# on testing, above all under the sanitizers. One case on its own:
# build/<preset>/tests/<name> --gtest_filter=Suite.Case.
function(pnf_test_program name folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${PNF_TEST_CXX_FLAGS})
  # Compiled unoptimised, so not optimised again at the link either.
  set_target_properties(${name} PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
  pnf_precompile(${name} ${PNF_PCH_TESTS})
  pnf_unity(${name})
  if(PNF_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A test's fixture lives in its file's anonymous namespace; in a batch
    # that file is an included one, and GCC would warn that the generated
    # test classes derive from a file-local type.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} pnftestsupport
                        GTest::gtest GTest::gmock)
  # An edit of the program's sources relinks its shared library, not every
  # test program (an edit of a header recompiles and relinks what uses it).
  set_target_properties(${name} PROPERTIES LINK_DEPENDS_NO_SHARED ON)
  list(LENGTH srcs files)
  math(EXPR shards "(${files} + 2) / 3")
  if(shards LESS 2)
    set(shards 2)
  endif()
  foreach(shard RANGE 1 ${shards})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}.${shard}of${shards} COMMAND ${name})
    set_tests_properties(${name}.${shard}of${shards} PROPERTIES
      LABELS ${folder}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};QT_QPA_PLATFORM=offscreen;PNF_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endforeach()
endfunction()
