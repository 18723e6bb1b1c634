# The Main scene's frame benchmark (board_bench.cpp) needs the board and the scene registry.
target_link_libraries(ludo_bench PRIVATE ludo_board ludo_scenes ludo_core ludo_platform)
