// GameServer: accepting, per-frame checks, handshake, zone login and logout, sweeping and shutdown.
#include "server/core/game_server.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "server/core/error_boundary.h"
#include "server/core/log.h"
#include "server/core/log_text.h"

namespace ludo::server {

namespace pr = protocol;
using asio::ip::tcp;

// Accepts connections on io_, deals them to shards that each have an io thread, and handles their
// frames there. A frame passes from OnFrame, which counts and decodes it, through Dispatch, which
// checks it against the session's state, to a handler; a login goes out to the zone's extension
// and comes back in FinishLogin. The zones' user maps are shared between threads under
// directory_mutex_, the per-address counts under connections_mutex_. Zones are added before Start;
// Shutdown waits a limited time for worker jobs, says goodbye and stops the shards.
void ZoneExtension::Authenticate(GameServer&, const LoginRequest& request, std::function<void(LoginDecision)> done) {
  LoginDecision d;
  // An empty name asks for a guest login. The decision keeps its defaults, guest true and
  // member_id 0, so FinishLogin makes up the name.
  d.accepted = request.user_name.empty();
  d.code = d.accepted ? pr::ErrorCode::kNone : pr::ErrorCode::kBadCredentials;
  d.message = d.accepted ? "" : "this zone admits guests only";
  done(std::move(d));
}

void Request::Reply(const pr::ParamObject& response) const {
  server.SendResponse(*user, command, response, room.get());
}

namespace {
unsigned CoresWeMayUse() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask is asked first, so a process pinned to 2 of 16 cores gets 2 threads.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
  // hardware_concurrency may return 0 when it cannot tell; the floor of 1 keeps at least one
  // shard, which NextShard needs for its modulo.
  return std::max(1u, std::thread::hardware_concurrency());
}
}  // namespace

GameServer::GameServer(asio::io_context& io, CoreSettings settings, unsigned worker_threads)
    : io_(io), settings_(std::move(settings)), workers_(std::make_unique<WorkerPool>(worker_threads)), acceptor_(io) {
  const unsigned threads = settings_.io_threads > 0 ? settings_.io_threads : CoresWeMayUse();
  for (unsigned i = 0; i < threads; ++i) {
    // The number given to the shard is also the index of its timer: Sweep relies on both vectors
    // staying in step.
    shards_.push_back(std::make_unique<Shard>(i));
    sweep_timers_.push_back(std::make_unique<asio::steady_timer>(shards_.back()->io()));
  }
}

GameServer::~GameServer() {
  // No io thread may run (or be posted to by a worker) while the game state is taken apart.
  for (auto& shard : shards_) shard->Stop();
  workers_.reset();
}

// Throws when the listener cannot be opened, for instance on a port in use; the shard threads
// already run by then, and the destructor stops them. Returns the real port, which differs from
// the setting when that is 0 and the system chooses.
std::uint16_t GameServer::Start() {
  for (std::size_t i = 0; i < shards_.size(); ++i) {
    Shard& shard = *shards_[i];
    shard.StartThread();
    // Posted, so that the first sweep and the timer it arms run on the thread that owns the
    // sessions.
    asio::post(shard.io(), [this, &shard] { Sweep(shard); });
  }
  const tcp::endpoint endpoint(asio::ip::make_address(settings_.host), settings_.port);
  acceptor_.open(endpoint.protocol());
  acceptor_.set_option(tcp::acceptor::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen(asio::socket_base::max_listen_connections);
  Accept();
  LogLine("serving connections on " + std::to_string(shards_.size()) + " io thread(s)");
  return acceptor_.local_endpoint().port();
}

// Shares its counter with QuietestShard, so placing a room also moves the turn. With 4 shards, a
// counter of 6 picks shard 2.
Shard& GameServer::NextShard() { return *shards_[next_shard_++ % shards_.size()]; }

// Rooms are spread by count, so that full rooms of equal size give every thread an equal share; the scan
// starts at the next thread in turn, so ties do not all fall on the first.
Shard& GameServer::QuietestShard() {
  const std::size_t start = next_shard_++;
  Shard* best = nullptr;
  for (std::size_t i = 0; i < shards_.size(); ++i) {
    Shard& s = *shards_[(start + i) % shards_.size()];
    // The strict comparison keeps the first of equals. With room counts 3, 2, 2 and a start of 2,
    // shard 2 is seen first and shard 1 does not displace it; a start of 1 would pick shard 1.
    if (!best || s.room_count() < best->room_count()) best = &s;
  }
  return *best;
}

// Returns why the connection is refused, or an empty text when it is admitted. Both counts go up
// even for a refused one; OnSessionClosed lowers them again.
std::string GameServer::CountConnection(const std::string& address) {
  const std::size_t open = ++open_sessions_;
  std::lock_guard lock(connections_mutex_);
  // The new connection is part of its own count: with a limit of 64, the 64th from an address is
  // admitted and the 65th refused.
  const std::uint32_t from_address = ++connections_per_address_[address];
  const std::uint32_t per_address = settings_.max_connections_per_address;
  if (open > settings_.max_connections)
    return "connection cap of " + std::to_string(settings_.max_connections) + " reached";
  if (per_address > 0 && from_address > per_address)
    return std::to_string(per_address) + " connections from " + address + " already";
  return "";
}

// Connections are dealt to the io threads in turn; a room's members later move to the room's thread.
void GameServer::Accept() {
  acceptor_.async_accept([this](const asio::error_code& ec, tcp::socket socket) {
    // Closing the acceptor in Shutdown ends the pending accept with operation_aborted; the flag
    // covers a connection accepted just before. Returning without another Accept ends the chain.
    if (ec == asio::error::operation_aborted || shutting_down_) return;
    if (ec) {
      // Out of descriptors or a similar pressure: try again shortly instead of spinning.
      LogLine("accept failed: " + ec.message());
      After(std::chrono::milliseconds(100), [this] {
        if (!shutting_down_) Accept();
      });
      return;
    }
    Shard& shard = NextShard();
    auto session = std::make_shared<Session>(*this, shard, std::move(socket), next_session_id_++);
    // Counted before the next accept starts, so a burst cannot pass the caps while its posts still
    // wait in a shard's queue.
    std::string refusal = CountConnection(session->address());
    // The session table belongs to the shard's thread, hence the post. A refused connection is
    // adopted too, and then closed with a reason for the client.
    asio::post(shard.io(), [this, &shard, session, refusal = std::move(refusal)] {
      shard.Adopt(session);
      if (session->closed()) return;
      if (refusal.empty()) return Log(*session, "accepted from " + session->peer());
      Log(*session, "refused: " + refusal);
      // The word "cap" tells the two refusals apart. Only the text for the total limit in
      // CountConnection has it, so rewording that text can change what the client is told.
      session->Close(pr::ErrorCode::kServerFull, refusal.find("cap") != std::string::npos
                                                     ? "the server is full, try again later"
                                                     : "too many connections from your address, try again later");
    });
    Accept();
  });
}

// One timer per io thread for all its connections keeps idle connections cheap: no timer per session.
void GameServer::Sweep(Shard& shard) {
  const auto now = Session::Clock::now();
  const auto frame_limit = std::chrono::seconds(settings_.frame_timeout_seconds);
  const auto idle_limit = std::chrono::seconds(settings_.idle_timeout_seconds);
  const auto grace = std::chrono::seconds(settings_.shutdown_grace_seconds);
  // Collected first and closed afterwards, so that closing a session cannot disturb the walk over
  // the map; the shared pointers keep the sessions alive meanwhile.
  std::vector<std::shared_ptr<Session>> expired;
  for (auto& [id, s] : shard.sessions()) {
    const bool stalled_handshake = s->state() == SessionState::kHandshake && now - s->opened_at() > frame_limit;
    const bool stalled_frame = s->partial_since() && now - *s->partial_since() > frame_limit;
    // Zero turns the idle limit off; the frame limit and the grace time have no such special
    // value.
    const bool idle = settings_.idle_timeout_seconds > 0 && now - s->last_activity() > idle_limit;
    const bool stuck_closing = s->state() == SessionState::kClosing && now - s->closing_since() > grace;
    if (stalled_handshake || stalled_frame || idle || stuck_closing) expired.push_back(s);
  }
  for (auto& s : expired) {
    // Tested first, so a session already closing is aborted whichever limit it passed, and is not
    // closed a second time.
    if (s->state() == SessionState::kClosing) {
      s->Abort("the client did not take the goodbye in time");
    } else if (s->state() == SessionState::kHandshake || s->partial_since()) {
      s->Close(pr::ErrorCode::kIdleTimeout, "incomplete frame: nothing more arrived within " +
                                                std::to_string(settings_.frame_timeout_seconds) + " s");
    } else {
      s->Close(pr::ErrorCode::kIdleTimeout,
               "idle for more than " + std::to_string(settings_.idle_timeout_seconds) + " s");
    }
  }
  auto& timer = *sweep_timers_[shard.index()];
  // Limits are noticed up to one interval late: a frame limit of 10 s takes effect between 10 and
  // roughly 10.25 s.
  timer.expires_after(std::chrono::milliseconds(250));
  timer.async_wait([this, &shard](const asio::error_code& ec) {
    if (!ec) Sweep(shard);
  });
}

void GameServer::Log(const Session& session, const std::string& text) const {
  LogLine("conn " + std::to_string(session.id()) + " " + text);
}

void GameServer::OnFrame(Session& session, std::span<const std::uint8_t> payload) {
  // The rate check comes before decoding, so a dropped frame costs little. 0 lets the frame
  // through, 1 drops it and tells the client, 2 drops it silently, and anything else ends the
  // connection.
  switch (session.CountFrame(settings_.max_messages_per_second)) {
    case 0: break;
    case 1:
      session.Send(pr::Error{pr::ErrorCode::kRateLimited,
                             "more than " + std::to_string(settings_.max_messages_per_second) +
                                 " messages per second; further messages of this second are dropped"});
      return;
    case 2: return;
    default:
      Log(session, "flooding");
      session.Close(pr::ErrorCode::kRateLimited, "too many messages per second");
      return;
  }
  // Decoding into the session's kept message lets its buffers be reused. The next frame overwrites
  // it, so a handler must move or copy out what it needs later.
  pr::Message& message = session.incoming();
  std::string error;
  if (!pr::DecodeMessage(payload, message, &error, settings_.decode_limits)) {
    Log(session, "malformed frame: " + error);
    session.Close(pr::ErrorCode::kMalformedFrame, "malformed frame: " + error);
    return;
  }
  // The error boundary of every message: whatever one request throws ends that request only.
  if (const auto failure = Guarded([&] { Dispatch(session, message); })) {
    const auto type = pr::MessageTypeName(pr::TypeOf(message));
    Log(session, "failed handling " + std::string(type) + ": " + failure->what);
    const std::string text = "the server could not handle that request";
    // A login is answered with LoginError and other messages with Error; a failed extension
    // request is only logged here.
    if (std::holds_alternative<pr::Login>(message)) session.Send(pr::LoginError{pr::ErrorCode::kServerError, text});
    else if (!std::holds_alternative<pr::ExtensionRequest>(message))
      session.Send(pr::Error{pr::ErrorCode::kServerError, text});
  }
  // The kept message holds its buffers until the next frame. Decoded from a large frame it can take many
  // times the frame's size (each ParamObject entry slot is far larger than its six smallest wire bytes),
  // so a connection would keep that much for as long as it stays; such a message is released instead.
  constexpr std::size_t kKeepDecodedUpToBytes = 4096;
  // A payload of 4096 bytes still keeps its message; one of 4097 bytes has it released.
  if (payload.size() > kKeepDecodedUpToBytes) message = pr::Message{};
}

namespace {
// The messages of the client-to-server direction; any other from a client is refused in every state.
bool SentByClients(pr::MessageType type) {
  using T = pr::MessageType;
  // A new client message needs an entry here as well as a branch in Dispatch; without it the
  // default refuses the message and the connection is closed.
  switch (type) {
    case T::kHandshake:
    case T::kLogin:
    case T::kLogout:
    case T::kJoinRoom:
    case T::kLeaveRoom:
    case T::kSpectatorToPlayer:
    case T::kExtensionRequest:
    case T::kPublicMessage:
    case T::kSetUserVariables:
    case T::kKeepAlive: return true;
    default: return false;
  }
}
}  // namespace

// The order of the checks matters: a handshake out of place or a server-only message closes the
// connection even during shutdown, while the later checks merely ignore or refuse the message.
void GameServer::Dispatch(Session& session, pr::Message& message) {
  const SessionState state = session.state();
  const bool handshake = std::holds_alternative<pr::Handshake>(message);
  if (state == SessionState::kHandshake || handshake) {
    if (state == SessionState::kHandshake && handshake) return OnHandshake(session, std::get<pr::Handshake>(message));
    Log(session, std::string("unexpected ") + std::string(pr::MessageTypeName(pr::TypeOf(message))) + " in state " +
                     std::string(SessionStateName(state)));
    return session.Close(pr::ErrorCode::kUnexpectedMessage,
                         handshake ? "second handshake" : "the first message must be the handshake");
  }
  if (const pr::MessageType type = pr::TypeOf(message); !SentByClients(type)) {
    const std::string name(pr::MessageTypeName(type));
    Log(session, "client sent server message " + name);
    return session.Close(pr::ErrorCode::kUnexpectedMessage, "a client may not send " + name);
  }
  if (shutting_down_) return;  // open work finishes, new requests are not started
  if (auto* login = std::get_if<pr::Login>(&message)) return OnLogin(session, *login);
  if (std::holds_alternative<pr::KeepAlive>(message)) return;
  if (!session.user()) {
    if (auto* request = std::get_if<pr::ExtensionRequest>(&message))
      return RefuseCommand(session, *request, pr::ErrorCode::kNotLoggedIn, "log into a zone first");
    return session.Send(pr::Error{pr::ErrorCode::kNotLoggedIn, "log into a zone first"});
  }
  // From here on the session has a user, which the handlers may rely on. Types dealt with above
  // match no branch and do nothing.
  std::visit(
      [&](auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, pr::Logout>) Logout(session);
        else if constexpr (std::is_same_v<M, pr::JoinRoom>) OnJoinRoom(session, m);
        else if constexpr (std::is_same_v<M, pr::LeaveRoom>) OnLeaveRoom(session, m);
        else if constexpr (std::is_same_v<M, pr::SpectatorToPlayer>) OnSpectatorToPlayer(session, m);
        else if constexpr (std::is_same_v<M, pr::ExtensionRequest>) OnExtensionRequest(session, m);
        else if constexpr (std::is_same_v<M, pr::PublicMessage>) OnPublicMessage(session, m);
        else if constexpr (std::is_same_v<M, pr::SetUserVariables>) OnSetUserVariables(session, m);
      },
      message);
}

void GameServer::OnHandshake(Session& session, const pr::Handshake& m) {
  // Only an exact match is accepted, so raising kProtocolVersion shuts out clients that still send
  // the old number.
  if (m.version != pr::kProtocolVersion) {
    Log(session, "handshake refused: version " + std::to_string(m.version));
    return session.Close(pr::ErrorCode::kVersionMismatch, "protocol version " + std::to_string(m.version) +
                                                              " is not supported; this server speaks version " +
                                                              std::to_string(pr::kProtocolVersion));
  }
  // Leaving kHandshake opens Dispatch to the other messages, makes a second handshake an error and
  // ends the handshake time limit in Sweep.
  session.set_state(SessionState::kConnected);
  session.Send(pr::HandshakeOk{pr::kProtocolVersion, settings_.max_frame_bytes, settings_.idle_timeout_seconds});
}

void GameServer::OnLogin(Session& session, pr::Login& m) {
  if (session.user()) return session.Send(pr::LoginError{pr::ErrorCode::kAlreadyLoggedIn, "already logged in"});
  Zone* zone = FindZone(m.zone);
  if (!zone) return session.Send(pr::LoginError{pr::ErrorCode::kUnknownZone, "no zone named " + m.zone});
  // This object lives only until OnLogin returns, so an extension that answers later must copy
  // what it needs from it.
  LoginRequest request{m.zone, m.user_name, std::move(m.password), std::move(m.params)};
  // Held weakly, so that a pending decision does not keep a lost connection alive.
  std::weak_ptr<Session> weak = session.shared_from_this();
  zone->extension->Authenticate(*this, request, [this, weak, zone_name = m.zone](LoginDecision decision) {
    auto asker = weak.lock();
    if (!asker) return;
    // A decision taken later, on another thread, is carried to the connection's own.
    asker->RunServed([this, s = asker, zone_name, decision = std::move(decision)]() mutable {
      // Things may have changed while the decision was pending. Of two logins sent before either
      // was decided, the first to finish sets the user and the other stops here.
      if (s->closed() || s->state() != SessionState::kConnected || s->user()) return;
      // A late decision runs outside the boundary in OnFrame, so it needs its own.
      if (const auto failure = Guarded([&] { FinishLogin(*s, zone_name, std::move(decision)); })) {
        Log(*s, "zone login failed: " + failure->what);
        s->Send(pr::LoginError{pr::ErrorCode::kServerError, "the server could not complete the login"});
      }
    });
  });
}

void GameServer::FinishLogin(Session& session, const std::string& zone_name, LoginDecision decision) {
  Zone* zone = FindZone(zone_name);
  if (!decision.accepted || !zone) {
    Log(session, "zone login refused in " + LogText(zone_name));
    return session.Send(pr::LoginError{decision.code, decision.message});
  }
  // A guest is named by number, such as guest#7; the decision's name is used for members.
  std::string name = decision.guest ? "guest#" + std::to_string(next_guest_number_++) : decision.user_name;
  auto user = std::make_shared<User>();
  user->id = next_user_id_++;
  user->name = name;
  user->zone = zone;
  user->session = &session;
  user->connection = session.weak_from_this();
  user->guest = decision.guest;
  user->member_id = decision.member_id;
  user->properties = std::move(decision.properties);
  {
    // The user is filled in before this point because other threads can find it once it is in the
    // map. ReplaceHolder must see the old entry before it is overwritten.
    std::lock_guard lock(directory_mutex_);
    ReplaceHolder(*zone, name, *user);
    zone->users[name] = user;
  }
  session.user() = user;
  session.set_state(decision.guest ? SessionState::kGuest : SessionState::kMember);
  Log(session,
      "login zone=" + LogText(zone_name) + " user=" + LogText(name) + (decision.guest ? " (guest)" : " (member)"));
  // Sent before the hook runs, so that whatever the extension sends on login follows LoginOk.
  session.Send(pr::LoginOk{zone_name, pr::UserInfo{user->id, user->name, user->variables}});
  zone->extension->OnUserLoggedIn(*this, *user);
}

// The holder is told on its own thread, and only if it is still that user: its connection may have
// logged out (or in as someone else) meanwhile. Its entry is replaced at once, so its own logout later
// leaves the newcomer's entry alone.
void GameServer::ReplaceHolder(Zone& zone, const std::string& name, const User& newcomer) {
  // The callers hold directory_mutex_, which guards this map.
  auto it = zone.users.find(name);
  // The holder can be the newcomer itself when BindMember is given the name the user already has.
  if (it == zone.users.end() || it->second.get() == &newcomer) return;
  std::shared_ptr<User> holder = it->second;
  auto session = holder->connection.lock();
  if (!session) return;
  session->Post([session, holder] {
    if (session->user() == holder) session->Close(pr::ErrorCode::kReplaced, "logged in on another connection");
  });
}

// Turns a guest into a member without a new login; the user object, its id and its rooms stay. If
// guest#7 becomes member "rook", the guest#7 entry goes, "rook" points to this user, and an
// earlier holder of "rook" is closed on its own thread.
void GameServer::BindMember(User& user, const std::string& member_name, std::int64_t member_id) {
  Zone* zone = user.zone;
  if (!zone || !user.session) return;
  Log(*user.session, "account bound: " + user.name + " is now member " + member_name);
  {
    std::lock_guard lock(directory_mutex_);
    ReplaceHolder(*zone, member_name, user);
    // Looked up by the old name, so this must come before the name changes. The identity check
    // spares an entry that belongs to someone else.
    if (auto it = zone->users.find(user.name); it != zone->users.end() && it->second.get() == &user)
      zone->users.erase(it);
    user.name = member_name;
    zone->users[member_name] = user.shared_from_this();
  }
  user.guest = false;
  user.member_id = member_id;
  user.session->set_state(SessionState::kMember);
}

void GameServer::Logout(Session& session) {
  // Dispatch has made sure there is a user. This copy keeps it alive after the zone's map and the
  // session let go of it.
  auto user = session.user();
  // Copied first, because RemoveUser sets user->zone to null.
  const std::string zone = user->zone ? user->zone->name : "";
  Log(session, "logout user=" + user->name);
  RemoveUser(*user);
  user->session = nullptr;  // work still pending for this user must not reach the connection's next user
  session.user().reset();
  // Back in kConnected, the same connection may log in again without another handshake.
  session.set_state(SessionState::kConnected);
  session.Send(pr::LogoutOk{zone});
}

void GameServer::RemoveUser(User& user) {
  // A null zone marks a user already removed, so a second call does not run the logout hook again.
  if (!user.zone) return;
  user.zone->extension->OnUserLoggingOut(*this, user);
  while (!user.rooms.empty()) RemoveFromRoom(user, *user.rooms.back());
  {
    std::lock_guard lock(directory_mutex_);
    // After a replacement the name leads to the newer login, whose entry must stay.
    if (auto it = user.zone->users.find(user.name); it != user.zone->users.end() && it->second.get() == &user)
      user.zone->users.erase(it);
  }
  user.zone = nullptr;
}

void GameServer::Kick(User& user, pr::ErrorCode code, const std::string& reason) {
  if (user.session) user.session->Close(code, reason);
}

void GameServer::OnSessionLeaving(Session& session) {
  // The same removal as in Logout, but without a reply or a change of state, as the connection is
  // going away.
  if (auto user = session.user()) {
    RemoveUser(*user);
    user->session = nullptr;
    session.user().reset();
  }
}

void GameServer::OnSessionClosed(Session& session, const std::string& reason) {
  Log(session, "closed: " + reason);
  {
    std::lock_guard lock(connections_mutex_);
    // The entry is dropped at zero, so the map holds only addresses with open connections.
    if (auto it = connections_per_address_.find(session.address());
        it != connections_per_address_.end() && --it->second == 0)
      connections_per_address_.erase(it);
  }
  // Lowered last, since Shutdown takes zero as the sign that the shards can be stopped.
  --open_sessions_;
}

std::shared_ptr<asio::steady_timer> GameServer::After(std::chrono::milliseconds delay, std::function<void()> fn) {
  // Called on an io thread, fn later runs on that same thread and may touch its shard's state;
  // called elsewhere, it runs on io_.
  Shard* here = Shard::Current();
  auto timer = std::make_shared<asio::steady_timer>(here ? here->io() : io_, delay);
  // The handler holds the timer, so fn still runs if the caller drops the returned pointer.
  // Cancelling the timer sets ec, and fn is skipped.
  timer->async_wait([timer, fn = std::move(fn)](const asio::error_code& ec) {
    if (ec) return;
    if (const auto failure = Guarded(fn)) LogLine("timer failed: " + failure->what);
  });
  return timer;
}

void GameServer::Shutdown(const std::string& reason, std::function<void()> done) {
  // Only the first call acts; a later one returns at once and its done is not called.
  if (shutting_down_.exchange(true)) return;
  LogLine("shutting down: " + reason);
  asio::error_code ignored;
  acceptor_.close(ignored);
  // One deadline covers both waits: with 5 s of grace, jobs that take 4 s leave about 1 s for the
  // goodbyes.
  const auto deadline = Session::Clock::now() + std::chrono::seconds(settings_.shutdown_grace_seconds);
  // Waits for the worker jobs (and their answers) before the goodbyes, then for the goodbyes to leave.
  // Runs on io_, so the timers of the steps are io_'s too.
  auto step = std::make_shared<std::function<void()>>();
  *step = [this, reason, deadline, done = std::move(done), step, said_goodbye = false]() mutable {
    const bool late = Session::Clock::now() > deadline;
    if (!said_goodbye && (workers_->Outstanding() == 0 || late)) {
      said_goodbye = true;
      CloseAll(reason);
    }
    // If jobs last past the deadline, this block runs in the same pass as the goodbyes above.
    if (said_goodbye && (open_sessions_ == 0 || late)) {
      // Connections still open are dropped with their io thread.
      for (auto& shard : shards_) shard->Stop();
      done();
      *step = nullptr;  // breaks the self-reference
      return;
    }
    // Polling by timer leaves io_ free for other work between the steps.
    After(std::chrono::milliseconds(10), [step] {
      if (*step) (*step)();
    });
  };
  (*step)();
}

void GameServer::CloseAll(const std::string& reason) {
  for (auto& shard : shards_) {
    // Returns before any goodbye is sent, as each shard closes its sessions on its own thread;
    // Shutdown follows the progress through open_sessions_.
    asio::post(shard->io(), [this, &shard = *shard, reason] {
      // Copied, so that closing sessions cannot disturb the walk over the shard's map.
      std::vector<std::shared_ptr<Session>> all;
      for (auto& [id, s] : shard.sessions()) all.push_back(s);
      for (auto& s : all) s->Close(pr::ErrorCode::kShutdown, reason);
    });
  }
}

// Call this before Start, since FindZone reads zones_ without a lock. Adding an existing name
// keeps that zone's users and rooms and swaps its extension.
Zone& GameServer::AddZone(const std::string& name, std::shared_ptr<ZoneExtension> extension) {
  auto& zone = zones_[name];
  if (!zone) zone = std::make_unique<Zone>();
  zone->name = name;
  // A null extension becomes the default one, so callers use zone->extension without a check.
  zone->extension = extension ? std::move(extension) : std::make_shared<ZoneExtension>();
  return *zone;
}

// Returns null for an unknown name. Zones are held by pointer, so a result stays valid when others
// are added.
Zone* GameServer::FindZone(const std::string& name) {
  auto it = zones_.find(name);
  return it == zones_.end() ? nullptr : it->second.get();
}

}  // namespace ludo::server
