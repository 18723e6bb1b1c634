// GameClient: the client's one connection to ludo-server; sends requests and queues notifications for ProcessEvents.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "client/gameclient/game_client_types.h"
#include "protocol/frame.h"

namespace ludo::gameclient {

// Threading: everything runs on the thread that calls ProcessEvents (the frame loop). The socket is
// non-blocking and driven by an asio io_context that ProcessEvents polls (io_context::poll never
// waits); requests are written at once when the socket takes them. The asio side lives in
// game_client.cpp (`Transport`), so that the screens that include this header do not compile asio.
// Notifications are queued as they arrive and handed to the listeners only inside ProcessEvents, in
// arrival order. The client's view of users and rooms is updated when a notification is delivered, so a
// listener always sees the state that matches the notification it is handling.
// A listener must not destroy the GameClient that is calling it (ProcessEvents goes on using it
// after the listener returns): keep a discarded client alive until the next frame.
class GameClient {
 public:
  using Handler = std::function<void(const Event&)>;
  using ListenerId = std::uint64_t;

  explicit GameClient(std::uint32_t max_frame_bytes = protocol::kDefaultMaxFrameBytes);
  ~GameClient();
  GameClient(const GameClient&) = delete;
  GameClient& operator=(const GameClient&) = delete;

  // Starts connecting (TCP, then the version handshake); the outcome arrives as a kConnection event.
  // Ignored while connecting or connected. Each attempt is a new connection (see connection()).
  void Connect(const std::string& host, std::uint16_t port);
  // Closes the connection; a kConnectionLost event with reason "manual" follows. No-op when not connected.
  void Disconnect();
  // Gives up the attempt or the connection with `reason`: a failed kConnection while connecting (a
  // time-out), kConnectionLost once connected. No-op when not connected.
  void Abort(const std::string& reason);

  // Requests. Each returns false, and sends nothing, when there is no connection.
  bool Login(const std::string& user_name, const std::string& password, const std::string& zone,
             const protocol::ParamObject& params = {});
  bool Logout();
  bool JoinRoom(const std::string& name, const std::string& password = "",
                std::int32_t room_to_leave = protocol::kNoRoom, bool spectator = false);
  bool LeaveRoom(std::int32_t room_id);
  bool SendExtensionRequest(const std::string& command, const protocol::ParamObject& params,
                            std::int32_t room_id = protocol::kNoRoom);
  bool SendPublicMessage(const std::string& text, const protocol::ParamObject& params = {},
                         std::int32_t room_id = protocol::kNoRoom);
  bool SetUserVariables(const std::vector<protocol::UserVariable>& variables);
  bool SpectatorToPlayer(std::int32_t room_id = protocol::kNoRoom);
  bool SendKeepAlive();

  // Runs pending socket work without waiting, then delivers every queued notification.
  void ProcessEvents();

  ListenerId AddEventListener(EventKind kind, Handler handler);
  void RemoveEventListener(ListenerId id);
  void RemoveAllEventListeners();

  bool IsConnected() const { return state_ == State::kConnected; }
  bool IsConnecting() const { return state_ == State::kConnecting || state_ == State::kHandshaking; }
  // Connected over TCP and waiting for the server's answer to the version handshake.
  bool IsHandshaking() const { return state_ == State::kHandshaking; }
  // The number of the latest connection attempt (0 before the first); every event carries the number of
  // the connection it belongs to, so a listener can tell notifications of an older connection apart.
  std::uint64_t connection() const { return connection_; }
  std::shared_ptr<User> MySelf() const { return my_self_; }
  std::vector<std::shared_ptr<User>> Users() const;
  const std::vector<std::shared_ptr<Room>>& JoinedRooms() const { return joined_rooms_; }
  std::shared_ptr<Room> LastJoinedRoom() const { return last_joined_room_; }
  std::shared_ptr<Room> GetRoomById(std::int32_t id) const;
  std::shared_ptr<Room> GetRoomByName(std::string_view name) const;
  std::shared_ptr<User> GetUserById(std::int32_t id) const;
  const std::string& CurrentZone() const { return zone_; }

 private:
  enum class State { kDisconnected, kConnecting, kHandshaking, kConnected };
  struct QueuedMessage {
    std::uint64_t connection;
    protocol::Message message;
  };
  using Queued = std::variant<QueuedMessage, Event>;

  struct Transport;

  template <typename M>
  bool Send(const M& message);
  void Queue(Event event);
  void StartConnect();  // to transport_->endpoint
  void OnConnected();
  void StartWrite();
  void StartRead();
  void OnBytes(std::size_t n);
  void OnMessage(protocol::Message&& message);
  void CloseSocket();
  // Drops the connection: a failed kConnection while still connecting, else kConnectionLost.
  void Fail(const std::string& reason);
  void Deliver(QueuedMessage& queued);
  void Deliver(const Event& event);
  void ForgetSession();
  std::shared_ptr<User> AddUser(const protocol::UserInfo& info);
  void PruneUsers();

  std::unique_ptr<Transport> transport_;  // io_context, socket, resolver and the byte buffers
  State state_ = State::kDisconnected;
  std::uint64_t generation_ = 0;  // completions of an older socket are ignored
  std::uint64_t connection_ = 0;  // the connection attempt that events are queued for
  std::uint32_t max_frame_bytes_;
  protocol::FrameBuffer in_;
  // The Disconnect frame the server sent before closing, reported when the socket closes.
  std::optional<protocol::Disconnect> server_goodbye_;

  std::deque<Queued> queue_;
  struct Listener {
    ListenerId id;
    EventKind kind;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Listener> listeners_;
  ListenerId next_listener_ = 1;

  std::string zone_;
  std::shared_ptr<User> my_self_;
  std::vector<std::shared_ptr<User>> users_;
  std::vector<std::shared_ptr<Room>> joined_rooms_;
  std::shared_ptr<Room> last_joined_room_;
};

}  // namespace ludo::gameclient
