// A small pool of threads for slow pure work (password hashing); results are posted back to the io thread.
#pragma once

#include <asio.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ludo::server {

class WorkerPool {
 public:
  WorkerPool(asio::io_context& io, unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs work on a worker thread, then done(result) on the io thread. Work must not touch game state.
  template <typename Work, typename Done>
  void Run(Work work, Done done) {
    Enqueue([this, work = std::move(work), done = std::move(done)]() mutable {
      auto result = work();
      asio::post(io_, [this, done = std::move(done), result = std::move(result)]() mutable {
        done(std::move(result));
        Finished();
      });
    });
  }
  // Jobs queued or running, or whose result has not yet been handed to the io thread.
  std::size_t Outstanding() const;

 private:
  void Enqueue(std::function<void()> job);
  void Finished();
  void Loop();

  asio::io_context& io_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::size_t outstanding_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace ludo::server
