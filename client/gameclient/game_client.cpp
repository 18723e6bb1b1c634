// GameClient: connection, framing, request encoding, notification queue and listener dispatch.
#include "client/gameclient/game_client.h"

#include <algorithm>
#include <array>
#include <asio.hpp>

#include "protocol/message_codec.h"

namespace ludo::gameclient {

namespace pr = protocol;
using asio::ip::tcp;

// Runs the connection to the game server without making the caller wait. Socket callbacks run only
// inside Poll, which ProcessEvents and Disconnect call, so ProcessEvents must be called regularly
// for anything to move. Connect leads through resolving, connecting and the handshake; from then
// on decoded messages and connection events share one queue, which ProcessEvents hands to the
// listeners in order. Each socket callback remembers generation_ and does nothing if it has
// changed, so leftovers of a closed attempt cannot disturb the next.
struct GameClient::Transport {
  // Declared first so that it is destroyed last: the socket and the resolver both refer to it.
  asio::io_context io;
  tcp::socket socket{io};
  tcp::resolver resolver{io};
  tcp::endpoint endpoint;  // where the attempt under way connects
  std::array<std::uint8_t, 16 * 1024> read_buffer{};
  // New frames collect in out while writing is being sent, because a buffer handed to asio must
  // not change or move until the write completes.
  pr::Bytes out, writing;
  bool write_in_flight = false;

  // Runs the socket work that is ready, never waiting.
  void Poll() {
    // An io_context that runs out of work stops, and poll on a stopped one returns without running
    // any handler.
    if (io.stopped()) io.restart();
    io.poll();
  }
};

namespace {
Event MakeEvent(EventKind kind, std::string text, bool success = false) {
  Event e;
  e.kind = kind;
  e.text = std::move(text);
  e.success = success;
  return e;
}
}  // namespace

GameClient::GameClient(std::uint32_t max_frame_bytes)
    : transport_(std::make_unique<Transport>()), max_frame_bytes_(max_frame_bytes), in_(max_frame_bytes) {}

// No event is queued here. Handlers still pending are discarded with the io_context, uncalled, so
// none reaches the destroyed client.
GameClient::~GameClient() { CloseSocket(); }

void GameClient::Connect(const std::string& host, std::uint16_t port) {
  if (state_ != State::kDisconnected) return;  // the running attempt or connection reports for itself
  ++generation_;
  // Unlike generation_, this does not change when a connection ends, so items still queued keep
  // the number of the connection they came from.
  ++connection_;
  state_ = State::kConnecting;
  server_goodbye_.reset();
  asio::error_code ec;
  const auto address = asio::ip::make_address(host, ec);
  if (!ec) {
    // A numeric address needs no look-up and skips the resolver.
    transport_->endpoint = tcp::endpoint(address, port);
    StartConnect();
    return;
  }
  transport_->resolver.async_resolve(
      host, std::to_string(port),
      [this, gen = generation_](const asio::error_code& error, tcp::resolver::results_type results) {
        if (gen != generation_) return;
        if (error || results.empty()) return Fail(error ? error.message() : "host not found");
        // Only the first address found is tried; if it refuses, the whole attempt fails.
        transport_->endpoint = *results.begin();
        StartConnect();
      });
}

void GameClient::StartConnect() {
  transport_->socket.async_connect(transport_->endpoint, [this, gen = generation_](const asio::error_code& error) {
    if (gen != generation_) return;
    if (error) return Fail(error.message());
    OnConnected();
  });
}

void GameClient::OnConnected() {
  asio::error_code ignored;
  transport_->socket.set_option(tcp::no_delay(true), ignored);
  state_ = State::kHandshaking;
  // Half a frame left from the previous connection would shift every frame boundary of this one.
  in_ = pr::FrameBuffer(max_frame_bytes_);
  // The state must already be kHandshaking, or Send would refuse the handshake.
  Send(pr::Handshake{});
  StartRead();
}

void GameClient::Disconnect() {
  if (state_ == State::kDisconnected) return;
  // Requests accepted before the close leave first, as far as the socket takes them without waiting
  // (a Logout sent just before Disconnect must not be dropped with the queue).
  transport_->Poll();
  if (state_ == State::kDisconnected) return;  // the connection was found gone and reported as lost
  const bool was_connecting = state_ != State::kConnected;
  CloseSocket();
  ++generation_;
  state_ = State::kDisconnected;
  // A close before the handshake was answered counts as a failed connection, a later one as a lost
  // connection.
  Queue(was_connecting ? MakeEvent(EventKind::kConnection, "manual") : MakeEvent(EventKind::kConnectionLost, "manual"));
}

void GameClient::Abort(const std::string& reason) {
  if (state_ == State::kDisconnected) return;
  Fail(reason);
}

void GameClient::CloseSocket() {
  asio::error_code ignored;
  transport_->resolver.cancel();
  transport_->socket.shutdown(tcp::socket::shutdown_both, ignored);
  transport_->socket.close(ignored);
  transport_->out.clear();
  transport_->writing.clear();
  // The callback of the cancelled write returns at its generation check without clearing this
  // flag. Left set, it would keep the next connection from ever starting a write.
  transport_->write_in_flight = false;
}

void GameClient::Fail(const std::string& reason) {
  // Read before the state is overwritten below, since it decides which kind of event is reported.
  const bool was_connected = state_ == State::kConnected;
  CloseSocket();
  ++generation_;
  state_ = State::kDisconnected;
  // If the server said goodbye before closing, its reason replaces the plain socket error, and its
  // code is added below.
  Event e = MakeEvent(was_connected ? EventKind::kConnectionLost : EventKind::kConnection,
                      server_goodbye_ ? server_goodbye_->reason : reason);
  if (server_goodbye_) e.code = server_goodbye_->code;
  Queue(std::move(e));
}

void GameClient::Queue(Event event) {
  event.connection = connection_;
  queue_.emplace_back(std::move(event));
}

template <typename M>
bool GameClient::Send(const M& message) {
  // Before the handshake is answered only the handshake itself may leave. Any other request
  // returns false and is not kept for later.
  if (state_ != State::kConnected && !(state_ == State::kHandshaking && M::kType == pr::MessageType::kHandshake))
    return false;
  pr::AppendFrame(transport_->out, message);
  if (!transport_->write_in_flight) StartWrite();
  // True means the frame was accepted for sending, not that the server received it.
  return true;
}

void GameClient::StartWrite() {
  Transport& t = *transport_;
  t.writing.swap(t.out);
  t.out.clear();
  t.write_in_flight = true;
  asio::async_write(t.socket, asio::buffer(t.writing),
                    [this, gen = generation_](const asio::error_code& error, std::size_t) {
                      if (gen != generation_) return;
                      transport_->write_in_flight = false;
                      transport_->writing.clear();
                      if (error) return Fail(error.message());
                      // Frames added during the write leave together in the next one: three
                      // requests sent meanwhile make a single write.
                      if (!transport_->out.empty()) StartWrite();
                    });
}

void GameClient::StartRead() {
  transport_->socket.async_read_some(
      asio::buffer(transport_->read_buffer), [this, gen = generation_](const asio::error_code& error, std::size_t n) {
        if (gen != generation_) return;
        if (error) return Fail(error == asio::error::eof ? "Connection closed by the server" : error.message());
        OnBytes(n);
        // OnBytes may have failed and closed the socket, in which case no further read may start.
        if (gen == generation_) StartRead();
      });
}

void GameClient::OnBytes(std::size_t n) {
  in_.Append(transport_->read_buffer.data(), n);
  const auto gen = generation_;
  std::span<const std::uint8_t> payload;
  for (;;) {
    // A read can hold several frames or part of one. Two and a half frames give two messages now,
    // and the half waits in in_ for the next read.
    const auto status = in_.Next(payload);
    if (status == pr::FrameStatus::kNeedMore) return;
    if (status == pr::FrameStatus::kTooLarge) return Fail("protocol error: frame too large");
    pr::Message message;
    std::string error;
    if (!pr::DecodeMessage(payload, message, &error)) return Fail("protocol error: " + error);
    OnMessage(std::move(message));
    // A message can end the connection, as a wrong handshake answer does, and the frames behind it
    // must then be dropped.
    if (gen != generation_) return;
  }
}

void GameClient::OnMessage(pr::Message&& message) {
  // Checked before the handshake state, so a server that refuses the handshake has its reason
  // reported instead of a protocol error.
  if (auto* disconnect = std::get_if<pr::Disconnect>(&message)) {
    server_goodbye_ = std::move(*disconnect);  // reported when the server closes the socket
    return;
  }
  if (state_ == State::kHandshaking) {
    if (!std::holds_alternative<pr::HandshakeOk>(message)) return Fail("protocol error: no handshake answer");
    state_ = State::kConnected;
    Queue(MakeEvent(EventKind::kConnection, "", true));
    return;
  }
  if (std::holds_alternative<pr::KeepAlive>(message)) return;
  queue_.emplace_back(QueuedMessage{connection_, std::move(message)});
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
  // The request carries the user's own id, which is unknown until my_self_ is set.
  if (!my_self_) return false;
  return Send(pr::SetUserVariables{my_self_->id, variables});
}
bool GameClient::SpectatorToPlayer(std::int32_t room_id) { return Send(pr::SpectatorToPlayer{room_id}); }
bool GameClient::SendKeepAlive() { return Send(pr::KeepAlive{}); }

void GameClient::ProcessEvents() {
  transport_->Poll();
  // Only what was queued before this call is delivered now; what listeners cause waits for the next frame.
  for (std::size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
    // Taken off the queue before delivery, so a listener may queue more or call ProcessEvents
    // again without this item moving or being delivered twice.
    Queued item = std::move(queue_.front());
    queue_.pop_front();
    std::visit([this](auto& v) { Deliver(v); }, item);
  }
}

GameClient::ListenerId GameClient::AddEventListener(EventKind kind, Handler handler) {
  // The shared pointer lets Deliver's snapshot keep a handler alive while it runs, even if it
  // removes itself.
  listeners_.push_back(Listener{next_listener_, kind, std::make_shared<Handler>(std::move(handler))});
  return next_listener_++;
}

void GameClient::RemoveEventListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void GameClient::RemoveAllEventListeners() { listeners_.clear(); }

void GameClient::Deliver(const Event& event) {
  // The session is dropped at delivery, not when the socket fails, so messages queued before the
  // loss still reach their listeners first.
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
    // A listener added with an empty handler is passed over, as calling it would throw.
    if (still_there && *handler) (*handler)(event);
  }
}

}  // namespace ludo::gameclient
