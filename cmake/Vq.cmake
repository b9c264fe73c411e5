# Helpers that keep every folder's build file to a line or two.
#
# vq_library(NAME DIR <dir> [SHARED] [DEPS ...] [PCH ...])
#   A static library of every .cpp in <dir> (not recursive). Headers are found
#   from the top of the layer, so code includes "win/CString.h", "shell/..." etc.
#   SHARED makes a shared library whose symbols are all visible, for a layer that a
#   program and the module it loads must share (one window system per process).
# vq_test(NAME DIR <dir> DEPS ...)
#   One GoogleTest program of every .cpp in <dir>, registered with ctest; the sources of a
#   vq_test_support library are left to it.
# vq_test_entries(NAME [ALSO filter ...] ENTRIES entry filter ...)
#   Runs the cases of the vq_test program NAME in ctest entries side by side, a group of fixtures
#   each: NAME_entry runs the GoogleTest filter given (its part before a "-" shared by no other
#   group), and NAME keeps every case that no group's part before its "-" names, less what its
#   GTEST_FILTER already left out. ALSO names the filters of NAME's entries made otherwise, which
#   NAME leaves out too; the entry NAME_entries_run_every_case_once checks that each case runs in
#   exactly one entry.
# vq_test_support(NAME SOURCES ... DEPS ...)
#   Test helpers shared by several test programs, compiled once (an object library that a
#   program links).
# vq_bench(NAME SOURCES ... DEPS ... [RESOURCES])
#   One Google Benchmark program; its sources include the shared ones as "support/...".
#   RESOURCES tells the program where the resource libraries are (VQ_RESOURCE_ROOT).

function(vq_library name)
  cmake_parse_arguments(A "SHARED" "DIR;INCLUDE_ROOT" "DEPS;PCH" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${A_DIR}/*.cpp")
  if(A_SHARED)
    add_library(${name} SHARED ${sources})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${A_INCLUDE_ROOT})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(A_PCH)
    target_precompile_headers(${name} PRIVATE ${A_PCH})
  endif()
endfunction()

function(vq_test_support name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM A_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  add_library(${name} OBJECT ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PUBLIC ${A_DEPS} vq_testsupport GTest::gtest GTest::gmock)
  set_property(GLOBAL APPEND PROPERTY VQ_TEST_SUPPORT_SOURCES ${A_SOURCES})
endfunction()

function(vq_test name)
  cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${A_DIR}/*.cpp")
  get_property(shared_sources GLOBAL PROPERTY VQ_TEST_SUPPORT_SOURCES)
  if(sources AND shared_sources)
    list(REMOVE_ITEM sources ${shared_sources})
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} vq_testsupport GTest::gtest GTest::gmock)
  # The test framework's header, the heaviest every test file reads, is compiled once for all
  # test programs: the first program's precompiled header serves the others.
  get_property(pch_host GLOBAL PROPERTY VQ_TEST_PCH_HOST)
  if(pch_host)
    target_precompile_headers(${name} REUSE_FROM ${pch_host})
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
    set_property(GLOBAL PROPERTY VQ_TEST_PCH_HOST ${name})
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "VQ_RESOURCES=${PROJECT_SOURCE_DIR}/resources;VQ_SOURCE=${PROJECT_SOURCE_DIR};VQ_COM_REGISTRY=${CMAKE_CURRENT_BINARY_DIR}/${name}-com-registry.ini")
endfunction()

function(vq_test_entries name)
  cmake_parse_arguments(A "" "" "ALSO;ENTRIES" ${ARGN})
  get_test_property(${name} ENVIRONMENT environment)
  set(left_out "")
  foreach(variable IN LISTS environment)
    if(variable MATCHES "^GTEST_FILTER=-(.*)")
      set(left_out ${CMAKE_MATCH_1})
      list(REMOVE_ITEM environment "${variable}")
    endif()
  endforeach()
  set(filters ${A_ALSO})
  set(grouped ${A_ALSO})
  while(A_ENTRIES)
    list(POP_FRONT A_ENTRIES entry filter)
    add_test(NAME ${name}_${entry} COMMAND ${name} --gtest_brief=1 --gtest_filter=${filter}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}_${entry} PROPERTIES ENVIRONMENT "${environment}")
    string(REGEX REPLACE "-.*" "" positive "${filter}")
    list(APPEND filters "${filter}")
    list(APPEND grouped "${positive}")
  endwhile()
  list(APPEND grouped ${left_out})
  list(REMOVE_DUPLICATES grouped)
  list(JOIN grouped ":" grouped)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment};GTEST_FILTER=-${grouped}")
  list(APPEND filters "-${grouped}")
  list(JOIN filters "|" filters)
  add_test(NAME ${name}_entries_run_every_case_once
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> "-DFILTERS=${filters}"
                   -P ${PROJECT_SOURCE_DIR}/cmake/EntriesRunEveryCaseOnce.cmake)
endfunction()

function(vq_bench name)
  cmake_parse_arguments(A "RESOURCES" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  if(A_RESOURCES)
    target_compile_definitions(${name} PRIVATE VQ_RESOURCE_ROOT="${PROJECT_SOURCE_DIR}/resources")
  endif()
endfunction()
