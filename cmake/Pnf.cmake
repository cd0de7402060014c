# Helpers that keep folder CMake files to one line: a folder gets its library
# (or test program) as soon as it has sources, without editing any list.

# pnf_core_library(<name> <folder>...): one OBJECT library per folder that has
# .cpp files, all gathered into the static library <name>.
function(pnf_core_library name)
  set(objs)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
         ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    if(srcs)
      string(REPLACE "/" "_" lib "pnf_${folder}")
      add_library(${lib} OBJECT ${srcs})
      target_link_libraries(${lib} PUBLIC platform)
      list(APPEND objs $<TARGET_OBJECTS:${lib}>)
    endif()
  endforeach()
  if(NOT objs)
    # No subsystem has code yet: keep the target so that app/ links.
    set(objs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name}_archive STATIC ${objs})
  target_link_libraries(${name}_archive PUBLIC platform pnfresources
                        PkgConfig::LZO2 PkgConfig::LIBMD ${CMAKE_DL_LIBS})
  # Linked whole: classes register themselves (object factories, models)
  # from static initializers in files that nothing else refers to, and a
  # plain static link would drop those files.
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
endfunction()

# pnf_test_program(<name> <folder> [LIBS ...]): one GoogleTest program from
# every .cpp under tests/<folder>, registered with CTest test by test.
function(pnf_test_program name folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} pnftestsupport
                        GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PNF_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
