// The account web service's paths, numbered as docs/member-area.md lists them; each ends where its value follows.
#pragma once

namespace ludo::account::paths {

// Supplies the tails that account::Address puts after the service's base address to form a full
// URL. Address joins the two pieces without adding a slash, so each path brings its own leading
// one. A path ending in "userid=" gets the member name as the very next text, which is why that
// parameter has to stay last.
inline constexpr const char* kDashboard = "/api/Dashboard/Details?userid=";                          // 1
inline constexpr const char* kWalletBalance = "/api/BankTransferDetails/getwalletbalance?userid=";  // 2
inline constexpr const char* kWithdraw = "/api/BankTransferDetails/Withdral_click";                  // 3
inline constexpr const char* kWithdrawalHistory = "/api/BankTransferDetails/WithdrawlHistoryList?userid=";  // 4
inline constexpr const char* kUserDetails = "/api/User/UserDetails?userid=";                 // 5
// The member goes in the query while the changed details travel in the form body of the same POST.
inline constexpr const char* kUpdateUserDetails = "/api/User/UpdateUserDetails?userid=";     // 6
inline constexpr const char* kBankDetails = "/api/User/bank_details?userid=";                // 7
inline constexpr const char* kUpdateBankDetails = "/api/User/UpdateBankDetails?userid=";     // 8
inline constexpr const char* kUpdatePassword = "/api/AccountAPI/Update_Password";            // 9 (keys in the body)
inline constexpr const char* kDirectMembers = "/api/MyTeam/BindDirectMembers?record=&userid=";         // 10
// "pageIndex" is fixed at 1, so a request built from this path asks for that page only. For a
// member "ann" the query ends in "pageIndex=1&userid=ann".
inline constexpr const char* kDownline = "/api/MyTeam/GetLeft?searchTerm&pageIndex=1&userid=";         // 11
inline constexpr const char* kLevelCounts = "/api/MyTeam/LevelCountList?userid=";                      // 12
inline constexpr const char* kGameDetails = "/api/MyTeam/GameDetails?record=1&userid=";                // 13
inline constexpr const char* kEWallet = "/api/Funds/BindEwelate?userid=";                              // 14
inline constexpr const char* kBuyPins = "/api/Funds/CalculateAmountByPin";                             // 15
inline constexpr const char* kFundTransfers = "/api/Funds/DisplayFundsTransferByAdmin?userid=";        // 16
inline constexpr const char* kActivationHistory = "/api/Activation/Activation_History?userid=";        // 17
inline constexpr const char* kHelpDesk = "/api/HelpDesk/helpDesk?userid=";                             // 18
inline constexpr const char* kHelpDeskPost = "/api/HelpDesk/HelpDeskPost";                             // 19
// Carries no "?", so a caller with query values has to add it, as the login check does with
// "?userid=".
inline constexpr const char* kAccountLogin = "/api/AccountAPI";                                        // 20
inline constexpr const char* kRegister = "/api/AccountAPI/User_Register";                              // 21
inline constexpr const char* kGameResult = "/api/AccountAPI/Game_Result";                              // 22

}  // namespace ludo::account::paths
