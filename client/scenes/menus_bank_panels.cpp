// The bank details panel (with its short password change) and the password change panel.
#include "client/account/update_bank_detail.h"
#include "client/account/update_password.h"
#include "client/scenes/menu_kit.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

namespace colors = ui::colors;

// Builds two forms and hands their fields and buttons to the account components that work with
// them. The bank panel puts two cards under a single component, while the password panel has one
// card and its own component. Components are added before their members are set, which relies on
// the panel being hidden while it is built. Form lines are 110 apart, and sizes come from the two
// widths below: 664 - 48 = 616 for a full field.
constexpr float kInner = menu_ui::kContentWidth - 48;  // a field across a card
// Two columns with a gap of 20: (616 - 20) / 2 = 298. The right one starts at 24 + 298 + 20,
// written as 44 + kHalf below, and ends at 640, 24 short of the card's edge.
constexpr float kHalf = (kInner - 20) / 2;

Button* CardButton(Node* card, std::string name, float y, std::string label) {
  return ui::RoundButton(card, std::move(name), 24, y, kInner, 80, std::move(label), colors::kGold,
                         colors::kDarkText, 30);
}

}  // namespace

void BuildBankPanel(Node* panel) {
  auto* screen = panel->AddComponent<UpdateBankDetail>();
  Node* bank = menu_ui::Card(panel, "BankCard", 20, 524, "Bank account");
  screen->AccountNumber =
      menu_ui::FormField(bank, "AccountNumberField", 24, 72, kHalf, "Account number", "Enter account number");
  screen->IFSC = menu_ui::FormField(bank, "IFSCField", 44 + kHalf, 72, kHalf, "IFSC", "Enter IFSC code");
  screen->HolderName =
      menu_ui::FormField(bank, "HolderNameField", 24, 182, kInner, "Account holder", "Enter the holder's name");
  screen->BankName = menu_ui::FormField(bank, "BankNameField", 24, 292, kHalf, "Bank", "Enter bank name");
  screen->BranchName =
      menu_ui::FormField(bank, "BranchNameField", 44 + kHalf, 292, kHalf, "Branch", "Enter branch name");
  // The last line of fields ends at 292 + 104 = 396, so the button has 24 above it and, ending at
  // 500 in a card of 524, 24 below. Adding a line means moving the button and growing the card by
  // 110.
  screen->bankDetailUpdate = CardButton(bank, "BankUpdateButton", 420, "SAVE BANK DETAILS");

  // The first card ends at 20 + 524 = 544, which leaves a gap of 16.
  Node* password = menu_ui::Card(panel, "BankPasswordCard", 560, 414, "Change password");
  // The password fields here belong to the same UpdateBankDetail as the bank fields, not to the
  // UpdatePassword of the other panel.
  screen->oldPassword =
      menu_ui::FormField(password, "BankOldPasswordField", 24, 72, kInner, "Current password", "Current password", true);
  screen->newPassword =
      menu_ui::FormField(password, "BankNewPasswordField", 24, 182, kHalf, "New password", "New password", true);
  screen->confirmPassword = menu_ui::FormField(password, "BankConfirmPasswordField", 44 + kHalf, 182, kHalf,
                                               "Confirm", "Repeat it", true);
  screen->passwordUpdate = CardButton(password, "BankPasswordButton", 310, "CHANGE PASSWORD");
}

void BuildPasswordPanel(Node* panel) {
  auto* screen = panel->AddComponent<UpdatePassword>();
  Node* card = menu_ui::Card(panel, "PasswordCard", 20, 634, "Change password");
  screen->usernameText = menu_ui::FormField(card, "UsernameField", 24, 72, kInner, "Member", "Enter Username");
  screen->oldPasswordText =
      menu_ui::FormField(card, "OldPasswordField", 24, 182, kInner, "Current password", "Current password", true);
  screen->newPasswordText =
      menu_ui::FormField(card, "NewPasswordField", 24, 292, kInner, "New password", "New password", true);
  screen->confirmPasswordText =
      menu_ui::FormField(card, "ConfirmPasswordField", 24, 402, kInner, "Confirm new password", "Repeat it", true);
  screen->confirmButton = CardButton(card, "PasswordButton", 530, "CHANGE PASSWORD");
}

}  // namespace ludo
