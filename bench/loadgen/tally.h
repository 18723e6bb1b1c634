// What one worker counted, and the rules that file each request as answered, late or lost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/loadgen/measuring_window.h"

namespace ludo::loadgen {

// What went wrong in the whole run, which decides whether its figures stand.
struct Losses {
  std::uint64_t closed_by_server = 0;  // connections the server ended: a Disconnect, end of stream, a reset
  std::uint64_t errors = 0;            // Error frames received (rate limits, requests out of place)
  std::uint64_t refusals = 0;          // requests answered with a refusal instead of being served
  std::uint64_t late = 0;              // requests scheduled before the window's end, unanswered at its cutoff
  std::uint64_t lost = 0;              // requests in flight on a connection that broke
  std::uint64_t bad_replies = 0;       // answers whose seq or fields are not the request's
  std::string first_goodbye;           // the reason of the first Disconnect received
  std::string first_refusal;           // the command and message of the first refusal
  std::string first_bad_reply;         // what was wrong with the first bad reply

  // Adds another worker's losses; the first texts seen are kept.
  void Add(const Losses& other);
};

// Counts of one worker over the measuring window, and its losses over the whole run.
struct Tally {
  std::uint64_t round_trips = 0;            // served answers arriving inside the window
  std::uint64_t public_messages = 0;        // public message notices arriving inside the window
  std::uint64_t in_window = 0;              // requests scheduled inside the window
  std::uint64_t answered = 0;               // of those, served by the cutoff
  std::vector<std::uint32_t> latencies_us;  // of those, scheduled to served; late and lost ones: age at the cutoff
  std::vector<std::uint32_t> send_lags_us;  // open loop, requests inside the window: scheduled to written
  Losses losses;

  void Scheduled(const MeasuringWindow& w, Clock::time_point at);
  // A served answer, received at `now`, to the request scheduled at `at`.
  void Served(const MeasuringWindow& w, Clock::time_point at, Clock::time_point now);
  // A request still unanswered at the cutoff.
  void Unanswered(const MeasuringWindow& w, Clock::time_point at);
  // A request whose connection broke before its answer came.
  void Lost(const MeasuringWindow& w, Clock::time_point at);
  void SendLag(const MeasuringWindow& w, Clock::time_point at, Clock::time_point now);
  void BadReply(const std::string& why);
  // Adds another worker's counts, latencies and losses.
  void Add(const Tally& other);

 private:
  void Latency(Clock::duration d);
};

}  // namespace ludo::loadgen
