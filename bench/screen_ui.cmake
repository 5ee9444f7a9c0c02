ga_add_bench(screen_ui_bench SOURCES screen_ui_bench.cpp LIBS ga_app)
