// The HTTP request parser: a request split at every byte, pipelined requests, the refusals and keep-alive.
#include "server/app/http_request_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace ludo::server::app {
namespace {

using Outcome = HttpParse::Outcome;

// Feeds byte strings straight to ParseHttpRequest, with no socket, and checks the outcome, the
// bytes consumed and the filled request. The first test cuts a stream of two requests at each
// position, the second expects a given status for each bad input, and the third checks whether the
// connection stays open. The body here is exactly 12 bytes, matching its Content-Length: 6 for
// "name=c" and 3 for each of the two escapes.
const std::string kFirst = "POST /api/x?userid=a%20b&n=1 HTTP/1.1\r\nHost: h\r\nContent-Length: 12\r\n\r\nname=c%C3%A9";
const std::string kSecond = "GET /health HTTP/1.1\r\n\r\n";

TEST(HttpRequestParserTest, ARequestSplitAtEveryByteIsWholeOnlyWithItsLastByteAndThePipelinedNextIsLeft) {
  const std::string both = kFirst + kSecond;
  const std::size_t first = kFirst.size();
  // Runs from an empty input up to and including the whole stream, so the cuts past the first
  // request also cover a partly arrived second one.
  for (std::size_t cut = 0; cut <= both.size(); ++cut) {
    httplib::Request request;
    const HttpParse parse = ParseHttpRequest(std::string_view(both).substr(0, cut), {}, request);
    if (cut < first) {
      EXPECT_EQ(parse.outcome, Outcome::kIncomplete) << cut;
      continue;
    }
    ASSERT_EQ(parse.outcome, Outcome::kComplete) << cut;
    // Stays the same however much of the second request is present; the caller relies on it to
    // find where the next one starts.
    EXPECT_EQ(parse.consumed, first);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/x");
    EXPECT_EQ(request.get_param_value("userid"), "a b");
    EXPECT_EQ(request.get_header_value("content-length"), "12") << "header names are case-free";
    // The query value above is decoded, but the body is kept as sent, escapes included.
    EXPECT_EQ(request.body, "name=c%C3%A9");
    EXPECT_TRUE(parse.keep_alive);
  }
  httplib::Request next;
  // Skips exactly the bytes the first parse consumed, as a caller serving pipelined requests
  // would.
  const HttpParse parse = ParseHttpRequest(std::string_view(both).substr(first), {}, next);
  ASSERT_EQ(parse.outcome, Outcome::kComplete);
  EXPECT_EQ(next.path, "/health");
  EXPECT_EQ(parse.consumed, kSecond.size());
}

TEST(HttpRequestParserTest, WhatCannotBecomeARequestWithinTheLimitsIsRefusedWithoutWaitingForTheRest) {
  // A head cap of 256 bytes and a body cap of 100. The 300-letter inputs pass the first, and a
  // declared length of 101 is one past the second. A length too large for 64 bits is answered 400
  // as malformed, not 413, and two differing lengths are refused rather than one being picked.
  const HttpParseLimits limits{256, 100};
  const struct {
    std::string input;
    int status;
  } cases[] = {
      {"GET /" + std::string(300, 'a'), 431},                             // a head that never ends
      {"GET / HTTP/1.1\r\nX: " + std::string(300, 'a') + "\r\n\r\n", 431},  // a whole head past the cap
      {"POST / HTTP/1.1\r\nContent-Length: 101\r\n\r\n", 413},            // refused before the body comes
      {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: 12x\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length:\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\n\r\n", 411},
      {"GET / HTTP/2.0\r\n\r\n", 505},
      {"GET /\r\n\r\n", 400},
      {"GET relative HTTP/1.1\r\n\r\n", 400},
      {"G(T / HTTP/1.1\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nno colon\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\n folded: x\r\n\r\n", 400},
  };
  for (const auto& c : cases) {
    httplib::Request request;
    const HttpParse parse = ParseHttpRequest(c.input, limits, request);
    EXPECT_EQ(parse.outcome, Outcome::kRefused) << c.input;
    EXPECT_EQ(parse.status, c.status) << c.input;
  }
}

TEST(HttpRequestParserTest, KeepAliveFollowsTheVersionAndTheConnectionHeader) {
  // HTTP/1.1 keeps the connection unless told to close, HTTP/1.0 closes it unless told to keep it;
  // the header's name and value match in any case.
  const struct {
    const char* input;
    bool keep_alive;
  } cases[] = {
      {"GET / HTTP/1.1\r\n\r\n", true},
      {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", false},
      {"GET / HTTP/1.1\r\nconnection: CLOSE\r\n\r\n", false},
      {"GET / HTTP/1.0\r\n\r\n", false},
      {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true},
  };
  for (const auto& c : cases) {
    httplib::Request request;
    const HttpParse parse = ParseHttpRequest(c.input, {}, request);
    // Fatal, since keep_alive is only checked for a request that parsed whole.
    ASSERT_EQ(parse.outcome, Outcome::kComplete) << c.input;
    EXPECT_EQ(parse.keep_alive, c.keep_alive) << c.input;
  }
}

}  // namespace
}  // namespace ludo::server::app
