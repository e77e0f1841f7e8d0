# Shared helpers for the layers' CMakeLists files.

# marvolin_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [GUI])
# Builds a GoogleTest program under tests/ of the build folder and registers
# its cases with CTest. GUI tests run on the offscreen Qt platform.
function(marvolin_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/common/TestEnv.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The environment is compiled in (tests/common/TestEnv.cpp): the test
  # discovery of CMake passes only one ENVIRONMENT entry through.
  target_compile_definitions(${T_NAME} PRIVATE
    MARVOLIN_TEST_BIN_DIR="${MARVOLIN_BIN_DIR}"
    MARVOLIN_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    $<$<BOOL:${T_GUI}>:MARVOLIN_GUI_TEST>)
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()
