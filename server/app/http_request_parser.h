// ParseHttpRequest: takes one whole HTTP/1.x request off the front of what a connection has received.
#pragma once

#include <httplib.h>

#include <cstddef>
#include <string_view>

namespace ludo::server::app {

struct HttpParseLimits {
  std::size_t max_head_bytes = 8 * 1024;   // request line and headers with their blank line
  std::size_t max_body_bytes = 64 * 1024;  // a Content-Length past this is refused before the body arrives
};

struct HttpParse {
  enum class Outcome { kIncomplete, kComplete, kRefused };
  Outcome outcome = Outcome::kIncomplete;
  std::size_t consumed = 0;  // bytes of the request, when complete
  int status = 0;            // the refusal's status: 400, 411, 413, 431, 505
  bool keep_alive = false;   // when complete: the client asks to keep the connection for another request
};

// Parses the request at the front of `input` into `request` (method, target, path and query percent-decoded,
// headers, body). Incomplete until the head and the whole body are there; refused as soon as what is there
// cannot become a request within the limits, so an endless head or a huge body is never waited for. A body
// comes only with Content-Length: Transfer-Encoding (chunked) is refused with 411.
HttpParse ParseHttpRequest(std::string_view input, const HttpParseLimits& limits, httplib::Request& request);

}  // namespace ludo::server::app
