// Rewards: the daily-reward panel: "Collect" while the reward is due, else a countdown to the next one.
#pragma once

#include <string>

#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

class Rewards : public Component {
 public:
  // The reward is due again this many minutes after the last collection.
  static constexpr int kRewardIntervalMinutes = 1440;

  Weak<Text> timeText;         // "Collect" or the countdown
  Weak<Button> rewardsButton;  // the collect button
  // The panel shown most recently.
  static inline Weak<Rewards> instance_;

  // Called with each new member record: `get` is true when the reward can be collected. A countdown
  // already running is stopped first, so one record always leaves one state on the panel.
  static void GetRewards(bool get);
  // The collect button: sends "GetRewards" and keeps the button non-interactive until the next record.
  void OnGetRewards();

  // The countdown's text: `remainingSeconds` as a 24-hour clock time "HH:mm:ss" (whole seconds).
  static std::string CountdownText(double remainingSeconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(bool get);
  Routine Countdown(double remainingSeconds);
  SubscriptionId collectListener_ = 0;
};

}  // namespace ludo
