# The board rules' benchmarks (rules_bench.cpp) need the rules library.
target_link_libraries(ludo_bench PRIVATE ludo_rules)
