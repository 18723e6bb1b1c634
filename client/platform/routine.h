// Routines: C++20 coroutines advanced by the frame loop, started and stopped by owner and name.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ludo {

// A resumable routine. Started lazily by `Routines::Start`; awaiting one Routine from another runs it as a child.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    std::coroutine_handle<> continuation;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting a child routine: it runs at once and the parent continues when it ends.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
  void await_resume() const noexcept {}

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits a number of seconds of frame time (stops while paused).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits a number of seconds of real time.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until a condition holds, checked once per frame (HTTP requests, flags set by handlers).
// The condition must be trivially copyable (capture references or pointers, not owning objects): g++ 12
// mishandles temporaries with destructors inside a co_await operand, so the awaiter itself stays trivial.
struct WaitUntil {
  template <class F>
  requires(std::is_trivially_copyable_v<F> && sizeof(F) <= 32 && std::is_invocable_r_v<bool, const F&>)
      WaitUntil(F condition) {  // NOLINT: implicit, so that co_await WaitUntil{[&] { ... }} reads naturally
    std::memcpy(storage, &condition, sizeof(F));
    call = [](const void* p) { return (*static_cast<const F*>(p))(); };
  }
  bool await_ready() const { return call(storage); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}

  alignas(std::max_align_t) unsigned char storage[32];
  bool (*call)(const void*);
};

using RoutineId = std::uint64_t;

// The scheduler of every running routine. Owners are opaque pointers (a component, or the routine host).
class Routines {
 public:
  // Starts `routine` for `owner`; a non-empty `name` first stops the owner's routine of that name.
  // The routine runs at once up to its first wait. Returns 0 when it already finished.
  static RoutineId Start(const void* owner, std::string name, Routine routine);
  static void Stop(RoutineId id);
  static void Stop(const void* owner, const std::string& name);
  static void StopAll(const void* owner);
  static bool IsRunning(RoutineId id);
  static std::size_t CountOf(const void* owner);
  static std::size_t Count();

  // Resumes every routine whose wait is over (called once per frame by the frame loop).
  static void Tick();
  // Destroys every routine (engine shutdown, test fixtures).
  static void Reset();

  struct Entry;  // one running routine (defined in routine.cpp)

 private:
  friend struct NextFrame;
  friend struct WaitForSeconds;
  friend struct WaitForSecondsRealtime;
  friend struct WaitUntil;
  enum class Wait { None, NextFrame, FrameSeconds, RealSeconds, Until };
  static void Suspend(std::coroutine_handle<> h, Wait kind, double until, const WaitUntil* condition);
  static void Run(Entry& entry);
  static void Destroy(Entry& entry);
};

}  // namespace ludo
