// The warning dialog: filled and shown by Show, hidden by its close control.
#include "client/lobby/show_error_message.h"

#include "client/platform/log.h"
#include "client/platform/node.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {
// The lambda only forwards to ResetClassState, which in turn reads this flag so that the variable
// counts as used.
const bool g_registered = StaticState::Register([] { ShowErrorMessage::ResetClassState(); });
}

void ShowErrorMessage::ResetClassState() {
  (void)g_registered;
  instance_ = {};
}

void ShowErrorMessage::Show(const std::string& header, const std::string& message) {
  ShowErrorMessage* dialog = instance();
  if (dialog == nullptr || dialog->obj == nullptr) {
    Log("warning (no dialog on screen): " + header + ": " + message);
    return;
  }
  // Both texts are set before the dialog is activated, so it does not appear with the previous
  // warning's words.
  if (dialog->headerText) dialog->headerText->text(header);
  if (dialog->messageText) dialog->messageText->text(message);
  dialog->obj->SetActive(true);
}

void ShowErrorMessage::Close() {
  if (obj) obj->SetActive(false);
}

void ShowErrorMessage::OnEnable() {
  // The dialog enabled last becomes the one Show fills. OnDisable leaves instance_ set, so a
  // disabled dialog can still be found and activated again.
  instance_ = Weak<ShowErrorMessage>(this);
  if (closeButton) closeBinding_ = closeButton->AddListener([this] { Close(); });
}

void ShowErrorMessage::OnDisable() {
  if (closeButton) closeButton->RemoveListener(closeBinding_);
}

}  // namespace ludo
