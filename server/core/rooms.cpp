// GameServer: rooms, extension dispatch, public messages and user variables.
#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "protocol/lobby_names.h"
#include "protocol/value_codec.h"
#include "server/core/error_boundary.h"
#include "server/core/game_server.h"
#include "server/core/pending_request.h"

namespace ludo::server {

namespace pr = protocol;

namespace {
// Variables one user may hold, so that a client cannot grow the server's memory through them.
constexpr std::size_t kMaxUserVariables = 128;

// The message encoded once for many receivers, in a buffer of the calling io thread.
template <typename M>
const pr::Bytes& EncodeOnce(const M& message) {
  // Each message type has its own buffer per thread. The returned reference holds the frame until
  // the same type is encoded again on this thread, so use it up before anything that could send
  // another.
  thread_local pr::Bytes bytes;
  bytes.clear();
  pr::AppendFrame(bytes, message);
  return bytes;
}

// Appends the message to the output of every member of the room but `except`.
template <typename M>
void SendToMembers(const Room& room, const M& message, const User* except = nullptr) {
  const pr::Bytes& frame = EncodeOnce(message);
  for (const auto& m : room.members)
    if (m.user.get() != except && m.user->session) m.user->session->SendEncoded(frame);
}

// Drops a room from the directory (called with the directory lock held).
void Unlist(Room& room, std::unordered_map<std::int32_t, std::shared_ptr<Room>>& rooms_by_id) {
  // The entry goes only if it is this very room; another room listed under the same name stays.
  if (auto it = room.zone->rooms.find(room.name()); it != room.zone->rooms.end() && it->second.get() == &room)
    room.zone->rooms.erase(it);
  rooms_by_id.erase(room.id);
  // The two erases may have dropped the last references the directory held, so the caller must own
  // a shared_ptr to the room (keep and keep_room below) for these writes to be valid.
  room.removed = true;
  --room.shard->room_count();
}
}  // namespace

// Also returns null for an empty name. The name check and the listing happen under one lock, so of
// two threads creating the same name one gets the room and the other null.
std::shared_ptr<Room> GameServer::CreateRoom(Zone& zone, RoomOptions options) {
  if (options.name.empty()) return nullptr;
  std::lock_guard lock(directory_mutex_);
  if (zone.rooms.count(options.name)) return nullptr;
  return ListNewRoom(zone, std::move(options));
}

std::shared_ptr<Room> GameServer::FindOrCreateRoom(Zone& zone, RoomOptions options) {
  if (options.name.empty()) return nullptr;
  std::lock_guard lock(directory_mutex_);
  // An existing room is returned as it is; the options passed in are then ignored.
  if (auto it = zone.rooms.find(options.name); it != zone.rooms.end()) return it->second;
  return ListNewRoom(zone, std::move(options));
}

std::shared_ptr<Room> GameServer::ListNewRoom(Zone& zone, RoomOptions options) {
  auto room = std::make_shared<Room>();
  room->zone = &zone;
  room->options = std::move(options);
  room->shard = &QuietestShard();
  // A room counts for its shard from its listing on, before anyone has joined, so the next choice
  // of a shard takes it into account. Unlist takes it off again.
  ++room->shard->room_count();
  room->id = next_room_id_++;
  zone.rooms[room->name()] = room;
  rooms_by_id_[room->id] = room;
  return room;
}

std::shared_ptr<Room> GameServer::FindRoom(const Zone& zone, const std::string& name) const {
  std::lock_guard lock(directory_mutex_);
  auto it = zone.rooms.find(name);
  // The shared_ptr keeps the room alive once the lock is released, but another thread may still
  // unlist it; JoinHere checks removed for that case.
  return it == zone.rooms.end() ? nullptr : it->second;
}

std::shared_ptr<Room> GameServer::FindRoomById(std::int32_t id) const {
  std::lock_guard lock(directory_mutex_);
  auto it = rooms_by_id_.find(id);
  return it == rooms_by_id_.end() ? nullptr : it->second;
}

void GameServer::RemoveRoom(Room& room) {
  if (room.removed) return;
  // Unlist and the leaving members may drop the other references; this one lets the room last to
  // the end of the call.
  auto keep = room.shared_from_this();
  room.options.remove_when_empty = false;  // the loop below empties it; removal happens here
  while (!room.members.empty()) RemoveFromRoom(*room.members.back().user, room);
  // Locked only after the loop: RemoveFromRoom runs extension hooks, and a hook that creates or
  // finds a room takes this same non-recursive mutex.
  std::lock_guard lock(directory_mutex_);
  Unlist(room, rooms_by_id_);
}

pr::RoomInfo GameServer::DescribeRoom(const Room& room) const {
  pr::RoomInfo info{room.id, room.name(), room.options.max_users, {}};
  info.members.reserve(room.members.size());
  for (const auto& m : room.members)
    info.members.push_back(pr::RoomMember{pr::UserInfo{m.user->id, m.user->name, m.user->variables}, m.spectator});
  return info;
}

// On the room's thread the join happens at once. Elsewhere the connection moves to the room's
// shard first, and the same method is called again there and takes the first branch.
void GameServer::JoinRoom(User& user, const std::shared_ptr<Room>& room, bool spectator, JoinDone done) {
  // Holds done by reference, so it serves the answers given before this call returns; the move
  // below takes done away.
  const auto finish = [&done](pr::ErrorCode code, const std::string& why) {
    if (done) done(code, why);
  };
  if (room->shard == Shard::Current()) {
    std::string why;
    const pr::ErrorCode code = JoinHere(user, *room, spectator, &why);
    return finish(code, why);
  }
  // Every room of a user is served by the thread serving the user; so is the room joined.
  if (!user.rooms.empty())
    return finish(pr::ErrorCode::kInvalidRequest,
                  "Room " + room->name() + " is served apart from your other rooms; leave them first");
  if (!user.session) return finish(pr::ErrorCode::kInvalidRequest, "the user has no connection");
  // The room may fill up or be removed while the connection moves, so JoinHere makes its checks
  // after the arrival. The user is held weakly, the room strongly. If the user is gone by then,
  // done is not called.
  user.session->MoveTo(*room->shard, [this, weak = user.weak_from_this(), room, spectator, done = std::move(done)] {
    auto moved = weak.lock();
    if (!moved || !moved->session) return;  // logged out or gone on the way
    JoinRoom(*moved, room, spectator, done);
  });
}

pr::ErrorCode GameServer::JoinHere(User& user, Room& room, bool spectator, std::string* why) {
  auto refuse = [why](pr::ErrorCode code, std::string text) {
    if (why) *why = std::move(text);
    return code;
  };
  if (room.removed) return refuse(pr::ErrorCode::kRoomNotFound, "Room " + room.name() + " does not exist");
  if (user.InRoom(room)) return refuse(pr::ErrorCode::kAlreadyJoined, "Room " + room.name() + " already joined");
  // Players and spectators have separate limits: with max_users 2 and two players inside, a third
  // player is refused, while a spectator still gets in as long as the spectators are below
  // max_spectators.
  if (spectator ? room.SpectatorCount() >= room.options.max_spectators : room.PlayerCount() >= room.options.max_users)
    return refuse(pr::ErrorCode::kRoomFull, "Room " + room.name() + " is full");
  // Membership is kept on both sides: the room owns a reference to the user, the user holds a
  // plain pointer to the room. RemoveFromRoom must undo both, or the pointer would outlive the
  // room.
  room.members.push_back(Room::Member{user.shared_from_this(), spectator});
  user.rooms.push_back(&room);
  // Sent after the member was added, so the list the newcomer receives includes the newcomer.
  if (user.session) user.session->Send(pr::JoinRoomOk{DescribeRoom(room)});
  SendToMembers(room,
                pr::UserEnteredRoom{room.id,
                                    pr::RoomMember{pr::UserInfo{user.id, user.name, user.variables}, spectator}},
                &user);
  // The hook runs last, so whatever it sends to the user follows JoinRoomOk, and it finds the
  // membership complete.
  if (room.options.extension) room.options.extension->OnUserJoined(*this, room, user);
  return pr::ErrorCode::kNone;
}

void GameServer::LeaveRoom(User& user, Room& room) {
  if (user.InRoom(room)) RemoveFromRoom(user, room);
}

void GameServer::RemoveFromRoom(User& user, Room& room) {
  auto keep_room = room.shared_from_this();
  // Sent while the user is still a member, so the one leaving gets the notice as well; OnLeaveRoom
  // relies on this and sends no answer of its own.
  SendToMembers(room, pr::UserLeftRoom{room.id, user.id});
  // The member entry may hold the last reference to the user; keep it alive until the hooks ran.
  auto keep_user = room.FindMember(user) ? room.FindMember(user)->user : nullptr;
  std::erase_if(room.members, [&user](const Room::Member& m) { return m.user.get() == &user; });
  std::erase(user.rooms, &room);
  if (room.options.extension) room.options.extension->OnUserLeft(*this, room, user);
  // Checked after the hook, which may have removed the room itself or let someone else in. The
  // lock is taken here and not earlier for the same reason as in RemoveRoom.
  if (room.members.empty() && room.options.remove_when_empty && !room.removed) {
    std::lock_guard lock(directory_mutex_);
    Unlist(room, rooms_by_id_);
  }
}

void GameServer::PlayerToSpectator(User& user, Room& room) {
  Room::Member* member = room.FindMember(user);
  // Nothing is sent when the user is not a member or already watches, so a repeated call causes no
  // second notice.
  if (!member || member->spectator) return;
  member->spectator = true;
  SendToMembers(room, pr::PlayerToSpectator{room.id, user.id});
}

void GameServer::OnJoinRoom(Session& session, const pr::JoinRoom& m) {
  User& user = *session.user();
  if (user.guest)
    return session.Send(pr::JoinRoomError{pr::ErrorCode::kForbidden, "guests cannot join rooms; log in first"});
  auto room = FindRoom(*user.zone, m.name);
  if (!room) return session.Send(pr::JoinRoomError{pr::ErrorCode::kRoomNotFound, "Room " + m.name + " does not exist"});
  // The password is checked here and not in JoinHere, so an extension calling JoinRoom puts a user
  // into a protected room without one.
  if (room->options.password != m.password)
    return session.Send(pr::JoinRoomError{pr::ErrorCode::kForbidden, "wrong password for room " + m.name});
  // kNoRoom is sorted out first because ResolveRoom would read it as the room joined last. An id
  // the user is not in gives null and is treated as nothing to leave.
  Room* to_leave = m.room_to_leave == pr::kNoRoom ? nullptr : ResolveRoom(user, m.room_to_leave);
  // Asked to leave the very room it joins, the user stays in it and the join is refused as already
  // joined.
  if (to_leave == room.get()) to_leave = nullptr;
  // Joining a room served by another thread moves the connection there, which it may do only out of its
  // rooms: the room it leaves is left first then (a refused join does not bring it back).
  if (to_leave && room->shard != Shard::Current() && user.rooms.size() == 1) {
    // Done only when this is the user's single room. With others left over JoinRoom would refuse
    // the move, and the room would have been given up for nothing.
    LeaveRoom(user, *to_leave);
    to_leave = nullptr;
  }
  // Kept as an id, not a pointer, since the room may be gone when the join completes.
  const std::int32_t leave_after = to_leave ? to_leave->id : pr::kNoRoom;
  JoinRoom(user, room, m.spectator,
           [this, weak = session.weak_from_this(), leave_after](pr::ErrorCode code, const std::string& why) {
             auto s = weak.lock();
             if (!s || s->closed() || !s->user()) return;
             if (code != pr::ErrorCode::kNone) return s->Send(pr::JoinRoomError{code, why});
             // Success needs no message here, as JoinHere has already sent JoinRoomOk. On the same
             // thread the old room is left only now, so a refused join keeps the user where it
             // was.
             if (leave_after == pr::kNoRoom) return;
             // Looked up again because the join hook may already have taken the user out of that
             // room.
             if (Room* left = ResolveRoom(*s->user(), leave_after)) LeaveRoom(*s->user(), *left);
           });
}

// Among the user's own rooms: no lock and no other thread's room on the path of a room's requests.
Room* GameServer::ResolveRoom(User& user, std::int32_t id) {
  if (id == pr::kNoRoom) return user.LastJoinedRoom();
  auto it = std::find_if(user.rooms.begin(), user.rooms.end(), [id](const Room* r) { return r->id == id; });
  return it == user.rooms.end() ? nullptr : *it;
}

void GameServer::OnLeaveRoom(Session& session, const pr::LeaveRoom& m) {
  User& user = *session.user();
  // Leaving needs an explicit room: kNoRoom is refused here instead of meaning the room joined
  // last, as it does for public messages.
  Room* room = m.room == pr::kNoRoom ? nullptr : ResolveRoom(user, m.room);
  if (!room) return session.Send(pr::Error{pr::ErrorCode::kRoomNotFound, "not in room " + std::to_string(m.room)});
  RemoveFromRoom(user, *room);
}

void GameServer::OnSpectatorToPlayer(Session& session, const pr::SpectatorToPlayer& m) {
  User& user = *session.user();
  Room* room = ResolveRoom(user, m.room);
  if (!room) return session.Send(pr::SpectatorToPlayerError{pr::ErrorCode::kRoomNotFound, "not in that room"});
  // Not null: the room came from the user's own list, which JoinHere and RemoveFromRoom keep in
  // step with the room's members.
  Room::Member* member = room->FindMember(user);
  if (!member->spectator)
    return session.Send(
        pr::SpectatorToPlayerError{pr::ErrorCode::kInvalidRequest, "already a player in " + room->name()});
  if (room->PlayerCount() >= room->options.max_users)
    return session.Send(
        pr::SpectatorToPlayerError{pr::ErrorCode::kRoomFull, "no free player place in " + room->name()});
  member->spectator = false;
  // Goes to all members, the asker included, so it is both the answer and the notice to the
  // others.
  SendToMembers(*room, pr::SpectatorToPlayerOk{room->id, user.id});
}

void GameServer::RefuseCommand(Session& session, const pr::ExtensionRequest& m, pr::ErrorCode code,
                               const std::string& text) {
  pr::ParamObject refusal;
  namespace key = pr::lobby::key;
  // The refusal takes the form of a normal response to the command, so a client handles it where
  // it waits for that command's answer.
  refusal.PutBool(key::kStatus, false);
  refusal.PutBool(key::kDbResult, false);
  refusal.PutUtfString(key::kMessage, text);
  refusal.PutInt(key::kErrorCode, static_cast<std::int32_t>(code));
  session.Send(pr::ExtensionResponse{m.command, m.room, std::move(refusal)});
}

void GameServer::OnExtensionRequest(Session& session, pr::ExtensionRequest& m) {
  auto user = session.user();
  std::shared_ptr<Room> room;
  // Without a room the request is for the zone; the room joined last is not assumed.
  if (m.room != pr::kNoRoom) {
    Room* joined = ResolveRoom(*user, m.room);
    if (!joined)
      return RefuseCommand(session, m, pr::ErrorCode::kRoomNotFound, "not in room " + std::to_string(m.room));
    // Shared ownership for the length of the handler, which may remove the room or make the user
    // leave it.
    room = joined->shared_from_this();
  }
  // A room's own commands first, then the zone's: clients send lobby commands while they sit in a room.
  const CommandTable::Command* command =
      room && room->options.extension ? room->options.extension->commands.Find(m.command) : nullptr;
  if (!command) command = user->zone->extension->commands.Find(m.command);
  if (!command) return RefuseCommand(session, m, pr::ErrorCode::kUnknownCommand, "Unknown command " + m.command);
  if (command->access == Access::kMember && user->guest)
    return RefuseCommand(session, m, pr::ErrorCode::kForbidden, "log in to an account first");
  // Command and parameters are moved out of m here, so a RefuseCommand, which reads m.command, has
  // to come before this line.
  Request request{*this, std::move(user), std::move(room), std::move(m.command), std::move(m.params)};
  // The handler runs directly; only when it throws is the request kept (to answer it, or to run it
  // again once a busy store is free).
  if (const auto failure = Guarded([&] { command->handler(request); }))
    PendingRequest(request).Recover(command->handler, *failure);
}

void GameServer::SendResponse(User& user, const std::string& command, const pr::ParamObject& params, const Room* room) {
  if (!user.session) return;
  user.session->Send(pr::ExtensionResponse{command, room ? room->id : pr::kNoRoom, params});
}

void GameServer::SendToRoom(Room& room, const std::string& command, const pr::ParamObject& params, const User* except) {
  SendToMembers(room, pr::ExtensionResponse{command, room.id, params}, except);
}

void GameServer::SendPublicMessage(Room& room, const User& sender, const std::string& text,
                                   const pr::ParamObject& params, const User* except) {
  SendToMembers(room, pr::PublicMessageNotice{room.id, sender.id, text, params}, except);
}

void GameServer::OnPublicMessage(Session& session, pr::PublicMessage& m) {
  User& user = *session.user();
  Room* room = ResolveRoom(user, m.room);
  if (!room) return session.Send(pr::Error{pr::ErrorCode::kRoomNotFound, "public message to a room not joined"});
  // No exception is passed, so the sender receives its own message like the other members.
  SendPublicMessage(*room, user, m.text, m.params);
}

void GameServer::OnSetUserVariables(Session& session, pr::SetUserVariables& m) {
  User& user = *session.user();
  if (user.guest)
    return session.Send(pr::Error{pr::ErrorCode::kForbidden, "guests cannot set user variables; log in first"});
  if (m.user != user.id)
    return session.Send(pr::Error{pr::ErrorCode::kForbidden, "user variables can be set only by their own user"});
  if (std::any_of(m.variables.begin(), m.variables.end(),
                  [](const auto& v) { return v.name.empty() || v.name.size() > 64; }))
    return session.Send(pr::Error{pr::ErrorCode::kInvalidRequest, "a user variable needs a name of 1 to 64 bytes"});
  // What the user would hold afterwards: each name's last value in the request, the others kept.
  std::unordered_map<std::string_view, std::size_t> bytes_after;
  // Request names overwrite each other, and try_emplace then adds just the stored names the
  // request leaves alone. Holding x (10 bytes) and y (20), a request with x at 30, x at 40 and z
  // at 5 gives 40 + 20 + 5 = 65. The keys are views into both lists, so neither may change before
  // the checks are done.
  for (const auto& v : m.variables) bytes_after[v.name] = v.name.size() + pr::EncodedBodySize(v.value);
  for (const auto& v : user.variables) bytes_after.try_emplace(v.name, v.name.size() + pr::EncodedBodySize(v.value));
  // Counts distinct names: a user at 128 can still overwrite its variables, while one at 127
  // adding two new names would reach 129 and is refused.
  if (bytes_after.size() > kMaxUserVariables)
    return session.Send(pr::Error{pr::ErrorCode::kInvalidRequest,
                                  "a user may hold at most " + std::to_string(kMaxUserVariables) + " variables"});
  std::size_t total = 0;
  for (const auto& [name, bytes] : bytes_after) total += bytes;
  if (total > settings_.max_user_variable_bytes)
    return session.Send(pr::Error{
        pr::ErrorCode::kInvalidRequest,
        "a user may hold at most " + std::to_string(settings_.max_user_variable_bytes) + " bytes of variables"});
  // A room's extension may own some variables (a referee's step counts) or check what a write claims.
  for (Room* room : user.rooms)
    if (room->options.extension && !room->options.extension->AcceptUserVariables(*this, *room, user, m.variables))
      return;
  // Reached only when all checks passed, so a refused request changes nothing, not even in part.
  SetUserVariables(user, std::move(m.variables));
}

// The size and count limits are not applied here; they bind client requests, which pass
// OnSetUserVariables first.
void GameServer::SetUserVariables(User& user, std::vector<pr::UserVariable> variables) {
  for (const auto& v : variables) {
    auto it =
        std::find_if(user.variables.begin(), user.variables.end(), [&v](const auto& x) { return x.name == v.name; });
    // Copied, because the whole list is still needed for the update below. A name given twice ends
    // with its last value, as the size check assumed.
    if (it == user.variables.end()) user.variables.push_back(v);
    else it->value = v.value;
  }
  const pr::Bytes& frame = EncodeOnce(pr::UserVariablesUpdate{user.id, std::move(variables)});
  // The user and every member of its rooms, each once.
  std::vector<Session*> receivers;
  // The user comes first, so it gets the update even when in no room. Someone sharing two rooms
  // with the user is found by session pointer the second time and skipped.
  if (user.session) receivers.push_back(user.session);
  for (Room* room : user.rooms)
    for (const auto& m : room->members)
      if (m.user->session && std::find(receivers.begin(), receivers.end(), m.user->session) == receivers.end())
        receivers.push_back(m.user->session);
  // No lock is needed to reach these sessions: a user's rooms, and so their members, are served by
  // the user's thread.
  for (Session* s : receivers) s->SendEncoded(frame);
}

}  // namespace ludo::server
