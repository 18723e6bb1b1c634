// Worker threads that take jobs from one locked queue.
#include "server/core/worker_pool.h"

namespace ludo::server {

WorkerPool::WorkerPool(asio::io_context& io, unsigned threads) : io_(io) {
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

void WorkerPool::Enqueue(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    ++outstanding_;
  }
  wake_.notify_one();
}

void WorkerPool::Finished() {
  std::lock_guard lock(mutex_);
  --outstanding_;
}

std::size_t WorkerPool::Outstanding() const {
  std::lock_guard lock(mutex_);
  return outstanding_;
}

void WorkerPool::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace ludo::server
