// The entry fee the online screens let a member choose: 500 to 10,000 in steps of 500.
#pragma once

namespace ludo::entry_fee {

inline constexpr int kMinimum = 500, kMaximum = 10000, kStep = 500;

// One step up; above 9,500 the fee stays.
constexpr int Up(int fee) { return fee > kMaximum - kStep ? fee : fee + kStep; }
// One step down; below 1,000 the fee stays.
constexpr int Down(int fee) { return fee < kMinimum + kStep ? fee : fee - kStep; }
// Whether the stepper can show `fee`.
constexpr bool OnStepper(int fee) { return fee >= kMinimum && fee <= kMaximum && fee % kStep == 0; }

}  // namespace ludo::entry_fee
