// Shard: the io thread, its epoll set of connections, the shared read buffer and the batched flush.
#include "server/core/shard.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <system_error>

#include "server/core/session.h"

namespace ludo::server {

namespace {
thread_local Shard* current_shard = nullptr;

int NewEpoll() {
  const int fd = ::epoll_create1(EPOLL_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "epoll_create1");
  return fd;
}
}  // namespace

Shard::Shard(unsigned index)
    : index_(index),
      keep_running_(asio::make_work_guard(io_)),
      epoll_fd_(NewEpoll()),
      epoll_watch_(io_, epoll_fd_),
      read_buffer_(64 * 1024) {}

Shard::~Shard() {
  Stop();
  sessions_.clear();
  dirty_.clear();
}

Shard* Shard::Current() { return current_shard; }

void Shard::StartThread() {
  WaitForEvents();
  thread_ = std::thread([this] {
    current_shard = this;
    io_.run();
    current_shard = nullptr;
  });
}

void Shard::Stop() {
  io_.stop();
  if (thread_.joinable()) thread_.join();
}

void Shard::Adopt(const std::shared_ptr<Session>& session) {
  sessions_[session->id()] = session;
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
  ev.data.u64 = session->id();
  if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, session->fd(), &ev) != 0)
    session->Abort(std::string("cannot watch the connection: ") + std::strerror(errno));
}

void Shard::Release(Session& session) {
  epoll_event ignored{};
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, session.fd(), &ignored);
  sessions_.erase(session.id());
}

void Shard::WaitForEvents() {
  epoll_watch_.async_wait(asio::posix::descriptor_base::wait_read, [this](const asio::error_code& ec) {
    if (ec) return;
    HandleEvents();
    WaitForEvents();
  });
}

void Shard::HandleEvents() {
  std::array<epoll_event, 256> events;
  const int n = ::epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()), 0);
  for (int i = 0; i < n; ++i) {
    // Looked up by id: a connection closed or moved away by an earlier event of this batch is skipped.
    auto it = sessions_.find(events[i].data.u64);
    if (it == sessions_.end()) continue;
    std::shared_ptr<Session> session = it->second;
    session->OnReady(events[i].events);
  }
  // Events left over (more than one batch) keep the descriptor readable; waiting again re-arms it.
}

void Shard::ScheduleFlush(std::shared_ptr<Session> session) {
  dirty_.push_back(std::move(session));
  if (flush_posted_) return;
  flush_posted_ = true;
  asio::post(io_, [this] { FlushDirty(); });
}

void Shard::FlushDirty() {
  flush_posted_ = false;
  std::vector<std::shared_ptr<Session>> batch;
  batch.swap(dirty_);
  // A connection that moved to another shard since it was listed is flushed there.
  for (auto& s : batch)
    if (s->ServedBy(this)) s->Flush();
  batch.clear();
  if (dirty_.empty()) dirty_.swap(batch);  // keeps the capacity for the next turn
}

}  // namespace ludo::server
