// The sliding notice: a clone per message with its own slide and its own 3-second timer.
#include "client/lobby/message_manager.h"

#include "client/common/delayed.h"
#include "client/platform/log.h"
#include "client/platform/node.h"
#include "client/platform/static_state.h"
#include "client/platform/text.h"

namespace ludo {
namespace {
// Shows short notices on whichever manager was enabled last. Show passes the text to that manager,
// or only logs it when there is none; ShowMessage then builds a notice, fills in its text, starts
// its slide and schedules its hiding.
const bool g_registered = StaticState::Register([] { MessageManager::ResetClassState(); });
}

void MessageManager::ResetClassState() {
  (void)g_registered;
  instance_ = {};
}

void MessageManager::Show(const std::string& text) {
  if (MessageManager* manager = instance()) return manager->ShowMessage(text);
  Log("notice (no notice on screen): " + text);
}

void MessageManager::OnEnable() { instance_ = Weak<MessageManager>(this); }

void MessageManager::ShowMessage(const std::string& text) {
  if (!messageObject || parent == nullptr) {
    Log("notice (the notice manager has no template): " + text);
    return;
  }
  Node* notice = messageObject(parent);
  if (Node* first = notice->child(0))
    if (auto* label = first->GetComponentInChildren<Text>()) label->text(text);
  notice->SetActive(true);
  // There is one slide slot, so a second message replaces the first one's slide object, while each
  // notice keeps its own hide timer.
  posAnim.emplace(notice, Vec3{0, 0, 0}, Vec3{0, kSlideDistance, 0}, kSlideSeconds, true);
  Delayed::Function(
      [shown = Weak<Node>(notice)] {
        // The weak handle covers a notice destroyed before its 3 seconds are up.
        if (Node* n = shown.get()) n->SetActive(false);
      },
      kShownSeconds);
}

}  // namespace ludo
