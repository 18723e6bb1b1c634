// The list of the member area's panels: adding a panel is its builder's declaration and its line in the list.
#include "client/scenes/menu_panels.h"

namespace ludo {

void BuildDashboardPanel(Node* panel);
void BuildWalletPanel(Node* panel);
void BuildWithdrawalHistoryPanel(Node* panel);
void BuildProfilePanel(Node* panel);
void BuildBankPanel(Node* panel);
void BuildPasswordPanel(Node* panel);

std::span<const MenuPanel> MenuPanels() {
  static constexpr MenuPanel kPanels[] = {
      {"DashboardPanel", "Dashboard", BuildDashboardPanel},
      {"WalletPanel", "Wallet", BuildWalletPanel},
      {"WithdrawalHistoryPanel", "Withdrawals", BuildWithdrawalHistoryPanel},
      {"ProfilePanel", "Profile", BuildProfilePanel},
      {"BankPanel", "Bank details", BuildBankPanel},
      {"PasswordPanel", "Password", BuildPasswordPanel},
  };
  return kPanels;
}

}  // namespace ludo
