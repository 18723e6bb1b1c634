// Shard: one io thread of the game server, with the connections and rooms it serves and its own buffers.
#pragma once

#include <asio.hpp>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ludo::server {

class Session;

// Everything a shard holds is touched only by its own thread; other threads reach it by posting to io().
// Connections are watched in an epoll set of the shard's own (edge-triggered, registered once), whose
// descriptor the io_context waits on: a socket is read only when it has announced data, and a read that
// comes back short proves it drained, so no read is ever made that is known to come back empty.
class Shard {
 public:
  explicit Shard(unsigned index);
  ~Shard();
  Shard(const Shard&) = delete;
  Shard& operator=(const Shard&) = delete;

  void StartThread();
  // Stops the io_context and joins the thread; handlers still queued are dropped.
  void Stop();
  // The shard whose thread is running the caller; null on any other thread.
  static Shard* Current();

  unsigned index() const { return index_; }
  asio::io_context& io() { return io_; }

  // Takes the connection into this shard's care (its map and its epoll set). Its socket's readiness at
  // that moment is reported at once, so nothing that arrived meanwhile is missed.
  void Adopt(const std::shared_ptr<Session>& session);
  // Removes a connection adopted here (it closed or moves to another shard).
  void Release(Session& session);
  const std::unordered_map<std::uint64_t, std::shared_ptr<Session>>& sessions() const { return sessions_; }
  // Rooms served here; read by any thread to place a new room where the fewest are.
  std::atomic<int>& room_count() { return room_count_; }

  // The buffer every connection of this shard reads into.
  std::vector<std::uint8_t>& read_buffer() { return read_buffer_; }
  // Everything sent while handling this turn's input leaves in one write per connection.
  void ScheduleFlush(std::shared_ptr<Session> session);

 private:
  void WaitForEvents();
  void HandleEvents();
  void FlushDirty();

  unsigned index_;
  asio::io_context io_{1};
  asio::executor_work_guard<asio::io_context::executor_type> keep_running_;
  int epoll_fd_ = -1;
  asio::posix::stream_descriptor epoll_watch_;
  std::thread thread_;
  std::unordered_map<std::uint64_t, std::shared_ptr<Session>> sessions_;
  std::vector<std::uint8_t> read_buffer_;
  std::vector<std::shared_ptr<Session>> dirty_;
  bool flush_posted_ = false;
  std::atomic<int> room_count_{0};
};

}  // namespace ludo::server
