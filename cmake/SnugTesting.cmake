# A gtest executable whose cases CTest runs one process each.
#   snug_test(NAME name SOURCES ... LIBS ... [THREADED] [ENVIRONMENT ...])
# THREADED tests also run under ThreadSanitizer in CI (label "threaded", target threaded_tests).
function(snug_test)
  cmake_parse_arguments(T "THREADED" "NAME" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Tests reach into every layer (and into each other's fixtures) by their paths in the source tree.
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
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

# Bakes the generated pictures' folder into <target> as <DEFINE> (default SNUG_TEST_ASSET_DIR) and
# makes it wait for the generator.
function(snug_use_assets target)
  cmake_parse_arguments(A "" "DEFINE" "" ${ARGN})
  if(NOT A_DEFINE)
    set(A_DEFINE SNUG_TEST_ASSET_DIR)
  endif()
  target_compile_definitions(${target} PRIVATE ${A_DEFINE}="${SNUG_ASSET_DIR}")
  if(TARGET snugtail_assets)
    add_dependencies(${target} snugtail_assets)
  endif()
endfunction()

# Scenario tests of one game folder: one executable <prefix>_<stem> per source, on the recording fakes
# and the generated pictures. A *_threaded_test.cpp also runs under ThreadSanitizer. LIBS adds
# libraries.
#   snug_scenario_tests(<prefix> SOURCES <name>_test.cpp... [LIBS ...])
function(snug_scenario_tests prefix)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS" ${ARGN})
  foreach(src ${S_SOURCES})
    get_filename_component(stem ${src} NAME_WE)
    set(threaded)
    if(stem MATCHES "_threaded_test$")
      set(threaded THREADED)
    endif()
    snug_test(NAME ${prefix}_${stem} SOURCES ${src} LIBS snugtail_game snug_test_support ${S_LIBS} ${threaded})
    snug_use_assets(${prefix}_${stem})
  endforeach()
endfunction()
