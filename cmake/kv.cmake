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
  if(TARGET kv_lib_pch)
    target_precompile_headers(${name} REUSE_FROM kv_lib_pch)
  endif()
  kv_record(library ${name} SOURCES ${KV_SOURCES} DEPS ${KV_DEPS})
endfunction()

# kv_fast(NAME)
# Library NAME compiled at -O1 in the sanitized debug build, still under
# both sanitizers: for the libraries every test and every start of the
# program spends its time in, whose unoptimised code made the sanitized
# tests several times slower than the checks need.
function(kv_fast name)
  if(KV_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${name} PRIVATE -O1)
    if(TARGET kv_lib_pch_fast)
      set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM kv_lib_pch_fast)
    endif()
  endif()
endfunction()

# kv_test(NAME SOURCES a_test.cpp DEPS lib1 [SHARDS n] [OPTIMISED filter] [COST n])
# A test program of the library whose folder the test folder mirrors; it
# links that library (and so its closure) and GoogleTest.  Its sources are
# compiled in batches of KV_TEST_UNITY_BATCH, so file-local helpers of the test
# files of one program need names of their own.
#
# CTest runs each program as KV_TEST_SHARDS processes (SHARDS for a program
# whose cases take long), each taking its share of the cases (GoogleTest's
# sharding), rather than a process per case: a sanitized program takes a
# tenth of a second to start and to check for leaks at its end, which over
# every case was a third of the test run.  A failing shard's output names
# its failing cases; one case runs alone with
# "<program> --gtest_filter=Suite.Case" in the program's build folder.
#
# OPTIMISED names the cases of an end-to-end program that still run under
# the sanitizers (a GoogleTest filter): its other cases drive the optimised
# program through long runs whose subject is not memory safety, and run
# whole in the optimised build, where the program's tests carry the label
# "optimised" and its name stands in <build>/kv_optimised_tests.txt.
#
# COST is CTest's start cost of each of the program's processes: a program
# whose processes take long, or mostly wait, is started before the others
# so that the last test job is not left waiting for it.
#
# KV_TEST_OPTIONS are compile options of every test program and of their
# precompiled header, which is only taken by a compile with its options:
# KV_TEST_FLAGS (the optimised build's second pass over the tests compiles
# them for the compiler's warnings without optimising them) and the
# sanitizer option below.
set(KV_TEST_SHARDS 3 CACHE STRING "Processes each test program's cases are spread over")
set(KV_TEST_FLAGS "" CACHE STRING "Compile options of the test programs")
# Under the sanitizers the test programs' own code is instrumented for
# memory faults but not for undefined behaviour: a check of that sanitizer
# sits in the code that does the arithmetic, the shift or the cast, so the
# libraries, compiled with it, are still checked wherever a test drives
# them; what goes are the checks of the tests' own arithmetic, and a fifth
# of the compile time of the sanitizer build's tests.  Their memory stays
# instrumented: a library writing past a buffer on a test's stack is
# caught only through the redzones the test's own code lays around it.
set(KV_TEST_OPTIONS ${KV_TEST_FLAGS})
if(KV_SANITIZE)
  list(APPEND KV_TEST_OPTIONS -fno-sanitize=undefined)
endif()
# Off leaves the test programs out of the default build: a build that only
# holds the tests to a compiler's warnings compiles their sources by name
# and links just the programs it runs.
option(KV_TESTS_IN_ALL "Build and link every test program by default" ON)
# A build that holds the tests to a compiler's warnings need not generate
# code for them: with KV_TESTS_CHECK_ONLY the compiler only checks the
# sources of every test program (-fsyntax-only: every template the program
# uses is still instantiated and warned about; only the warnings of the
# code generator's own passes, GCC's -Wreturn-type among them, are left to
# the other compiler's build, where they are errors too), except those
# named in KV_TESTS_LINKED and those that run whole in the optimised
# build, which are compiled and linked.  The checked-only programs cannot
# be linked.
option(KV_TESTS_CHECK_ONLY "Only check the sources of the test programs that are not linked" OFF)
set(KV_TESTS_LINKED "" CACHE STRING "Test programs compiled and linked under KV_TESTS_CHECK_ONLY")
set_property(GLOBAL PROPERTY KV_OPTIMISED_TESTS "")
function(kv_test name)
  cmake_parse_arguments(KV "" "SHARDS;OPTIMISED;COST" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${KV_SOURCES})
  if(NOT KV_TESTS_IN_ALL)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${KV_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(KV_TEST_OPTIONS)
    target_compile_options(${name} PRIVATE ${KV_TEST_OPTIONS})
  endif()
  if(KV_TESTS_CHECK_ONLY AND NOT DEFINED KV_OPTIMISED AND NOT name IN_LIST KV_TESTS_LINKED)
    target_compile_options(${name} PRIVATE -fsyntax-only)
  endif()
  if(KV_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${KV_TEST_UNITY_BATCH})
  endif()
  if(TARGET kv_test_pch)
    target_precompile_headers(${name} REUSE_FROM kv_test_pch)
  endif()
  set(shards ${KV_TEST_SHARDS})
  if(KV_SHARDS)
    set(shards ${KV_SHARDS})
  endif()
  set(filter "")
  if(DEFINED KV_OPTIMISED)
    if(KV_SANITIZE)
      set(filter ";GTEST_FILTER=${KV_OPTIMISED}")
      set(shards 1)
    else()
      set_property(GLOBAL APPEND PROPERTY KV_OPTIMISED_TESTS ${name})
    endif()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}/${shard} COMMAND ${name})
    set_tests_properties(${name}/${shard} PROPERTIES ENVIRONMENT
      "KV_SOURCE_DIR=${PROJECT_SOURCE_DIR};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}${filter}")
    if(DEFINED KV_OPTIMISED AND NOT KV_SANITIZE)
      set_tests_properties(${name}/${shard} PROPERTIES LABELS optimised)
    endif()
    if(KV_COST)
      set_tests_properties(${name}/${shard} PROPERTIES COST ${KV_COST})
    endif()
  endforeach()
  kv_record(test ${name} SOURCES ${KV_SOURCES} DEPS ${KV_DEPS})
endfunction()

# Writes the declarations of every target; called once, at the end.
function(kv_write_manifest)
  get_property(optimised GLOBAL PROPERTY KV_OPTIMISED_TESTS)
  list(JOIN optimised "\n" optimised)
  file(WRITE ${PROJECT_BINARY_DIR}/kv_optimised_tests.txt.new "${optimised}\n")
  file(COPY_FILE ${PROJECT_BINARY_DIR}/kv_optimised_tests.txt.new
       ${PROJECT_BINARY_DIR}/kv_optimised_tests.txt ONLY_IF_DIFFERENT)
  file(REMOVE ${PROJECT_BINARY_DIR}/kv_optimised_tests.txt.new)
  get_property(manifest GLOBAL PROPERTY KV_MANIFEST)
  set(path ${PROJECT_BINARY_DIR}/kv_targets.txt)
  file(WRITE ${path}.new "# kind\tname\tfolder\tdependencies\tsources\n${manifest}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
  file(REMOVE ${path}.new)
endfunction()
