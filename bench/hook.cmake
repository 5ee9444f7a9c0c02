ga_add_bench(hook_bench SOURCES hook_bench.cpp LIBS ga_hook)
