// Share texts, the share sheet (absent on the desktop) and the rating link.
#include "client/lobby/sharing.h"

#include "client/lobby/message_manager.h"
#include "client/lobby/store_links.h"
#include "client/platform/clipboard.h"
#include "client/platform/device.h"
#include "client/platform/log.h"

namespace ludo {

// Builds the invitation texts and handles the share and rating buttons, which are bound only while
// the component is enabled. Sharing tries the device's share sheet first; where that fails, the
// player gets a notice through MessageManager, and a private-table invitation is also copied to
// the clipboard.
std::string Sharing::InvitationText() {
  return "I challenge you in Ludo game. Get the Ludo app from the link below. \nCheers\n\n" + StoreLinks::AppPage();
}

// PrivateTable::CodeOf strips this same wording, built with an empty code, from pasted text, so
// the code must stay last: an invitation ending in "code4821" yields "4821".
std::string Sharing::PrivateTableText(const std::string& code) {
  return "I challenge you in Ludo game. This is the private table code" + code;
}

void Sharing::Share(const std::string& subject, const std::string& text) {
  std::string reason;
  if (!Device::Default().Share(subject, text, reason)) MessageManager::Show(kNoShareSheetNotice);
}

void Sharing::OnSharing() { Share("Ludo", InvitationText()); }

void Sharing::PrivateTableSharing() {
  // The callback may be unset, and calling an empty std::function would throw.
  const std::string text = PrivateTableText(privateTableCode ? privateTableCode() : "");
  std::string reason;
  if (Device::Default().Share("Sorva", text, reason)) return;
  // The desktop's way to hand a text to another program.
  const std::string failure = CopyToClipboard(text);
  if (!failure.empty()) Log("private-table invitation not copied: " + failure);
  MessageManager::Show(failure.empty() ? kInvitationCopiedNotice : kInvitationNotCopiedNotice);
}

void Sharing::OnRating() {
  Device& device = Device::Default();
  // On a handheld the result of opening the link is ignored and no notice appears.
  if (device.deviceClass() == "Handheld") {
    device.OpenURL(StoreLinks::MarketPage());
    return;
  }
  MessageManager::Show(device.OpenURL(StoreLinks::AppPage()) ? kStoreOpeningNotice : kStoreFailedNotice);
}

void Sharing::OnEnable() {
  bindings_.Bind(shareButton, [this] { OnSharing(); });
  bindings_.Bind(privateTableShareButton, [this] { PrivateTableSharing(); });
  bindings_.Bind(rateApp, [this] { OnRating(); });
}

void Sharing::OnDisable() { bindings_.Clear(); }

}  // namespace ludo
