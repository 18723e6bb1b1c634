// A request scheduled inside the window is answered when its served answer arrives by the cutoff; one
// unanswered then is late and one whose connection broke is lost, and both enter the percentiles with
// their age at the cutoff, so a slow or stuck server cannot flatter them by not answering.
#include "bench/loadgen/tally.h"

namespace ludo::loadgen {

void Losses::Add(const Losses& other) {
  closed_by_server += other.closed_by_server;
  errors += other.errors;
  refusals += other.refusals;
  late += other.late;
  lost += other.lost;
  bad_replies += other.bad_replies;
  if (first_goodbye.empty()) first_goodbye = other.first_goodbye;
  if (first_refusal.empty()) first_refusal = other.first_refusal;
  if (first_bad_reply.empty()) first_bad_reply = other.first_bad_reply;
}

void Tally::Add(const Tally& other) {
  round_trips += other.round_trips;
  public_messages += other.public_messages;
  in_window += other.in_window;
  answered += other.answered;
  latencies_us.insert(latencies_us.end(), other.latencies_us.begin(), other.latencies_us.end());
  send_lags_us.insert(send_lags_us.end(), other.send_lags_us.begin(), other.send_lags_us.end());
  losses.Add(other.losses);
}

void Tally::Latency(Clock::duration d) {
  latencies_us.push_back(static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(d).count()));
}

void Tally::Scheduled(const MeasuringWindow& w, Clock::time_point at) {
  if (w.Contains(at)) ++in_window;
}

void Tally::Served(const MeasuringWindow& w, Clock::time_point at, Clock::time_point now) {
  if (w.Contains(now)) ++round_trips;
  if (now > w.cutoff()) return Unanswered(w, at);  // the answer came after the cutoff: late all the same
  if (!w.Contains(at)) return;
  ++answered;
  Latency(now - at);
}

void Tally::Unanswered(const MeasuringWindow& w, Clock::time_point at) {
  // A request from the warm-up still unanswered is a stuck connection: late, though not measured.
  if (at >= w.end()) return;
  ++losses.late;
  if (w.Contains(at)) Latency(w.cutoff() - at);
}

void Tally::Lost(const MeasuringWindow& w, Clock::time_point at) {
  ++losses.lost;
  if (w.Contains(at)) Latency(w.cutoff() - at);
}

void Tally::SendLag(const MeasuringWindow& w, Clock::time_point at, Clock::time_point now) {
  if (!w.Contains(at)) return;
  send_lags_us.push_back(
      static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now - at).count()));
}

void Tally::BadReply(const std::string& why) {
  if (losses.first_bad_reply.empty()) losses.first_bad_reply = why;
  ++losses.bad_replies;
}

}  // namespace ludo::loadgen
