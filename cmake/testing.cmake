# panora_add_test(<name> LABEL <area> SOURCES <files...> [LIBS <targets...>] [GUI] [OWN_DISPLAY]
#                 [TIMEOUT <s>])
#
# Every test runs through tests/support's main, which gives it its own temporary HOME and working
# directory, so `ctest -j` is safe. GUI tests get a QApplication and need a display (the test
# command starts Xvfb when DISPLAY is unset). OWN_DISPLAY tests get a private Xvfb, for tests whose
# windows need the keyboard focus, which other tests' windows would take on a shared display.
function(panora_add_test name)
  cmake_parse_arguments(T "GUI;OWN_DISPLAY" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "panora_add_test(${name}) needs a LABEL")
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE panora_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE panora_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  if(T_OWN_DISPLAY)
    add_test(NAME ${name} COMMAND env -u DISPLAY bash ${CMAKE_SOURCE_DIR}/scripts/with_display.sh
             $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(environment PANORA_SOURCE_DIR=${CMAKE_SOURCE_DIR} PANORA_OUT_DIR=${PANORA_OUT_DIR})
  if(PANORA_SANITIZE)
    # Every finding fails the test; tests/sanitizers/ubsan.supp says why each suppression is
    # there. Leaks are not checked: Qt and the engine keep memory until the process ends.
    list(APPEND environment ASAN_OPTIONS=detect_leaks=0
      UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/ubsan.supp)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "${environment}")
endfunction()

# panora_add_fuzzer(<name> SOURCES <files...> [LIBS <targets...>]): a libFuzzer target of the fuzz
# build (clang, ASan + UBSan).
function(panora_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
