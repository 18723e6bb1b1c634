// ScriptedPeer: accept, frame decoding, the automatic answers and sending.
#include "scripted_peer.h"

#include "protocol/message_codec.h"

namespace ludo::testing {

namespace pr = protocol;
using asio::ip::tcp;

// Plays the server's end of one client connection, with its asynchronous handlers running only
// inside Poll. Accept and Read start themselves again after each success, decoded messages are
// recorded, and Answer replies unless the type is silenced. Send writes synchronously, so tests
// can call it between polls. Binding to port 0 lets the system choose a free port, which is read
// back for the client's configuration.
ScriptedPeer::ScriptedPeer() {
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  acceptor_.open(endpoint.protocol());
  acceptor_.set_option(tcp::acceptor::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen();
  port_ = acceptor_.local_endpoint().port();
  Accept();
}

ScriptedPeer::~ScriptedPeer() {
  asio::error_code ignored;
  socket_.close(ignored);
  acceptor_.close(ignored);
}

void ScriptedPeer::Poll() {
  // A poll that runs out of work stops the context, and later polls would do nothing without a
  // restart.
  if (io_.stopped()) io_.restart();
  io_.poll();
}

void ScriptedPeer::Accept() {
  acceptor_.async_accept([this](const asio::error_code& error, tcp::socket socket) {
    if (error) return;
    asio::error_code ignored;
    socket_.close(ignored);
    socket_ = std::move(socket);
    // Part of a frame left from the previous connection must not be joined to the new stream.
    in_ = pr::FrameBuffer();
    ++accepted_;
    Read();
    Accept();
  });
}

void ScriptedPeer::Read() {
  socket_.async_read_some(asio::buffer(buffer_), [this](const asio::error_code& error, std::size_t n) {
    if (error) {
      asio::error_code ignored;
      socket_.close(ignored);
      return;
    }
    in_.Append(buffer_.data(), n);
    std::span<const std::uint8_t> payload;
    // One read may hold several frames or only part of one; an incomplete frame waits in the
    // buffer for more bytes.
    while (in_.Next(payload) == pr::FrameStatus::kFrame) {
      pr::Message message;
      if (!pr::DecodeMessage(payload, message)) continue;
      if (std::holds_alternative<pr::KeepAlive>(message)) {
        ++keepAlives_;
        continue;
      }
      // Recorded before the silence check, so tests can still see messages that get no answer.
      received_.push_back(message);
      if (!silent.contains(pr::TypeOf(message))) Answer(message);
    }
    Read();
  });
}

void ScriptedPeer::Answer(const pr::Message& message) {
  if (std::holds_alternative<pr::Handshake>(message)) return Send(pr::HandshakeOk{});
  if (auto* login = std::get_if<pr::Login>(&message)) {
    zone_ = login->zone;
    // With the default id 7, an empty name becomes "guest#7".
    userName_ = login->user_name.empty() ? "guest#" + std::to_string(ownUserId) : login->user_name;
    return Send(pr::LoginOk{zone_, pr::UserInfo{ownUserId, userName_, {}}});
  }
  if (std::holds_alternative<pr::Logout>(message)) return Send(pr::LogoutOk{zone_});
  if (auto* join = std::get_if<pr::JoinRoom>(&message)) {
    // Starting from an empty map, the first room gets 100 and the second 101; a known name keeps
    // its id.
    auto [it, added] = roomIds.try_emplace(join->name, static_cast<std::int32_t>(roomIds.size()) + 100);
    pr::RoomInfo room{it->second, join->name, 4, {}};
    for (const auto& other : roomOccupants[join->name]) room.members.push_back(pr::RoomMember{other, false});
    room.members.push_back(pr::RoomMember{pr::UserInfo{ownUserId, userName_, {}}, join->spectator});
    return Send(pr::JoinRoomOk{room});
  }
  if (auto* leave = std::get_if<pr::LeaveRoom>(&message)) return Send(pr::UserLeftRoom{leave->room, ownUserId});
}

void ScriptedPeer::Send(const pr::Message& message) {
  if (!socket_.is_open()) return;
  const pr::Bytes frame = pr::EncodeFrame(message);
  asio::error_code ignored;
  asio::write(socket_, asio::buffer(frame), ignored);
}

// The acceptor stays open, so the client can connect again.
void ScriptedPeer::Drop() {
  asio::error_code ignored;
  socket_.shutdown(tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
}

}  // namespace ludo::testing
