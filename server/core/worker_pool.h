// A small pool of threads for slow pure work (password hashing), shared fairly between source addresses;
// results go back to the thread serving the asking connection.
#pragma once

#include <asio.hpp>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/core/pending_request.h"

namespace ludo::server {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Jobs that may be outstanding when a new one is queued, from its source address and in all (0 = any).
  struct Limits {
    std::size_t per_address = 0;
    std::size_t total = 0;
  };

  // Runs work on a worker thread, then step(request, result) for the asker on its thread, guarded as
  // PendingRequest::Continue is (dropped when the asker is gone; an exception of work or step answers the
  // command as failed). Work must not touch game state. Returns false, queuing nothing, when the job
  // would pass the limits: checked and counted in one step, since io threads queue jobs at once.
  template <typename Work, typename Step>
  bool Run(const PendingRequest& request, Work work, Step step, Limits limits = {}) {
    const Owner owner{request.asker().address(), request.asker().session_id()};
    return Enqueue(owner, limits, [this, owner, request, work = std::move(work), step = std::move(step)]() mutable {
      std::optional<decltype(work())> result;
      std::exception_ptr error;
      try {
        result.emplace(work());
      } catch (...) {
        error = std::current_exception();
      }
      request.asker().Run([this, owner, request, step = std::move(step), result = std::move(result), error]() mutable {
        Finished(owner);
        // The step owns what it uses: a busy store may run it again later.
        request.Continue([step = std::move(step), result = std::move(result), error](Request& r) mutable {
          if (error) std::rethrow_exception(error);
          step(r, *result);
        });
      });
    });
  }
  // Jobs queued or running, or whose result has not yet been handed back.
  std::size_t Outstanding() const;
  // The same, of one connection and of one source address.
  std::size_t OutstandingFor(std::uint64_t connection) const;
  std::size_t OutstandingFrom(const std::string& address) const;

 private:
  struct Owner {
    std::string address;
    std::uint64_t connection = 0;
  };
  bool Enqueue(const Owner& owner, Limits limits, std::function<void()> job);
  void Finished(const Owner& owner);
  void Loop();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // Queued jobs by source address; workers take them an address at a time, in turn, so a busy address
  // gets no more of the workers than any other address that is waiting.
  std::unordered_map<std::string, std::deque<std::function<void()>>> queued_;
  std::deque<std::string> turns_;  // addresses with queued jobs, next first
  std::unordered_map<std::string, std::size_t> by_address_;
  std::unordered_map<std::uint64_t, std::size_t> by_connection_;
  std::size_t outstanding_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace ludo::server
