# The frame-step benchmark (frame_bench.cpp) builds scenes on the engine.
target_link_libraries(ludo_bench PRIVATE ludo_scenes ludo_common ludo_platform)
