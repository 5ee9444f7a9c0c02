ga_add_bench(bots_bench SOURCES bots_bench.cpp LIBS ga_bots ga_app)
