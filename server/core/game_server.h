// GameServer: the listener, the sessions and the game state on one io thread, and the API extensions use.
#pragma once

#include <asio.hpp>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "protocol/messages.h"
#include "server/core/core_settings.h"
#include "server/core/entities.h"
#include "server/core/extension.h"
#include "server/core/session.h"
#include "server/core/worker_pool.h"

namespace ludo::server {

class GameServer {
 public:
  GameServer(asio::io_context& io, CoreSettings settings, unsigned worker_threads);
  ~GameServer();

  // Binds and starts accepting; returns the bound port (useful with port 0). Throws on a bind failure.
  std::uint16_t Start();
  // Stops accepting, lets worker jobs finish and be answered, then closes every connection with the
  // reason; `done` runs on the io thread once every connection is closed (or the grace time is over).
  void Shutdown(const std::string& reason, std::function<void()> done);

  // ---- The API of extensions (all on the io thread) ----
  asio::io_context& io() { return io_; }
  const CoreSettings& settings() const { return settings_; }
  WorkerPool& workers() { return *workers_; }

  Zone& AddZone(const std::string& name, std::shared_ptr<ZoneExtension> extension = nullptr);
  Zone* FindZone(const std::string& name);

  // Creates a room in the zone; fails (returns null) when a room of that name exists there.
  std::shared_ptr<Room> CreateRoom(Zone& zone, RoomOptions options);
  std::shared_ptr<Room> FindRoom(const Zone& zone, const std::string& name) const;
  std::shared_ptr<Room> FindRoomById(std::int32_t id) const;
  // Every member leaves (and is told), then the room is gone.
  void RemoveRoom(Room& room);
  // Puts a user into a room as a client's JoinRoom does (the user gets JoinRoomOk, the others
  // UserEnteredRoom). Returns kNone or the refusal code, with its text in *why.
  protocol::ErrorCode JoinRoom(User& user, Room& room, bool spectator, std::string* why = nullptr);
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
  // Runs fn on the io thread after the delay; the returned timer can be cancelled.
  std::shared_ptr<asio::steady_timer> After(std::chrono::milliseconds delay, std::function<void()> fn);

  // ---- Used by sessions ----
  std::vector<std::uint8_t>& read_buffer() { return read_buffer_; }
  void OnFrame(Session& session, std::span<const std::uint8_t> payload);
  void ScheduleFlush(std::shared_ptr<Session> session);
  void OnSessionLeaving(Session& session);
  void OnSessionClosed(Session& session, const std::string& reason);

 private:
  void Accept();
  void Sweep();
  void CloseAll(const std::string& reason);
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
  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer sweep_timer_;
  std::unordered_map<std::uint64_t, std::shared_ptr<Session>> sessions_;
  // Open connections by source address; an address leaves the map with its last connection.
  std::unordered_map<std::string, std::uint32_t> connections_per_address_;
  std::map<std::string, std::unique_ptr<Zone>> zones_;
  std::unordered_map<std::int32_t, std::shared_ptr<Room>> rooms_by_id_;
  std::uint64_t next_session_id_ = 1;
  std::int32_t next_user_id_ = 1;
  std::int32_t next_room_id_ = 1;
  std::uint64_t next_guest_number_ = 1;
  std::vector<std::uint8_t> read_buffer_;
  std::vector<std::shared_ptr<Session>> dirty_;
  bool flush_posted_ = false;
  bool shutting_down_ = false;
  protocol::Bytes fanout_;  // one frame encoded for many receivers
};

}  // namespace ludo::server
