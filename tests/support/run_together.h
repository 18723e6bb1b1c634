// Runs a function on several threads that all start at once, so their calls overlap as much as they can.
#pragma once

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace ludo::testing {

// Calls body(i) on thread i of `threads`; returns when every call has returned.
inline void RunTogether(int threads, const std::function<void(int)>& body) {
  std::atomic<int> ready{0};
  std::vector<std::thread> running;
  for (int i = 0; i < threads; ++i)
    running.emplace_back([&, i] {
      ++ready;
      while (ready.load() < threads) std::this_thread::yield();
      body(i);
    });
  for (auto& t : running) t.join();
}

}  // namespace ludo::testing
