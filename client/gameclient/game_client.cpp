// GameClient: connection, framing, request encoding and the translation of server messages into events.
#include "client/gameclient/game_client.h"

#include <algorithm>

#include "protocol/message_codec.h"

namespace ludo::gameclient {

namespace pr = protocol;
using asio::ip::tcp;

namespace {
Event MakeEvent(EventKind kind, std::string text, bool success = false) {
  Event e;
  e.kind = kind;
  e.text = std::move(text);
  e.success = success;
  return e;
}
}  // namespace

GameClient::GameClient(std::uint32_t max_frame_bytes) : max_frame_bytes_(max_frame_bytes), in_(max_frame_bytes) {}

GameClient::~GameClient() { CloseSocket(); }

void GameClient::Connect(const std::string& host, std::uint16_t port) {
  if (state_ != State::kDisconnected) {
    queue_.emplace_back(MakeEvent(EventKind::kConnection, "already connected or connecting"));
    return;
  }
  ++generation_;
  state_ = State::kConnecting;
  server_reason_.reset();
  asio::error_code ec;
  const auto address = asio::ip::make_address(host, ec);
  if (!ec) {
    StartConnect(tcp::endpoint(address, port));
    return;
  }
  resolver_.async_resolve(host, std::to_string(port),
                          [this, gen = generation_](const asio::error_code& error, tcp::resolver::results_type results) {
                            if (gen != generation_) return;
                            if (error || results.empty()) return Fail(error ? error.message() : "host not found");
                            StartConnect(*results.begin());
                          });
}

void GameClient::StartConnect(const tcp::endpoint& endpoint) {
  socket_.async_connect(endpoint, [this, gen = generation_](const asio::error_code& error) {
    if (gen != generation_) return;
    if (error) return Fail(error.message());
    OnConnected();
  });
}

void GameClient::OnConnected() {
  asio::error_code ignored;
  socket_.set_option(tcp::no_delay(true), ignored);
  state_ = State::kHandshaking;
  in_ = pr::FrameBuffer(max_frame_bytes_);
  Send(pr::Handshake{});
  StartRead();
}

void GameClient::Disconnect() {
  if (state_ == State::kDisconnected) return;
  // Requests accepted before the close leave first, as far as the socket takes them without waiting
  // (a Logout sent just before Disconnect must not be dropped with the queue).
  if (io_.stopped()) io_.restart();
  io_.poll();
  if (state_ == State::kDisconnected) return;  // the connection was found gone and reported as lost
  const bool was_connecting = state_ != State::kConnected;
  CloseSocket();
  ++generation_;
  state_ = State::kDisconnected;
  queue_.emplace_back(was_connecting ? MakeEvent(EventKind::kConnection, "manual")
                                     : MakeEvent(EventKind::kConnectionLost, "manual"));
}

void GameClient::CloseSocket() {
  asio::error_code ignored;
  resolver_.cancel();
  socket_.shutdown(tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  out_.clear();
  writing_.clear();
  write_in_flight_ = false;
}

void GameClient::Fail(const std::string& reason) {
  const bool was_connected = state_ == State::kConnected;
  CloseSocket();
  ++generation_;
  state_ = State::kDisconnected;
  const std::string text = server_reason_.value_or(reason);
  queue_.emplace_back(was_connected ? MakeEvent(EventKind::kConnectionLost, text)
                                    : MakeEvent(EventKind::kConnection, text));
}

template <typename M>
bool GameClient::Send(const M& message) {
  if (state_ != State::kConnected && !(state_ == State::kHandshaking && M::kType == pr::MessageType::kHandshake))
    return false;
  pr::AppendFrame(out_, message);
  if (!write_in_flight_) StartWrite();
  return true;
}

void GameClient::StartWrite() {
  writing_.swap(out_);
  out_.clear();
  write_in_flight_ = true;
  asio::async_write(socket_, asio::buffer(writing_), [this, gen = generation_](const asio::error_code& error, std::size_t) {
    if (gen != generation_) return;
    write_in_flight_ = false;
    writing_.clear();
    if (error) return Fail(error.message());
    if (!out_.empty()) StartWrite();
  });
}

void GameClient::StartRead() {
  socket_.async_read_some(asio::buffer(read_buffer_), [this, gen = generation_](const asio::error_code& error, std::size_t n) {
    if (gen != generation_) return;
    if (error) return Fail(error == asio::error::eof ? "Connection closed by the server" : error.message());
    OnBytes(n);
    if (gen == generation_) StartRead();
  });
}

void GameClient::OnBytes(std::size_t n) {
  in_.Append(read_buffer_.data(), n);
  const auto gen = generation_;
  std::span<const std::uint8_t> payload;
  for (;;) {
    const auto status = in_.Next(payload);
    if (status == pr::FrameStatus::kNeedMore) return;
    if (status == pr::FrameStatus::kTooLarge) return Fail("protocol error: frame too large");
    pr::Message message;
    std::string error;
    if (!pr::DecodeMessage(payload, message, &error)) return Fail("protocol error: " + error);
    OnMessage(std::move(message));
    if (gen != generation_) return;
  }
}

void GameClient::OnMessage(pr::Message&& message) {
  if (auto* disconnect = std::get_if<pr::Disconnect>(&message)) {
    server_reason_ = disconnect->reason;  // reported when the server closes the socket
    return;
  }
  if (state_ == State::kHandshaking) {
    if (!std::holds_alternative<pr::HandshakeOk>(message)) return Fail("protocol error: no handshake answer");
    state_ = State::kConnected;
    queue_.emplace_back(MakeEvent(EventKind::kConnection, "", true));
    return;
  }
  if (std::holds_alternative<pr::KeepAlive>(message)) return;
  queue_.emplace_back(std::move(message));
}

bool GameClient::Login(const std::string& user_name, const std::string& password, const std::string& zone,
                       const pr::ParamObject& params) {
  return Send(pr::Login{zone, user_name, password, params});
}
bool GameClient::Logout() { return Send(pr::Logout{}); }
bool GameClient::JoinRoom(const std::string& name, const std::string& password, std::int32_t room_to_leave,
                          bool spectator) {
  return Send(pr::JoinRoom{name, password, room_to_leave, spectator});
}
bool GameClient::LeaveRoom(std::int32_t room_id) { return Send(pr::LeaveRoom{room_id}); }
bool GameClient::SendExtensionRequest(const std::string& command, const pr::ParamObject& params, std::int32_t room_id) {
  return Send(pr::ExtensionRequest{command, room_id, params});
}
bool GameClient::SendPublicMessage(const std::string& text, const pr::ParamObject& params, std::int32_t room_id) {
  return Send(pr::PublicMessage{room_id, text, params});
}
bool GameClient::SetUserVariables(const std::vector<pr::UserVariable>& variables) {
  if (!my_self_) return false;
  return Send(pr::SetUserVariables{my_self_->id, variables});
}
bool GameClient::SpectatorToPlayer(std::int32_t room_id) { return Send(pr::SpectatorToPlayer{room_id}); }
bool GameClient::SendKeepAlive() { return Send(pr::KeepAlive{}); }

void GameClient::ProcessEvents() {
  if (io_.stopped()) io_.restart();
  io_.poll();
  // Only what was queued before this call is delivered now; what listeners cause waits for the next frame.
  for (std::size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
    Queued item = std::move(queue_.front());
    queue_.pop_front();
    std::visit([this](auto& v) { Deliver(v); }, item);
  }
}

GameClient::ListenerId GameClient::AddEventListener(EventKind kind, Handler handler) {
  listeners_.push_back(Listener{next_listener_, kind, std::make_shared<Handler>(std::move(handler))});
  return next_listener_++;
}

void GameClient::RemoveEventListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void GameClient::RemoveAllEventListeners() { listeners_.clear(); }

void GameClient::Deliver(const Event& event) {
  if (event.kind == EventKind::kConnectionLost || (event.kind == EventKind::kConnection && !event.success))
    ForgetSession();
  // A snapshot, so listeners added or removed by a listener do not disturb this delivery; a listener
  // removed during it is skipped.
  std::vector<std::pair<ListenerId, std::shared_ptr<Handler>>> snapshot;
  for (const Listener& l : listeners_)
    if (l.kind == event.kind) snapshot.emplace_back(l.id, l.handler);
  for (auto& [id, handler] : snapshot) {
    const bool still_there =
        std::any_of(listeners_.begin(), listeners_.end(), [id = id](const Listener& l) { return l.id == id; });
    if (still_there && *handler) (*handler)(event);
  }
}

void GameClient::ForgetSession() {
  zone_.clear();
  my_self_.reset();
  users_.clear();
  joined_rooms_.clear();
  last_joined_room_.reset();
}

std::shared_ptr<User> GameClient::GetUserById(std::int32_t id) const {
  if (my_self_ && my_self_->id == id) return my_self_;
  for (const auto& u : users_)
    if (u->id == id) return u;
  return nullptr;
}

std::vector<std::shared_ptr<User>> GameClient::Users() const {
  std::vector<std::shared_ptr<User>> all;
  if (my_self_) all.push_back(my_self_);
  all.insert(all.end(), users_.begin(), users_.end());
  return all;
}

std::shared_ptr<Room> GameClient::GetRoomById(std::int32_t id) const {
  for (const auto& r : joined_rooms_)
    if (r->id == id) return r;
  return nullptr;
}

std::shared_ptr<Room> GameClient::GetRoomByName(std::string_view name) const {
  for (const auto& r : joined_rooms_)
    if (r->name == name) return r;
  return nullptr;
}

std::shared_ptr<User> GameClient::AddUser(const pr::UserInfo& info) {
  auto user = GetUserById(info.id);
  if (!user) {
    user = std::make_shared<User>();
    users_.push_back(user);
  }
  user->id = info.id;
  user->name = info.name;
  user->variables = info.variables;
  return user;
}

// Users are known only while they share a joined room with the own user.
void GameClient::PruneUsers() {
  std::erase_if(users_, [this](const std::shared_ptr<User>& u) {
    return std::none_of(joined_rooms_.begin(), joined_rooms_.end(), [&u](const auto& r) { return r->FindUser(u->id); });
  });
}

void GameClient::Deliver(pr::Message& message) {
  Event e;
  auto room_of = [this](std::int32_t id) { return id == pr::kNoRoom ? nullptr : GetRoomById(id); };
  auto refusal = [&e](EventKind kind, const auto& m) {
    e.kind = kind;
    e.code = m.code;
    e.text = m.message;
  };
  std::visit(
      [&](auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, pr::LoginOk>) {
          zone_ = m.zone;
          my_self_ = std::make_shared<User>(User{m.user.id, m.user.name, true, m.user.variables});
          e.kind = EventKind::kLogin;
          e.success = true;
          e.user = my_self_;
          e.zone = zone_;
        } else if constexpr (std::is_same_v<M, pr::LoginError>) {
          refusal(EventKind::kLoginError, m);
        } else if constexpr (std::is_same_v<M, pr::LogoutOk>) {
          ForgetSession();
          e.kind = EventKind::kLogout;
          e.zone = m.zone;
        } else if constexpr (std::is_same_v<M, pr::JoinRoomOk>) {
          auto room = std::make_shared<Room>(Room{m.room.id, m.room.name, m.room.max_users, {}});
          for (const auto& member : m.room.members) {
            auto user = (my_self_ && member.user.id == my_self_->id) ? my_self_ : AddUser(member.user);
            room->members.push_back(Room::Member{user, member.spectator});
          }
          std::erase_if(joined_rooms_, [&](const auto& r) { return r->id == room->id; });
          joined_rooms_.push_back(room);
          last_joined_room_ = room;
          e.kind = EventKind::kRoomJoin;
          e.room = room;
        } else if constexpr (std::is_same_v<M, pr::JoinRoomError>) {
          refusal(EventKind::kRoomJoinError, m);
        } else if constexpr (std::is_same_v<M, pr::UserEnteredRoom>) {
          e.kind = EventKind::kUserEnterRoom;
          e.room = room_of(m.room);
          e.user = AddUser(m.member.user);
          if (e.room) {
            std::erase_if(e.room->members, [&](const auto& mem) { return mem.user->id == e.user->id; });
            e.room->members.push_back(Room::Member{e.user, m.member.spectator});
          }
        } else if constexpr (std::is_same_v<M, pr::UserLeftRoom>) {
          e.kind = EventKind::kUserExitRoom;
          e.room = room_of(m.room);
          e.user = GetUserById(m.user);
          if (e.room) {
            std::erase_if(e.room->members, [&](const auto& mem) { return mem.user->id == m.user; });
            if (my_self_ && m.user == my_self_->id) std::erase(joined_rooms_, e.room);
            if (last_joined_room_ == e.room && my_self_ && m.user == my_self_->id)
              last_joined_room_ = joined_rooms_.empty() ? nullptr : joined_rooms_.back();
          }
          PruneUsers();
        } else if constexpr (std::is_same_v<M, pr::SpectatorToPlayerOk> || std::is_same_v<M, pr::PlayerToSpectator>) {
          constexpr bool to_player = std::is_same_v<M, pr::SpectatorToPlayerOk>;
          e.kind = to_player ? EventKind::kSpectatorToPlayer : EventKind::kPlayerToSpectator;
          e.success = true;
          e.room = room_of(m.room);
          e.user = GetUserById(m.user);
          if (e.room)
            for (auto& mem : e.room->members)
              if (mem.user->id == m.user) mem.spectator = !to_player;
        } else if constexpr (std::is_same_v<M, pr::SpectatorToPlayerError>) {
          refusal(EventKind::kSpectatorToPlayerError, m);
        } else if constexpr (std::is_same_v<M, pr::ExtensionResponse>) {
          e.kind = EventKind::kExtensionResponse;
          e.text = std::move(m.command);
          e.params = std::move(m.params);
          e.room = room_of(m.room);
        } else if constexpr (std::is_same_v<M, pr::PublicMessageNotice>) {
          e.kind = EventKind::kPublicMessage;
          e.room = room_of(m.room);
          e.user = GetUserById(m.sender);
          e.text = std::move(m.text);
          e.params = std::move(m.params);
        } else if constexpr (std::is_same_v<M, pr::UserVariablesUpdate>) {
          e.kind = EventKind::kUserVariablesUpdate;
          e.user = GetUserById(m.user);
          for (auto& v : m.variables) {
            e.changed_variables.push_back(v.name);
            if (!e.user) continue;
            auto& vars = e.user->variables;
            auto it = std::find_if(vars.begin(), vars.end(), [&](const auto& x) { return x.name == v.name; });
            if (it == vars.end()) vars.push_back(std::move(v));
            else it->value = std::move(v.value);
          }
        } else if constexpr (std::is_same_v<M, pr::Error>) {
          refusal(EventKind::kError, m);
        } else {
          e.kind = EventKind::kError;  // a client-bound message the server should never send
          e.code = pr::ErrorCode::kUnexpectedMessage;
          e.text = std::string("unexpected message ") + std::string(pr::MessageTypeName(M::kType));
        }
      },
      message);
  Deliver(e);
}

}  // namespace ludo::gameclient
