// WaitingScreen: applying the count and the panel's visibility at the moment they are set.
#include "client/match/waiting_screen.h"

#include <string>

#include "client/platform/node.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {
const bool g_registered = StaticState::Register([] { WaitingScreen::ResetClassState(); });
}

void WaitingScreen::counter(int value) {
  counter_ = value;
  if (auto* screen = instance(); screen && screen->counterText) screen->counterText->text(std::to_string(value));
}

void WaitingScreen::showWaitScreen(bool value) {
  showWaitScreen_ = value;
  if (auto* screen = instance(); screen && screen->waitScreen) screen->waitScreen->SetActive(value);
}

void WaitingScreen::ResetClassState() {
  instance_ = {};
  counter_ = 0;
  showWaitScreen_ = false;
}

}  // namespace ludo
