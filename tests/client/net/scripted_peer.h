// ScriptedPeer: a loopback stand-in for the game server that records what the client sends and answers
// only what a test scripts (plus the handshake and, unless told otherwise, zone login, logout, joins and leaves).
#pragma once

#include <array>
#include <asio.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "protocol/messages.h"

namespace ludo::testing {

// Driven from the test's thread: Poll() does pending socket work without waiting, so the peer and the
// client's frame pump take turns on one thread.
class ScriptedPeer {
 public:
  ScriptedPeer();
  ~ScriptedPeer();
  std::uint16_t port() const { return port_; }

  void Poll();
  // Sends one message to the connected client.
  void Send(const protocol::Message& message);
  // Closes the client's connection, as a crashed server would.
  void Drop();

  bool clientConnected() const { return socket_.is_open(); }
  int connectionsAccepted() const { return accepted_; }
  int keepAlives() const { return keepAlives_; }  // counted apart: they are not kept in received()
  const std::vector<protocol::Message>& received() const { return received_; }
  template <class M>
  std::vector<M> ReceivedOf() const {
    std::vector<M> out;
    for (const auto& m : received_)
      if (auto* typed = std::get_if<M>(&m)) out.push_back(*typed);
    return out;
  }
  void ClearReceived() { received_.clear(); }

  // Message types that get no automatic answer (the test answers them itself, or never).
  std::set<protocol::MessageType> silent;
  // The user id and name the peer gives the client at zone login (a guest when the name is empty).
  std::int32_t ownUserId = 7;
  // Room ids by name; a join of an unknown name creates the next id.
  std::map<std::string, std::int32_t> roomIds;
  // Members already in a room before the client joins, listed before the client.
  std::map<std::string, std::vector<protocol::UserInfo>> roomOccupants;

 private:
  void Accept();
  void Read();
  void Answer(const protocol::Message& message);

  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_{io_};
  asio::ip::tcp::socket socket_{io_};
  std::uint16_t port_ = 0;
  int accepted_ = 0;
  int keepAlives_ = 0;
  protocol::FrameBuffer in_;
  std::array<std::uint8_t, 16 * 1024> buffer_{};
  std::vector<protocol::Message> received_;
  std::string zone_;
  std::string userName_;
};

}  // namespace ludo::testing
