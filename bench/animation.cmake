ga_add_bench(animation_bench SOURCES animation_bench.cpp LIBS ga_animation ga_data)
