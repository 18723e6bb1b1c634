// Delayed: runs a piece of code once, a number of seconds of frame time from now, on the routine host.
#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client/common/common_mono.h"
#include "client/platform/routine.h"

namespace ludo {

class Delayed {
 public:
  // The handle of one deferred call with its parameters (none to three, each of its own type). Copies of a
  // handle refer to the same call; the caller may keep or drop it, the waiting routine keeps the call alive.
  template <class... P>
  class Action {
    static_assert(sizeof...(P) <= 3, "a deferred call takes at most three parameters");

   public:
    using Callback = std::function<void(P...)>;

    // Stores the values and starts at once (Invoke): creating a handle is the same as calling Function.
    Action(Callback function, P... params, float delay)
        : state_(std::make_shared<State>(std::move(function), std::tuple<P...>(std::move(params)...), delay)) {
      Invoke();
    }

    // Starts the wait on the routine host and keeps it in cr. With a delay of 0 or less the function runs
    // before Invoke returns. A wait already pending for this handle is replaced, so a handle runs at most once.
    void Invoke() {
      CancelAction();
      if (state_->delay <= 0) {
        Call(*state_);
        return;
      }
      state_->cr = CommonMono::Run(Wait(state_));
    }

    // Stops the pending wait so that the function never runs; nothing when it already ran or was cancelled.
    void CancelAction() {
      if (state_->cr != 0) Routines::Stop(state_->cr);
      state_->cr = 0;
    }

    // The running wait, 0 when none (ran, cancelled or dropped with its scene).
    RoutineId cr() const { return state_->cr; }
    const Callback& function() const { return state_->function; }
    const std::tuple<P...>& params() const { return state_->params; }
    float delay() const { return state_->delay; }

   private:
    struct State {
      State(Callback f, std::tuple<P...> p, float d) : function(std::move(f)), params(std::move(p)), delay(d) {}
      RoutineId cr = 0;
      Callback function;
      std::tuple<P...> params;
      float delay;
    };

    static void Call(State& state) {
      if (state.function) std::apply(state.function, state.params);
    }

    static Routine Wait(std::shared_ptr<State> state) {
      RoutineSlotReset clearCr(state->cr);
      co_await WaitForSeconds{state->delay};
      state->cr = 0;  // no longer pending while the function runs, so it may schedule itself again
      Call(*state);
    }

    std::shared_ptr<State> state_;
  };

  // Schedules `function` (called with the given values, captured now) after `delay` seconds of frame time.
  template <class F>
  static Action<> Function(F function, float delay) {
    return Action<>(std::move(function), delay);
  }
  template <class F, class P1>
  static Action<std::decay_t<P1>> Function(F function, P1&& param, float delay) {
    return Action<std::decay_t<P1>>(std::move(function), std::forward<P1>(param), delay);
  }
  template <class F, class P1, class P2>
  static Action<std::decay_t<P1>, std::decay_t<P2>> Function(F function, P1&& param1, P2&& param2, float delay) {
    return Action<std::decay_t<P1>, std::decay_t<P2>>(std::move(function), std::forward<P1>(param1),
                                                      std::forward<P2>(param2), delay);
  }
  template <class F, class P1, class P2, class P3>
  static Action<std::decay_t<P1>, std::decay_t<P2>, std::decay_t<P3>> Function(F function, P1&& param1, P2&& param2,
                                                                               P3&& param3, float delay) {
    return Action<std::decay_t<P1>, std::decay_t<P2>, std::decay_t<P3>>(
        std::move(function), std::forward<P1>(param1), std::forward<P2>(param2), std::forward<P3>(param3), delay);
  }
};

}  // namespace ludo
