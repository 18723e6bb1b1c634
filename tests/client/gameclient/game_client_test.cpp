// GameClient edge cases against a scripted loopback peer: delivery only in ProcessEvents, refusals, listener removal.
#include "client/gameclient/game_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "protocol/message_codec.h"
#include "support/loopback_listener.h"

namespace ludo::gameclient {
namespace {

namespace pr = protocol;

// A listening loopback socket that plays the server's part byte by byte.
class ScriptedPeer {
 public:
  ~ScriptedPeer() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::uint16_t port() const { return listener_.port(); }
  // Accepts the client and reads its handshake, pumping the client meanwhile.
  bool AcceptHandshake(GameClient& client) {
    for (int i = 0; i < 5000 && fd_ < 0; ++i) {
      client.ProcessEvents();
      pollfd p{listener_.fd(), POLLIN, 0};
      if (::poll(&p, 1, 1) > 0) fd_ = ::accept(listener_.fd(), nullptr, nullptr);
    }
    return fd_ >= 0 && ReadFrame(client).has_value();
  }
  // Returns nothing when the client closes, the payload does not decode or the rounds run out.
  std::optional<pr::Message> ReadFrame(GameClient& client) {
    for (int i = 0; i < 5000; ++i) {
      std::span<const std::uint8_t> payload;
      // The buffer is asked before the socket, because one recv may have brought several frames.
      // The payload is only a view, so it is decoded before anything more is appended.
      if (in_.Next(payload) == pr::FrameStatus::kFrame) {
        pr::Message m;
        if (pr::DecodeMessage(payload, m)) return m;
        return std::nullopt;
      }
      client.ProcessEvents();
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 1) > 0) {
        std::uint8_t buf[4096];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return std::nullopt;
        in_.Append(buf, static_cast<std::size_t>(n));
      }
    }
    return std::nullopt;
  }
  void Send(const pr::Bytes& bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error here instead of a SIGPIPE
    // that would end the test program.
    ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  void Send(const pr::Message& m) { Send(pr::EncodeFrame(m)); }
  void Close() {
    ::close(fd_);
    // Keeps the destructor from closing the same number again, which could by then belong to
    // another descriptor.
    fd_ = -1;
  }

 private:
  ludo::testing::LoopbackListener listener_;
  int fd_ = -1;
  pr::FrameBuffer in_;
};

// Pumps until `count` events of the kind were recorded; false after a generous limit.
bool PumpUntil(GameClient& client, const std::vector<Event>& seen, EventKind kind, std::size_t count = 1) {
  // The count is checked before pumping, so events already recorded return at once and nothing
  // further is delivered.
  for (int i = 0; i < 5000; ++i) {
    if (static_cast<std::size_t>(
            std::count_if(seen.begin(), seen.end(), [kind](const Event& e) { return e.kind == kind; })) >= count)
      return true;
    client.ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Plays one client against one peer and copies recorded events into seen_ in the order of
// delivery. A kind is captured only after Record was called for it, so tests register before the
// peer sends.
class GameClientTest : public ::testing::Test {
 protected:
  void Record(EventKind kind) {
    client_.AddEventListener(kind, [this](const Event& e) { seen_.push_back(e); });
  }
  // Brings the client to the connected state and then empties seen_, so a test's own events start
  // at index 0. The kConnection listener stays registered.
  void ConnectToPeer() {
    Record(EventKind::kConnection);
    client_.Connect("127.0.0.1", peer_.port());
    ASSERT_TRUE(peer_.AcceptHandshake(client_));
    peer_.Send(pr::HandshakeOk{});
    ASSERT_TRUE(PumpUntil(client_, seen_, EventKind::kConnection));
    ASSERT_TRUE(seen_.back().success);
    seen_.clear();
  }
  ScriptedPeer peer_;
  GameClient client_;
  std::vector<Event> seen_;
};

TEST_F(GameClientTest, RequestsWithoutAConnectionSendNothing) {
  EXPECT_FALSE(client_.Login("a", "", "Z"));
  EXPECT_FALSE(client_.SendExtensionRequest("ping", {}));
  EXPECT_FALSE(client_.SetUserVariables({}));
  EXPECT_FALSE(client_.IsConnected());
}

TEST_F(GameClientTest, ARefusedConnectionIsReportedInProcessEventsOnly) {
  // The temporary peer is given a port and gives it up when the lambda returns, leaving a port
  // number on which nobody listens.
  const std::uint16_t closed_port = [] {
    ScriptedPeer gone;
    return gone.port();
  }();
  Record(EventKind::kConnection);
  client_.Connect("127.0.0.1", closed_port);
  // Even a refusal that is known at once must wait for the next ProcessEvents.
  EXPECT_TRUE(seen_.empty());
  ASSERT_TRUE(PumpUntil(client_, seen_, EventKind::kConnection));
  EXPECT_FALSE(seen_.back().success);
  EXPECT_FALSE(seen_.back().text.empty());
  EXPECT_FALSE(client_.IsConnecting());
}

TEST_F(GameClientTest, NotificationsWaitForProcessEventsAndKeepTheirOrder) {
  ConnectToPeer();
  Record(EventKind::kExtensionResponse);
  pr::ParamObject first, second;
  first.PutInt("n", 1);
  second.PutInt("n", 2);
  pr::Bytes both = pr::EncodeFrame(pr::ExtensionResponse{"A", pr::kNoRoom, first});
  pr::AppendFrame(both, pr::ExtensionResponse{"B", pr::kNoRoom, second});
  // Both frames go out in one send, so the client has to split them and deliver "A" before "B".
  peer_.Send(both);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(seen_.empty());  // arrived on the socket, not yet delivered
  ASSERT_TRUE(PumpUntil(client_, seen_, EventKind::kExtensionResponse, 2));
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].text, "A");
  EXPECT_EQ(seen_[1].params.GetInt("n"), 2);
}

TEST_F(GameClientTest, AListenerRemovedDuringDispatchIsSkippedAndOthersStillRun) {
  ConnectToPeer();
  int first_calls = 0, removed_calls = 0, last_calls = 0;
  // Captured by reference, since the id is known only once the second listener has been added,
  // after the lambda that removes it.
  GameClient::ListenerId removed = 0;
  client_.AddEventListener(EventKind::kExtensionResponse, [&](const Event&) {
    ++first_calls;
    client_.RemoveEventListener(removed);
  });
  removed = client_.AddEventListener(EventKind::kExtensionResponse, [&](const Event&) { ++removed_calls; });
  client_.AddEventListener(EventKind::kExtensionResponse, [&](const Event&) { ++last_calls; });
  // Registered last, so once this event is seen the three listeners before it have had their turn.
  Record(EventKind::kExtensionResponse);
  peer_.Send(pr::ExtensionResponse{"A", pr::kNoRoom, {}});
  ASSERT_TRUE(PumpUntil(client_, seen_, EventKind::kExtensionResponse));
  EXPECT_EQ(first_calls, 1);
  EXPECT_EQ(removed_calls, 0);
  EXPECT_EQ(last_calls, 1);
}

TEST_F(GameClientTest, TheServersDisconnectReasonBecomesTheLossReason) {
  ConnectToPeer();
  Record(EventKind::kConnectionLost);
  peer_.Send(pr::Disconnect{pr::ErrorCode::kShutdown, "maintenance"});
  peer_.Close();
  ASSERT_TRUE(PumpUntil(client_, seen_, EventKind::kConnectionLost));
  // The text sent before the close must win over a general message about the closed socket.
  EXPECT_EQ(seen_.back().text, "maintenance");
  EXPECT_FALSE(client_.IsConnected());
}

TEST_F(GameClientTest, AVersionRefusalFailsTheConnectionWithTheServersText) {
  Record(EventKind::kConnection);
  client_.Connect("127.0.0.1", peer_.port());
  ASSERT_TRUE(peer_.AcceptHandshake(client_));
  // Sent in place of HandshakeOk, so the attempt ends as a failed kConnection event carrying this
  // text, not as a lost connection.
  peer_.Send(pr::Disconnect{pr::ErrorCode::kVersionMismatch, "speak version 2"});
  peer_.Close();
  ASSERT_TRUE(PumpUntil(client_, seen_, EventKind::kConnection));
  EXPECT_FALSE(seen_.back().success);
  EXPECT_EQ(seen_.back().text, "speak version 2");
}

TEST_F(GameClientTest, AFrameAboveTheLimitDropsTheConnection) {
  ConnectToPeer();
  Record(EventKind::kConnectionLost);
  // Sent through the raw overload, without the encoder. The peer keeps its socket open and sends
  // nothing more, so the loss comes from the client's own check and not from a close.
  peer_.Send(pr::Bytes{0x7F, 0xFF, 0xFF, 0xFF, 0x31});
  ASSERT_TRUE(PumpUntil(client_, seen_, EventKind::kConnectionLost));
  EXPECT_EQ(seen_.back().text, "protocol error: frame too large");
}

TEST_F(GameClientTest, RoomStateFollowsJoinEnterAndLeave) {
  ConnectToPeer();
  for (auto k : {EventKind::kLogin, EventKind::kRoomJoin, EventKind::kUserEnterRoom, EventKind::kUserExitRoom})
    Record(k);
  peer_.Send(pr::LoginOk{"Z", pr::UserInfo{1, "me", {}}});
  peer_.Send(pr::JoinRoomOk{pr::RoomInfo{5, "R", 4, {pr::RoomMember{pr::UserInfo{1, "me", {}}, false}}}});
  peer_.Send(pr::UserEnteredRoom{5, pr::RoomMember{pr::UserInfo{2, "other", {}}, true}});
  // Events keep their order, so waiting for the last of the three messages means that login and
  // join have been handled too.
  ASSERT_TRUE(PumpUntil(client_, seen_, EventKind::kUserEnterRoom));
  auto room = client_.GetRoomByName("R");
  ASSERT_TRUE(room);
  EXPECT_EQ(room->members.size(), 2u);
  EXPECT_TRUE(room->IsSpectator(2));
  EXPECT_EQ(client_.Users().size(), 2u);
  peer_.Send(pr::UserLeftRoom{5, 1});  // the own user leaves: the room and the other user are forgotten
  ASSERT_TRUE(PumpUntil(client_, seen_, EventKind::kUserExitRoom));
  EXPECT_TRUE(client_.JoinedRooms().empty());
  EXPECT_EQ(client_.LastJoinedRoom(), nullptr);
  // Only the own user is left, and the zone stays, because leaving a room does not end the login.
  EXPECT_EQ(client_.Users().size(), 1u);
  EXPECT_EQ(client_.CurrentZone(), "Z");
}

}  // namespace
}  // namespace ludo::gameclient
