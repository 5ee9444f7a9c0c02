ga_add_bench(tween_bench SOURCES tween_bench.cpp LIBS ga_tween)
