// HttpAdmission: the connections the HTTP listener holds, in all and by source address, within their caps.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ludo::server::app {

class HttpAdmission {
 public:
  // max_total, per_address: 0 = no limit.
  HttpAdmission(std::uint32_t max_total, std::uint32_t per_address) : max_total_(max_total), per_address_(per_address) {}

  // Counts a connection of the address in; false when the listener or the address already holds its share.
  bool Admit(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (max_total_ > 0 && total_ >= max_total_) return false;
    std::uint32_t& open = open_[address];
    if (per_address_ > 0 && open >= per_address_) return false;
    ++open;
    ++total_;
    return true;
  }
  void Leave(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (auto it = open_.find(address); it != open_.end()) {
      --total_;
      if (--it->second == 0) open_.erase(it);
    }
  }

 private:
  const std::uint32_t max_total_, per_address_;
  std::mutex mutex_;
  std::uint32_t total_ = 0;
  std::unordered_map<std::string, std::uint32_t> open_;  // by address; none at zero
};

}  // namespace ludo::server::app
