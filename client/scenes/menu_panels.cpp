// The list of the member area's panels: adding a panel is its builder's declaration and its line in the list.
#include "client/scenes/menu_panels.h"

namespace ludo {

// Ties the panel builders to the side menu through one table. The builders are defined in the
// panel files and declared here, so they need external linkage in namespace ludo with this exact
// signature. The menu scene walks the table twice, once to build the panel nodes and once to build
// the menu entries, and matches the two by position.
void BuildDashboardPanel(Node* panel);
void BuildWalletPanel(Node* panel);
void BuildWithdrawalHistoryPanel(Node* panel);
void BuildProfilePanel(Node* panel);
void BuildBankPanel(Node* panel);
void BuildPasswordPanel(Node* panel);
void BuildDirectMemberPanel(Node* panel);
void BuildDownlinePanel(Node* panel);
void BuildLevelCountPanel(Node* panel);
void BuildLevelIncomePanel(Node* panel);
void BuildGameDetailsPanel(Node* panel);
void BuildGeneratePinPanel(Node* panel);
void BuildActivatePanel(Node* panel);
void BuildActivationHistoryPanel(Node* panel);
void BuildAdminTransferPanel(Node* panel);
void BuildHelpDeskPanel(Node* panel);

std::span<const MenuPanel> MenuPanels() {
  // Static storage keeps the returned span valid after the call. Order matters: the entry at index
  // 1, Wallet, opens the second panel built, and the first one, Dashboard, supplies the title
  // shown at the start.
  static constexpr MenuPanel kPanels[] = {
      {"DashboardPanel", "Dashboard", BuildDashboardPanel},
      {"WalletPanel", "Wallet", BuildWalletPanel},
      {"WithdrawalHistoryPanel", "Withdrawals", BuildWithdrawalHistoryPanel},
      {"ProfilePanel", "Profile", BuildProfilePanel},
      {"BankPanel", "Bank details", BuildBankPanel},
      {"PasswordPanel", "Password", BuildPasswordPanel},
      {"DirectMemberPanel", "Direct members", BuildDirectMemberPanel},
      {"DownlinePanel", "Downline", BuildDownlinePanel},
      {"LevelCountPanel", "Level counts", BuildLevelCountPanel},
      {"LevelIncomePanel", "Level income", BuildLevelIncomePanel},
      {"GameDetailsPanel", "Game details", BuildGameDetailsPanel},
      {"GeneratePinPanel", "Buy e-pins", BuildGeneratePinPanel},
      {"ActivatePanel", "Activate account", BuildActivatePanel},
      {"ActivationHistoryPanel", "Activation history", BuildActivationHistoryPanel},
      {"AdminTransferPanel", "Pin transfers", BuildAdminTransferPanel},
      {"HelpDeskPanel", "Help desk", BuildHelpDeskPanel},
  };
  return kPanels;
}

}  // namespace ludo
