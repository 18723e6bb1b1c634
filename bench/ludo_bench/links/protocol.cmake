# The protocol codec benchmark links the wire-protocol library.
target_link_libraries(ludo_bench PRIVATE ludo_protocol)
