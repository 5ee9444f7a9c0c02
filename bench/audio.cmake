ga_add_bench(audio_bench SOURCES audio_bench.cpp LIBS ga_audio)
