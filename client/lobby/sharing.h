// Sharing: the share, private-table share and rate buttons; without a share sheet a notice says so, and the
// private-table invitation goes to the clipboard.
#pragma once

#include <functional>
#include <string>

#include "client/platform/button.h"
#include "client/platform/component.h"

namespace ludo {

class Sharing : public Component {
 public:
  // The notice shown when the platform has no share sheet (this desktop build).
  static constexpr const char* kNoShareSheetNotice = "Sharing needs the phone app: there is no share sheet here.";
  // The notices of the private-table invitation where there is no share sheet.
  static constexpr const char* kInvitationCopiedNotice =
      "Invitation copied: paste it in a message to your friends.";
  static constexpr const char* kInvitationNotCopiedNotice = "The invitation could not be copied.";
  static constexpr const char* kStoreOpeningNotice = "Opening the store page in your browser.";
  static constexpr const char* kStoreFailedNotice = "The store page could not be opened.";

  Button* shareButton = nullptr;
  Button* privateTableShareButton = nullptr;
  Button* rateApp = nullptr;
  // The code of the private table being played, read when its share button is pressed (the match screen sets it).
  std::function<std::string()> privateTableCode;

  // The invitation to get the app, with the store page as the download link.
  static std::string InvitationText();
  // The invitation to a private table: the code follows the word "code" directly.
  static std::string PrivateTableText(const std::string& code);

  void OnSharing();
  // Shares the private-table invitation; without a share sheet it is copied to the clipboard, with a notice.
  void PrivateTableSharing();
  // Opens the app's page in the store app on a phone; on the desktop, where the store app's address opens
  // nothing, the same page on the store's web site in the browser, with a notice.
  void OnRating();

  void OnEnable() override;
  void OnDisable() override;

 private:
  static void Share(const std::string& subject, const std::string& text);
  ButtonBindings bindings_;
};

}  // namespace ludo
