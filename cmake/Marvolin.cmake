# Shared helpers for the layers' CMakeLists files.

# marvolin_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [GUI])
# Builds a GoogleTest program under tests/ of the build folder and registers
# its cases with CTest. GUI tests run on the offscreen Qt platform.
function(marvolin_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  # The environment (tests/common/TestEnv.cpp) is compiled once for all tests of a
  # kind, not once per test program.
  if(T_GUI)
    set(env marvolin_test_env_gui)
  else()
    set(env marvolin_test_env)
  endif()
  if(NOT TARGET ${env})
    add_library(${env} OBJECT ${PROJECT_SOURCE_DIR}/tests/common/TestEnv.cpp)
    target_compile_definitions(${env} PRIVATE
      MARVOLIN_TEST_BIN_DIR="${MARVOLIN_BIN_DIR}"
      MARVOLIN_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      $<$<BOOL:${T_GUI}>:MARVOLIN_GUI_TEST>)
  endif()
  add_executable(${T_NAME} ${T_SOURCES} $<TARGET_OBJECTS:${env}>)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The environment is compiled in (tests/common/TestEnv.cpp): the test
  # discovery of CMake passes only one ENVIRONMENT entry through. The test's own
  # files may use the folders too.
  target_compile_definitions(${T_NAME} PRIVATE
    MARVOLIN_TEST_BIN_DIR="${MARVOLIN_BIN_DIR}"
    MARVOLIN_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    $<$<BOOL:${T_GUI}>:MARVOLIN_GUI_TEST>)
  if(T_GUI)
    marvolin_qt_pch(${T_NAME})
  endif()
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

# marvolin_qt_pch(target)
# Precompiles the Qt headers most of the window layers' files include, for a
# target that uses Qt Widgets, when MARVOLIN_QT_PCH is on.
option(MARVOLIN_QT_PCH "Precompiled Qt headers for the targets that use Qt Widgets" OFF)
function(marvolin_qt_pch target)
  if(MARVOLIN_QT_PCH)
    target_precompile_headers(${target} PRIVATE
      <QString> <QObject> <QVariant> <QWidget> <QApplication> <QLineEdit> <QComboBox>
      <QToolButton> <QLabel> <QHeaderView> <QHBoxLayout> <QVBoxLayout> <QPainter>
      <QAction> <QFile> <QDateTime> <string> <vector> <memory> <functional>)
  endif()
endfunction()
