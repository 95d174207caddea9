include(GoogleTest)

# redline_library(NAME SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A platform or game library; its public headers are included as "platform/x/y.h" from the root.
function(redline_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# redline_test(NAME SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(redline_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    REDLINE_CONTENT_DIR="${REDLINE_CONTENT_DIR}"
    REDLINE_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    REDLINE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# redline_benchmark(NAME SOURCES ... DEPS ...): a Google Benchmark program in bench/.
function(redline_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE REDLINE_CONTENT_DIR="${REDLINE_CONTENT_DIR}")
endfunction()
