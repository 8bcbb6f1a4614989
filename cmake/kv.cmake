# Targets of the project.  Every library, program and test is declared here
# with its sources and the targets it calls; the declarations are also
# written to <build>/kv_targets.txt, from which tools/check_layers.py checks
# that every include stays within the declared dependencies and that the
# libraries form a one-way stack.
#
# Headers sit beside their sources and are included as "<folder>/<header>"
# from the project root.

set_property(GLOBAL PROPERTY KV_MANIFEST "")

function(kv_record kind name)
  cmake_parse_arguments(KV "" "" "SOURCES;DEPS" ${ARGN})
  file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(sources "")
  foreach(s IN LISTS KV_SOURCES)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${s})
    list(APPEND sources ${rel})
  endforeach()
  list(JOIN sources " " sources)
  list(JOIN KV_DEPS " " deps)
  set(tab "\t")
  set_property(GLOBAL APPEND_STRING PROPERTY KV_MANIFEST
               "${kind}${tab}${name}${tab}${dir}${tab}${deps}${tab}${sources}\n")
endfunction()

# kv_library(NAME SOURCES a.cpp b.cpp DEPS lib1 lib2)
# One static library per library of the system; DEPS are the libraries it
# calls, linked publicly so that a caller gets their closure.
function(kv_library name)
  cmake_parse_arguments(KV "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${KV_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(KV_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${KV_UNITY_BATCH})
  endif()
  if(KV_DEPS)
    target_link_libraries(${name} PUBLIC ${KV_DEPS})
  endif()
  kv_record(library ${name} SOURCES ${KV_SOURCES} DEPS ${KV_DEPS})
endfunction()

# kv_test(NAME SOURCES a_test.cpp DEPS lib1)
# A test program of the library whose folder the test folder mirrors; it
# links that library (and so its closure) and GoogleTest.  Its sources are
# compiled in batches like a library's, so file-local helpers of the test
# files of one program need names of their own.
#
# CTest runs each program as KV_TEST_SHARDS processes, each taking its share
# of the cases (GoogleTest's sharding), rather than a process per case: a
# sanitized program takes a tenth of a second to start and to check for
# leaks at its end, which over every case was a third of the test run.  A
# failing shard's output names its failing cases; one case runs alone with
# "<program> --gtest_filter=Suite.Case" in the program's build folder.
set(KV_TEST_SHARDS 3 CACHE STRING "Processes each test program's cases are spread over")
function(kv_test name)
  cmake_parse_arguments(KV "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${KV_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${KV_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(KV_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${KV_UNITY_BATCH})
  endif()
  if(TARGET kv_test_pch)
    target_precompile_headers(${name} REUSE_FROM kv_test_pch)
  endif()
  math(EXPR last "${KV_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}/${shard} COMMAND ${name})
    set_tests_properties(${name}/${shard} PROPERTIES ENVIRONMENT
      "KV_SOURCE_DIR=${PROJECT_SOURCE_DIR};GTEST_TOTAL_SHARDS=${KV_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
  kv_record(test ${name} SOURCES ${KV_SOURCES} DEPS ${KV_DEPS})
endfunction()

# Writes the declarations of every target; called once, at the end.
function(kv_write_manifest)
  get_property(manifest GLOBAL PROPERTY KV_MANIFEST)
  set(path ${PROJECT_BINARY_DIR}/kv_targets.txt)
  file(WRITE ${path}.new "# kind\tname\tfolder\tdependencies\tsources\n${manifest}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
  file(REMOVE ${path}.new)
endfunction()
