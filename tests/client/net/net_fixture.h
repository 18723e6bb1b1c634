// NetFixture: the engine fixture plus a scripted peer that SFS is configured to connect to.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "client/net/sfs.h"
#include "scripted_peer.h"
#include "support/engine_fixture.h"

namespace ludo::testing {

class NetFixture : public EngineFixture {
 protected:
  NetFixture() { SFS::Configure(SFSConfig("test", "127.0.0.1", peer.port(), "")); }

  // Runs frames that advance neither clock, letting the peer answer between them, until `done` holds.
  // The wall-clock limit only stops a broken test from hanging; loopback answers take microseconds.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      peer.Poll();
      Frame(0);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }

  // Proves that everything the client sent before has reached the peer: TCP keeps order, so once a
  // marker message sent now arrives, every earlier request has arrived too.
  void ClientBarrier() {
    const std::string marker = "barrier " + std::to_string(++barriers_);
    SFS::sfs().SendPublicMessage(marker);
    ASSERT_TRUE(PumpUntil([&] {
      for (const auto& m : peer.ReceivedOf<protocol::PublicMessage>())
        if (m.text == marker) return true;
      return false;
    }));
  }

  // Proves that everything the peer sent before has been delivered by the client's pump.
  void PeerBarrier() {
    const std::string marker = "barrier " + std::to_string(++barriers_);
    bool seen = false;
    auto id = SFS::PublicMessageReceived.Subscribe(
        [&](const std::string&, const std::string& text, const RoomPtr&) { seen = seen || text == marker; });
    peer.Send(protocol::PublicMessageNotice{protocol::kNoRoom, 0, marker, {}});
    EXPECT_TRUE(PumpUntil([&] { return seen; }));
    SFS::PublicMessageReceived.Unsubscribe(id);
  }

  // Connects and logs into `zone` under `name` ("" = guest), failing the test otherwise.
  void LogIn(const std::string& name = "", const std::string& zone = "TavloLudoZone") {
    bool ok = false;
    std::string error;
    SFS::Login(
        name, SFS::ZonePassword(name), zone, [&] { ok = true; }, [&](const std::string& e) { error = e; });
    ASSERT_TRUE(PumpUntil([&] { return ok || !error.empty(); }));
    ASSERT_TRUE(ok) << error;
  }

  RoomPtr Join(const std::string& room) {
    RoomPtr joined;
    std::string error;
    SFS::JoinRoom(
        room, [&](const RoomPtr& r) { joined = r; }, [&](const std::string& e) { error = e; });
    EXPECT_TRUE(PumpUntil([&] { return joined || !error.empty(); }));
    EXPECT_TRUE(joined) << error;
    return joined;
  }

  // A loopback port with nothing listening.
  static std::uint16_t ClosedPort() {
    asio::io_context io;
    asio::ip::tcp::acceptor a(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return a.local_endpoint().port();  // closed again when `a` goes
  }

  ScriptedPeer peer;

 private:
  int barriers_ = 0;
};

}  // namespace ludo::testing
