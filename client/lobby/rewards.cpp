// The daily-reward panel: the collect state, the countdown on frame time and the collect request.
#include "client/lobby/rewards.h"

#include <cmath>
#include <cstdio>

#include "client/core/user_data.h"
#include "client/net/sfs.h"
#include "client/platform/static_state.h"
#include "client/platform/time.h"
#include "protocol/lobby_names.h"

namespace ludo {

namespace names = protocol::lobby;

namespace {
// Switches the daily-reward panel between a collect button and a running countdown. GetRewards
// reaches the panel enabled last and does nothing without one; Show then picks the state, and
// Countdown redraws the time once per frame. A press on the button sends the request and leaves it
// disabled until Show enables it again.
const bool g_registered = StaticState::Register([] { Rewards::instance_ = {}; });
constexpr const char* kCountdownRoutine = "countdown";
}  // namespace

std::string Rewards::CountdownText(double remainingSeconds) {
  // Fractions are dropped and negative time counts as zero: 3725.9 gives 3725, shown as 01:02:05.
  const long total = remainingSeconds > 0 ? static_cast<long>(std::floor(remainingSeconds)) : 0;
  char text[16];
  // Hours wrap at 24, so exactly 86400 seconds would read 00:00:00.
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", (total / 3600) % 24, (total / 60) % 60, total % 60);
  return text;
}

void Rewards::OnEnable() {
  (void)g_registered;
  instance_ = this;
  if (Button* button = rewardsButton.get()) collectListener_ = button->AddListener([this] { OnGetRewards(); });
}

void Rewards::OnDisable() {
  if (Button* button = rewardsButton.get()) button->RemoveListener(collectListener_);
  collectListener_ = 0;
}

void Rewards::GetRewards(bool get) {
  if (Rewards* panel = instance_.get()) panel->Show(get);
}

void Rewards::Show(bool get) {
  StopRoutine(kCountdownRoutine);
  if (Button* button = rewardsButton.get()) button->interactable(get);
  if (get) {
    if (Text* text = timeText.get()) text->text("Collect");
    return;
  }
  // Without a member record the full day is counted. With bonusDiff at 90, 86400 - 5400 leaves
  // 81000 seconds, about 22:30:00.
  const int minutes = UserData::userdetail ? UserData::userdetail->bonusDiff : 0;
  StartRoutine(kCountdownRoutine, Countdown(24 * 3600.0 - minutes * 60.0));
}

Routine Rewards::Countdown(double remainingSeconds) {
  for (;;) {
    remainingSeconds -= Time::deltaTime();
    if (Text* text = timeText.get()) text->text(CountdownText(remainingSeconds));
    if (remainingSeconds <= 0) co_return;  // 00:00:00 stays; the button waits for the next record
    co_await NextFrame{};
  }
}

void Rewards::OnGetRewards() {
  // Disabled before sending, so a second press cannot send a second request.
  if (Button* button = rewardsButton.get()) button->interactable(false);
  SFS::SendExtensionRequest(names::kGetRewards, protocol::ParamObject{});
}

}  // namespace ludo
