ga_add_bench(replay_bench SOURCES replay_bench.cpp LIBS ga_app)
