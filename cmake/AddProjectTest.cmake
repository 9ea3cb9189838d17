# add_project_test(NAME <name> SOURCES <files...> LIBS <targets...> [QT] [GUI])
#
# GoogleTest by default; QT makes it a Qt Test executable. Every test runs in a
# temporary program folder of its own (PELMORA_TEST_TMP) so tests never share data.
# GUI tests run on the offscreen platform; window tests fail on unexpected Qt warnings
# through tests/support/QtWarningGuard.h.
function(add_project_test)
  cmake_parse_arguments(T "QT;GUI" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(T_GUI AND NOT WITH_GUI)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE project_options ${T_LIBS})
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${T_NAME} PRIVATE
    PELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PELMORA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8")
  if(T_GUI)
    # Without XDG_RUNTIME_DIR Qt warns at start-up of every GUI test.
    set(xdg_runtime ${CMAKE_BINARY_DIR}/xdg-runtime)
    if(NOT EXISTS ${xdg_runtime})
      file(MAKE_DIRECTORY ${xdg_runtime})
      file(CHMOD ${xdg_runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    endif()
    # Not QT_FATAL_WARNINGS: the offscreen platform warns on every shown window. Window tests
    # call failOnUnexpectedQtWarnings() (tests/support/QtWarningGuard.h) in init() instead.
    list(APPEND env "XDG_RUNTIME_DIR=${xdg_runtime}")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()
