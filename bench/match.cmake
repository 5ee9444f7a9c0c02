ga_add_bench(match_bench SOURCES match_bench.cpp LIBS ga_app ga_render)
