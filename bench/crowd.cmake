ga_add_bench(crowd_bench SOURCES crowd_bench.cpp LIBS ga_navigation ga_physics)
