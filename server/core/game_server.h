// GameServer: the listener, the io threads (shards) with their sessions and rooms, and the API extensions use.
#pragma once

#include <asio.hpp>
#include <functional>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "protocol/messages.h"
#include "server/core/core_settings.h"
#include "server/core/entities.h"
#include "server/core/extension.h"
#include "server/core/session.h"
#include "server/core/shard.h"
#include "server/core/worker_pool.h"

namespace ludo::server {

// The outcome of a JoinRoom: kNone, or the refusal code with its text.
using JoinDone = std::function<void(protocol::ErrorCode, const std::string&)>;

// Threads: `io` (the caller's) runs the listener, the shutdown and setup; each shard runs its own thread
// with the sessions and rooms it serves. docs/threads.md has the rules of what runs where.
class GameServer {
 public:
  GameServer(asio::io_context& io, CoreSettings settings, unsigned worker_threads);
  ~GameServer();

  // Starts the io threads, binds and starts accepting; returns the bound port (useful with port 0).
  // Throws on a bind failure. Zones are added before.
  std::uint16_t Start();
  // Stops accepting, lets worker jobs finish and be answered, then closes every connection with the
  // reason; `done` runs on `io` once every connection is closed (or the grace time is over) and the io
  // threads have stopped.
  void Shutdown(const std::string& reason, std::function<void()> done);

  // ---- The API of extensions ----
  // Unless a comment says otherwise, a call about a user runs on the thread serving that user's
  // connection (where its commands and completions run), and a call about a room on the room's thread;
  // a user in a room is served by the room's thread.
  asio::io_context& io() { return io_; }
  std::size_t shard_count() const { return shards_.size(); }
  const CoreSettings& settings() const { return settings_; }
  WorkerPool& workers() { return *workers_; }

  // Before Start only; zones are fixed afterwards, so FindZone is safe on any thread.
  Zone& AddZone(const std::string& name, std::shared_ptr<ZoneExtension> extension = nullptr);
  Zone* FindZone(const std::string& name);

  // Creates a room in the zone, served by the io thread with the fewest rooms; fails (returns null) when
  // a room of that name exists there. Any thread.
  std::shared_ptr<Room> CreateRoom(Zone& zone, RoomOptions options);
  // The room of that name, made as CreateRoom does when there is none; one step, whoever races for it.
  std::shared_ptr<Room> FindOrCreateRoom(Zone& zone, RoomOptions options);
  // Any thread; the room found is touched only on its own thread.
  std::shared_ptr<Room> FindRoom(const Zone& zone, const std::string& name) const;
  std::shared_ptr<Room> FindRoomById(std::int32_t id) const;
  // Every member leaves (and is told), then the room is gone.
  void RemoveRoom(Room& room);
  // Puts a user into a room as a client's JoinRoom does (the user gets JoinRoomOk, the others
  // UserEnteredRoom); `done` gets kNone or the refusal code with its text. A room served by another
  // thread is joined there: the user's connection moves to it first (a user in other rooms is refused),
  // and `done` runs on the room's thread.
  void JoinRoom(User& user, const std::shared_ptr<Room>& room, bool spectator, JoinDone done = {});
  void LeaveRoom(User& user, Room& room);
  void PlayerToSpectator(User& user, Room& room);

  // Sends an extension response to one user (nothing happens when the user's connection is gone).
  void SendResponse(User& user, const std::string& command, const protocol::ParamObject& params, const Room* room);
  // Sends the same extension response to every member of the room except `except`.
  void SendToRoom(Room& room, const std::string& command, const protocol::ParamObject& params,
                  const User* except = nullptr);
  // A public message from `sender` to the room's members except `except`.
  void SendPublicMessage(Room& room, const User& sender, const std::string& text, const protocol::ParamObject& params,
                         const User* except = nullptr);
  // Sets variables of a user as the server (extensions may set any user's) and tells the room members.
  void SetUserVariables(User& user, std::vector<protocol::UserVariable> variables);
  // Turns a logged-in guest into the member account (after a successful account command); another
  // connection logged in under that name is closed with kReplaced.
  void BindMember(User& user, const std::string& member_name, std::int64_t member_id);
  // Closes a user's connection with a reason the client reports.
  void Kick(User& user, protocol::ErrorCode code, const std::string& reason);
  // Runs fn after the delay on the calling io thread (on `io` when called from another thread); the
  // returned timer can be cancelled there.
  std::shared_ptr<asio::steady_timer> After(std::chrono::milliseconds delay, std::function<void()> fn);

  // ---- Used by sessions ----
  void OnFrame(Session& session, std::span<const std::uint8_t> payload);
  void OnSessionLeaving(Session& session);
  void OnSessionClosed(Session& session, const std::string& reason);

 private:
  void Accept();
  Shard& NextShard();
  Shard& QuietestShard();
  // Makes and lists a room (called with directory_mutex_ held, the name checked).
  std::shared_ptr<Room> ListNewRoom(Zone& zone, RoomOptions options);
  // A new connection's refusal text, or empty when it is within the caps; counts it either way.
  std::string CountConnection(const std::string& address);
  void Sweep(Shard& shard);
  void CloseAll(const std::string& reason);
  // Closes the connection of whoever holds `name` in the zone (another connection of the same member),
  // on that connection's thread. Called with directory_mutex_ held.
  void ReplaceHolder(Zone& zone, const std::string& name, const User& newcomer);
  // Joins on the calling thread, which serves both the user and the room.
  protocol::ErrorCode JoinHere(User& user, Room& room, bool spectator, std::string* why);
  void Dispatch(Session& session, protocol::Message& message);
  void OnHandshake(Session& session, const protocol::Handshake& m);
  void OnLogin(Session& session, protocol::Login& m);
  void FinishLogin(Session& session, const std::string& zone_name, LoginDecision decision);
  void Logout(Session& session);
  void OnJoinRoom(Session& session, const protocol::JoinRoom& m);
  void OnLeaveRoom(Session& session, const protocol::LeaveRoom& m);
  void OnSpectatorToPlayer(Session& session, const protocol::SpectatorToPlayer& m);
  void OnExtensionRequest(Session& session, protocol::ExtensionRequest& m);
  void OnPublicMessage(Session& session, protocol::PublicMessage& m);
  void OnSetUserVariables(Session& session, protocol::SetUserVariables& m);
  void RefuseCommand(Session& session, const protocol::ExtensionRequest& m, protocol::ErrorCode code,
                     const std::string& text);
  void RemoveFromRoom(User& user, Room& room);
  void RemoveUser(User& user);
  protocol::RoomInfo DescribeRoom(const Room& room) const;
  Room* ResolveRoom(User& user, std::int32_t id);
  void Log(const Session& session, const std::string& text) const;

  asio::io_context& io_;
  CoreSettings settings_;
  std::unique_ptr<WorkerPool> workers_;
  std::vector<std::unique_ptr<Shard>> shards_;
  std::vector<std::unique_ptr<asio::steady_timer>> sweep_timers_;  // one per shard, on its thread
  asio::ip::tcp::acceptor acceptor_;
  std::atomic<std::size_t> open_sessions_{0};
  std::mutex connections_mutex_;
  // Open connections by source address; an address leaves the map with its last connection.
  std::unordered_map<std::string, std::uint32_t> connections_per_address_;
  std::map<std::string, std::unique_ptr<Zone>> zones_;
  // Guards every zone's users and rooms maps and rooms_by_id_: what one thread's logins, logouts and
  // room changes share with the others. Held only while a map is read or changed.
  mutable std::mutex directory_mutex_;
  std::unordered_map<std::int32_t, std::shared_ptr<Room>> rooms_by_id_;
  std::uint64_t next_session_id_ = 1;  // on io_ only
  std::atomic<std::int32_t> next_user_id_{1};
  std::atomic<std::int32_t> next_room_id_{1};
  std::atomic<std::uint64_t> next_guest_number_{1};
  std::atomic<unsigned> next_shard_{0};
  std::atomic<bool> shutting_down_{false};
};

}  // namespace ludo::server
