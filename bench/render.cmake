ga_add_bench(render_bench SOURCES render_bench.cpp LIBS ga_render)
