// Event<Args...>: subscribe/unsubscribe handles; dispatch runs over a snapshot of the subscribers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ludo {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler; the returned id removes it again.
  SubscriptionId Subscribe(Handler handler) {
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    SubscriptionId id = ++lastId_;
    next->emplace_back(id, std::move(handler));
    list_ = std::move(next);
    return id;
  }

  void Unsubscribe(SubscriptionId id) {
    if (!list_) return;
    auto next = std::make_shared<List>(*list_);
    std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
    list_ = next->empty() ? nullptr : std::move(next);
  }

  // Calls every handler subscribed when dispatch began; changes made by a handler apply from the next dispatch.
  void Invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = list_;
    if (!snapshot) return;
    for (const auto& entry : *snapshot)
      if (entry.second) entry.second(args...);
  }

  std::size_t size() const { return list_ ? list_->size() : 0; }
  void Clear() { list_.reset(); }

 private:
  using List = std::vector<std::pair<SubscriptionId, Handler>>;
  std::shared_ptr<const List> list_;
  SubscriptionId lastId_ = 0;
};

}  // namespace ludo
