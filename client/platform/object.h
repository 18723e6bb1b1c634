// Base of nodes and components: a liveness token so that weak references see destruction.
#pragma once

#include <memory>

namespace ludo {

class Object {
 public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  virtual ~Object() { *alive_ = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<bool>& aliveToken() const { return alive_; }

 private:
  std::shared_ptr<bool> alive_;
};

// A reference that turns empty when its object is destroyed ("if the image still exists").
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* object) : object_(object), alive_(object ? object->aliveToken() : nullptr) {}  // NOLINT: implicit by design
  T* get() const { return alive_ && *alive_ ? object_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* object_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace ludo
