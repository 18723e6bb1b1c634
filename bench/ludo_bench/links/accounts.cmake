# The login throttle's benchmark (login_throttle_bench.cpp) needs the Ludo extension library.
target_link_libraries(ludo_bench PRIVATE ludo_server_ludo)
