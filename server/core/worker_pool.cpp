// Worker threads that take jobs from per-address queues in turn.
#include "server/core/worker_pool.h"

namespace ludo::server {

// Runs queued jobs on a fixed set of threads, at least one even when zero are asked for. Enqueue
// counts a job and wakes a worker; Loop takes one job from the address at the front of turns_ and
// runs it outside the lock. The counts fall only in Finished, on the asker's thread, so a job that
// has run still counts until then. One mutex guards queues, turns and counts.
WorkerPool::WorkerPool(unsigned threads) {
  for (unsigned i = 0; i < std::max(1u, threads); ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

bool WorkerPool::Enqueue(const Owner& owner, Limits limits, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (limits.total > 0 && outstanding_ >= limits.total) return false;
    // With per_address 2, a third job is refused until Finished has run for one of the first two.
    if (auto it = by_address_.find(owner.address);
        limits.per_address > 0 && it != by_address_.end() && it->second >= limits.per_address)
      return false;
    auto& queue = queued_[owner.address];
    // An address is in turns_ exactly once while its queue has jobs; Loop relies on this when it
    // uses find's result unchecked.
    if (queue.empty()) turns_.push_back(owner.address);
    queue.push_back(std::move(job));
    ++by_address_[owner.address];
    ++by_connection_[owner.connection];
    ++outstanding_;
  }
  wake_.notify_one();
  return true;
}

void WorkerPool::Finished(const Owner& owner) {
  std::lock_guard lock(mutex_);
  --outstanding_;
  // Erasing at zero keeps the map from growing with every address seen.
  if (auto it = by_address_.find(owner.address); it != by_address_.end() && --it->second == 0) by_address_.erase(it);
  if (auto it = by_connection_.find(owner.connection); it != by_connection_.end() && --it->second == 0)
    by_connection_.erase(it);
}

std::size_t WorkerPool::Outstanding() const {
  std::lock_guard lock(mutex_);
  return outstanding_;
}

std::size_t WorkerPool::OutstandingFor(std::uint64_t connection) const {
  std::lock_guard lock(mutex_);
  auto it = by_connection_.find(connection);
  return it == by_connection_.end() ? 0 : it->second;
}

std::size_t WorkerPool::OutstandingFrom(const std::string& address) const {
  std::lock_guard lock(mutex_);
  auto it = by_address_.find(address);
  return it == by_address_.end() ? 0 : it->second;
}

void WorkerPool::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !turns_.empty(); });
      // Stopping alone ends no worker: queued jobs run first, and the destructor's join waits for
      // them.
      if (turns_.empty()) return;
      const std::string address = std::move(turns_.front());
      turns_.pop_front();
      auto it = queued_.find(address);
      job = std::move(it->second.front());
      it->second.pop_front();
      // With a1, a2, a3 queued before b1, the order taken is a1, b1, a2, a3.
      if (it->second.empty()) queued_.erase(it);
      else turns_.push_back(address);
    }
    job();
  }
}

}  // namespace ludo::server
