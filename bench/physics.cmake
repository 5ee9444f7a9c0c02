ga_add_bench(physics_bench SOURCES physics_bench.cpp LIBS ga_physics)
