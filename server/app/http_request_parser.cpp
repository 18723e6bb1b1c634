// ParseHttpRequest: the request line, the header fields, Content-Length and the keep-alive rule of HTTP/1.0 and 1.1.
#include "server/app/http_request_parser.h"

#include <algorithm>
#include <charconv>

namespace ludo::server::app {

namespace {

using Outcome = HttpParse::Outcome;

// Cuts one request off the front of the received bytes and keeps no state between calls: a request
// still short of its head or body is parsed again from its first byte when more has come. The end
// of the head is found first, then the request line is split, the header fields are walked, and
// the body is taken by its length. A refusal reports 0 bytes consumed, so the caller itself has to
// discard the input and close.
HttpParse Refuse(int status) { return {Outcome::kRefused, 0, status, false}; }

// Controls, space and bytes from 127 up fail along with the separators.
bool IsTokenChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > 32 && u < 127 && std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Setting bit 0x20 folds ASCII case: 'C' (0x43) and 'c' both become 0x63. It also makes CR (0x0D)
// equal '-' (0x2D), so names are compared only after the token check and values only after the
// CR/LF check.
bool EqualsFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x | 0x20) == (y | 0x20);
         });
}

// "GET /path?query HTTP/1.1"; false when it is not of that form.
bool ParseRequestLine(std::string_view line, httplib::Request& request, int& refusal) {
  const std::size_t first = line.find(' ');
  // Searching from the end puts extra spaces into the target: "GET /a b HTTP/1.1" yields "/a b",
  // refused below.
  const std::size_t last = line.rfind(' ');
  refusal = 400;
  if (first == std::string_view::npos || first == last || first == 0) return false;
  const std::string_view method = line.substr(0, first);
  const std::string_view target = line.substr(first + 1, last - first - 1);
  const std::string_view version = line.substr(last + 1);
  if (!std::all_of(method.begin(), method.end(), IsTokenChar) || target.empty() || target.front() != '/' ||
      target.find(' ') != std::string_view::npos)
    return false;
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    // "HTTP/2.0" gets 505, while a word that is no HTTP version gets 400.
    refusal = version.rfind("HTTP/", 0) == 0 ? 505 : 400;
    return false;
  }
  request.method.assign(method);
  request.version.assign(version);
  request.target.assign(target);
  // Split before decoding, so an encoded %3F stays part of the path.
  const std::size_t question = target.find('?');
  request.path = httplib::detail::decode_url(std::string(target.substr(0, question)), false);
  if (question != std::string_view::npos)
    httplib::detail::parse_query_text(std::string(target.substr(question + 1)), request.params);
  return true;
}

}  // namespace

HttpParse ParseHttpRequest(std::string_view input, const HttpParseLimits& limits, httplib::Request& request) {
  // Looked for only where a head within the limit could end: a client that trickles its head a byte at a time
  // makes each look cost at most the limit.
  const std::size_t head_end = input.substr(0, limits.max_head_bytes + 4).find("\r\n\r\n");
  // With a limit of 8192, 8192 bytes without a blank line still wait and one more is refused.
  if (head_end == std::string_view::npos)
    return input.size() > limits.max_head_bytes ? Refuse(431) : HttpParse{};
  const std::size_t head_bytes = head_end + 4;
  // The search window reaches 4 bytes past the limit, so a head found there can still be too long.
  if (head_bytes > limits.max_head_bytes) return Refuse(431);

  std::string_view head = input.substr(0, head_end);
  const std::size_t line_end = std::min(head.find("\r\n"), head.size());
  int refusal = 400;
  if (!ParseRequestLine(head.substr(0, line_end), request, refusal)) return Refuse(refusal);
  head.remove_prefix(std::min(line_end + 2, head.size()));

  std::size_t content_length = 0;
  bool has_length = false;
  bool close = request.version == "HTTP/1.0";
  while (!head.empty()) {
    // The last field has no CRLF left, since head stops before the blank line; min turns npos into
    // the rest of the head.
    const std::size_t end = std::min(head.find("\r\n"), head.size());
    const std::string_view line = head.substr(0, end);
    head.remove_prefix(std::min(end + 2, head.size()));
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refuse(400);
    const std::string_view name = line.substr(0, colon);
    if (!std::all_of(name.begin(), name.end(), IsTokenChar)) return Refuse(400);  // also a folded line
    const std::string_view value = Trim(line.substr(colon + 1));
    if (value.find_first_of("\r\n") != std::string_view::npos) return Refuse(400);
    if (EqualsFolded(name, "Content-Length")) {
      std::size_t length = 0;
      // from_chars stops at the first non-digit, so "12x" fails the end check, and a number too
      // large for size_t comes back as an error.
      const auto [end_of_number, error] = std::from_chars(value.data(), value.data() + value.size(), length);
      // Two different lengths would let a proxy and this server see different requests.
      if (error != std::errc() || end_of_number != value.data() + value.size() || value.empty() ||
          (has_length && length != content_length))
        return Refuse(400);
      content_length = length;
      has_length = true;
    } else if (EqualsFolded(name, "Transfer-Encoding")) {
      return Refuse(411);
    } else if (EqualsFolded(name, "Connection")) {
      // The value is compared whole; anything else keeps the version's default or what an earlier
      // Connection field set.
      if (EqualsFolded(value, "close")) close = true;
      if (EqualsFolded(value, "keep-alive")) close = false;
    }
    request.headers.emplace(std::string(name), std::string(value));
  }
  // Comes before the sum and the wait below, so a huge length neither overflows nor holds the
  // connection for its body.
  if (content_length > limits.max_body_bytes) return Refuse(413);
  if (input.size() - head_bytes < content_length) {
    request = httplib::Request();  // parsed again, whole, once the body has arrived
    return HttpParse{};
  }
  request.body.assign(input.substr(head_bytes, content_length));
  // A 50-byte head with a 10-byte body consumes 60; what follows is the next pipelined request.
  return {Outcome::kComplete, head_bytes + content_length, 0, !close};
}

}  // namespace ludo::server::app
