# A gtest executable whose cases CTest runs one process each.
#   snug_test(NAME name SOURCES ... LIBS ... [THREADED] [ENVIRONMENT ...])
# THREADED tests also run under ThreadSanitizer in CI (label "threaded", target threaded_tests).
function(snug_test)
  cmake_parse_arguments(T "THREADED" "NAME" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  snug_warnings(${T_NAME})
  set(labels unit)
  if(T_THREADED)
    set(labels threaded)
    snug_threaded_target(${T_NAME})
  endif()
  set(props LABELS ${labels})
  if(T_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# Marks a test executable whose cases carry the "threaded" label, so the tsan build compiles it.
function(snug_threaded_target target)
  set_property(GLOBAL APPEND PROPERTY SNUG_THREADED_TESTS ${target})
endfunction()
