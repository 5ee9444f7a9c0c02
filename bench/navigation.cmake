find_package(RecastNavigation REQUIRED)  # the bench reads crowd statistics
ga_add_bench(navigation_bench SOURCES navigation_bench.cpp LIBS ga_navigation ga_physics RecastNavigation::DetourCrowd)
