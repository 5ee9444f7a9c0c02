# ga_target_defaults(<target>): the house compile settings for our own targets.
# Third-party headers are included as SYSTEM so their warnings stay out of ours.
# Floating point is never contracted (no fused multiply-adds the compiler picks on its own): a
# match is its seed and its inputs, so the same build must compute the same frames on every
# processor it runs on, and replays recorded on one machine must check on another.
function(ga_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -ffp-contract=off)
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# ga_add_subdirectories(): adds every direct subfolder that has a CMakeLists.txt, so that each
# subsystem owns its build file and nobody edits a shared list to add one.
macro(ga_add_subdirectories)
  file(GLOB _ga_children CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT _ga_children)
  foreach(_ga_child IN LISTS _ga_children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${_ga_child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_ga_child}/CMakeLists.txt")
      add_subdirectory(${_ga_child})
    endif()
  endforeach()
endmacro()

# ga_add_test(<name> SOURCES ... LIBS ...): one GoogleTest executable registered with CTest.
function(ga_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  ga_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ga_test_support GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    GA_ASSETS_DIR="${GA_ASSETS_DIR}" GA_FIXTURES_DIR="${GA_FIXTURES_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 300 PROPERTIES TIMEOUT 300)
endfunction()

# ga_add_bench(<name> SOURCES ... LIBS ...): one Google Benchmark program (not run by CTest).
function(ga_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  ga_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ga_bench_support benchmark::benchmark)
  # Exported symbols name the functions in the allocation traces (bench/support/alloc_counter.h).
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  target_compile_definitions(${name} PRIVATE
    GA_ASSETS_DIR="${GA_ASSETS_DIR}" GA_FIXTURES_DIR="${GA_FIXTURES_DIR}")
endfunction()
