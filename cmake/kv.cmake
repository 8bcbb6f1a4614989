# kv_library(NAME SOURCES a.cpp b.cpp DEPS lib1 lib2)
# One static library per folder; its public headers sit beside the sources and
# are included as "<folder>/<header>" from the project root.
function(kv_library name)
  cmake_parse_arguments(KV "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${KV_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(KV_DEPS)
    target_link_libraries(${name} PUBLIC ${KV_DEPS})
  endif()
endfunction()

# kv_test(NAME SOURCES a_test.cpp DEPS lib1)
# One test program per library; cases are discovered by CTest.
function(kv_test name)
  cmake_parse_arguments(KV "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${KV_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${KV_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "KV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
