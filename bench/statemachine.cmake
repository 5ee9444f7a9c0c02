# The player's machine, one trigger at a time: ours next to Boost.MSM and Boost.Statechart (header-only,
# Debian's libboost-dev). Each implementation has its own file so the heavy Boost ones compile in parallel.
find_package(Boost 1.74 REQUIRED)
ga_add_bench(statemachine_bench
  SOURCES statemachine_bench.cpp statemachine_bench_msm.cpp statemachine_bench_statechart.cpp
  LIBS ga_statemachine Boost::headers)
# Boost 1.74's MSM back end declares its constructors in a form C++20 rejects (a template-id as a
# constructor name): that one file is compiled as C++17.
set_source_files_properties(statemachine_bench_msm.cpp PROPERTIES COMPILE_OPTIONS "-std=c++17")
# Quiet the deprecation notes Boost 1.74 prints about its own internal includes.
target_compile_definitions(statemachine_bench PRIVATE BOOST_ALLOW_DEPRECATED_HEADERS BOOST_BIND_GLOBAL_PLACEHOLDERS)
