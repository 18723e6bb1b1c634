// The loopback source address of each load connection, so that one run can speak from many addresses.
#pragma once

#include <asio.hpp>

#include "bench/loadgen/options.h"

namespace ludo::loadgen {

// Opens the socket and binds connection `index` to 127.0.0.(1 + index % sources); with one source it
// only opens it. False when the address cannot be bound.
inline bool OpenFromSource(asio::ip::tcp::socket& socket, const Options& options, int index) {
  asio::error_code ec;
  socket.open(asio::ip::tcp::v4(), ec);
  if (ec || options.sources <= 1) return !ec;
  const auto source = asio::ip::address_v4(0x7F000001u + static_cast<std::uint32_t>(index % options.sources));
  socket.bind(asio::ip::tcp::endpoint(source, 0), ec);
  return !ec;
}

}  // namespace ludo::loadgen
