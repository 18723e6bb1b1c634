// HttpWorkers: the threads that run the HTTP handlers that wait, so that no io thread ever does.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ludo::server::app {

class HttpWorkers {
 public:
  explicit HttpWorkers(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
  }
  // Jobs still queued are dropped; those running finish first.
  ~HttpWorkers() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      queued_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  HttpWorkers(const HttpWorkers&) = delete;
  HttpWorkers& operator=(const HttpWorkers&) = delete;

  // False, queuing nothing, when `max_queued` jobs already wait: a burst is refused rather than grown.
  bool Post(std::function<void()> job, std::size_t max_queued) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_ || queued_.size() >= max_queued) return false;
      queued_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
  }

 private:
  void Loop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        job = std::move(queued_.front());
        queued_.pop_front();
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queued_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace ludo::server::app
