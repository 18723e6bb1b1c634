// One bot's connection to ludo-server on an asio io_context: the handshake, the guest login, the sign-in, then
// the match protocol of its MatchBot; many of them can share one thread.
#pragma once

#include <array>
#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "protocol/byte_writer.h"
#include "protocol/frame.h"
#include "tools/ludo-bot/match_bot.h"
#include "tools/ludo-bot/sign_in.h"

namespace ludo::bot {

// What happens to the connection itself, beside what the match does.
class ConnectionObserver : public BotObserver {
 public:
  virtual void FrameSent() {}
  virtual void FrameReceived() {}
  virtual void ErrorFrame(const std::string& message) { Trouble("error frame: " + message); }
  virtual void SignedIn(const std::string& name) { (void)name; }
  // The connection is over: it broke, the server closed it, the sign-in failed, or the bot was done.
  virtual void Closed(const std::string& why, bool by_server) { (void)why, (void)by_server; }
};

class BotConnection final : public BotLink {
 public:
  BotConnection(asio::io_context& io, asio::ip::tcp::endpoint server, std::unique_ptr<SignIn> sign_in,
                BotOptions options, ConnectionObserver& observer, rules::RandomSource& random);
  void Start();
  // Closes the connection without reporting it as a loss (the end of a run).
  void Stop();
  bool open() const { return socket_.is_open(); }
  const MatchBot& bot() const { return bot_; }

  void Send(const protocol::Message& message) override;
  void Wait(std::chrono::milliseconds delay, std::function<void()> then) override;

 private:
  enum class Phase : std::uint8_t { kConnecting, kHandshake, kGuestLogin, kSigningIn, kPlaying, kClosed };
  void Read();
  void Write();
  void OnFrame(std::span<const std::uint8_t> payload);
  void KeepAlive();
  void Close(const std::string& why, bool by_server);

  asio::ip::tcp::socket socket_;
  asio::steady_timer wait_timer_, keepalive_timer_;
  asio::ip::tcp::endpoint server_;
  std::unique_ptr<SignIn> sign_in_;
  ConnectionObserver& observer_;
  MatchBot bot_;
  Phase phase_ = Phase::kConnecting;
  std::int32_t user_id_ = 0;
  std::chrono::milliseconds keepalive_period_{20000};
  std::array<std::uint8_t, 16 * 1024> read_buffer_{};
  protocol::FrameBuffer in_;
  protocol::Bytes out_, writing_;
  bool write_in_flight_ = false;
};

}  // namespace ludo::bot
