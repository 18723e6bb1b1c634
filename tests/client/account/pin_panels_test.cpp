// The e-pin panels against a scripted service: the balance, one purchase per press with its notices, the pin
// count check, the two lists, the order page and the collapsible section.
#include <gtest/gtest.h>

#include "client/account/pin_screens.h"
#include "client/lobby/message_manager.h"
#include "client/platform/device.h"
#include "menus_fixture.h"

namespace ludo::testing {
namespace {

using Strings = std::vector<std::string>;

// Opens the e-pin panels against scripted answers and checks both what is shown and what is sent.
// Purchases go from the typed count through a local check to the request, and the answer ends as a
// notice. The history and transfer lists are filled, emptied and, for the transfers, given an
// answer without its list. Activation sends its address to a replaced launcher, which collects it
// in place of opening a page.
constexpr const char* kBalance = "/api/Funds/BindEwelate";
constexpr const char* kBuy = "/api/Funds/CalculateAmountByPin";
constexpr const char* kHistory = "/api/Activation/Activation_History";
constexpr const char* kTransfers = "/api/Funds/DisplayFundsTransferByAdmin";

class PinPanelsTest : public TeamMenusFixture {
 protected:
  void TypePins(const std::string& count) { SetField("NoOfPinField", count); }
};

TEST_F(PinPanelsTest, BalanceShownAndADoublePressBuysOnce) {
  stub.On(kBalance, R"({"netbalance":"1250"})");
  // The answer's 1050 differs from the 1250 on screen, so the last check can tell whether the
  // purchase answer touched the balance text.
  stub.On(kBuy, R"({"msg":"2 pins bought","netbalance":"1050"})");
  OpenMenus();
  OpenPanelFor("GeneratePinPanel", kBalance);
  EXPECT_EQ(TextOf("NetIncomeText"), "1250");

  TypePins("2");
  Click("GeneratePinButton");
  EXPECT_FALSE(Find("GeneratePinButton")->GetComponent<Button>()->interactable()) << "disabled until the answer";
  Press("GeneratePinButton");  // the second press of a double press lands on the disabled button
  // Both presses have had their effect by now, so a second purchase would show up in the count
  // below.
  Settle();
  ASSERT_EQ(stub.SeenAt(kBuy).size(), 1u);
  const auto form = stub.SeenAt(kBuy)[0].params;  // a copy: SeenAt returns its list by value
  EXPECT_EQ(form.find("noofpin")->second, "2");
  EXPECT_EQ(form.find("planid")->second, "1");
  EXPECT_EQ(Notice(), "2 pins bought");
  EXPECT_TRUE(Find("GeneratePinButton")->GetComponent<Button>()->interactable());
  EXPECT_EQ(TextOf("NetIncomeText"), "1250") << "the balance changes when the panel is shown again";
}

TEST_F(PinPanelsTest, PinCountsMustBePositiveWholeNumbersAndFailuresSayErrorInApi) {
  stub.On(kBalance, R"({"netbalance":"10"})");
  OpenMenus();
  OpenPanelFor("GeneratePinPanel", kBalance);
  // The count is stricter than the withdrawal amount: " 2" is refused for its leading space, while
  // the wallet accepts " 0042 ". The last value is too large for a 32-bit int.
  for (const char* bad : {"abc", "0", "-3", "1.5", " 2", "99999999999"}) {
    TypePins(bad);
    Click("GeneratePinButton");
    EXPECT_EQ(Notice(), GeneratePin::kNotAPinCount) << bad;
  }
  // The empty count is tried apart from the others because only the missing request is checked for
  // it, not a notice.
  TypePins("");
  Click("GeneratePinButton");
  EXPECT_TRUE(stub.SeenAt(kBuy).empty()) << "nothing is sent for a bad or empty count";

  // The service's own message is shown when the body has one. Plain text with status 500 and an
  // array with status 200 both end in the general error text.
  const struct {
    int status;
    const char* body;
    const char* notice;
  } answers[] = {
      {409, R"({"message":"Not enough balance for 5 pins"})", "Not enough balance for 5 pins"},
      {500, "Internal Server Error", GeneratePin::kErrorInApi},
      {200, "[]", GeneratePin::kErrorInApi},
  };
  for (const auto& a : answers) {
    stub.On(kBuy, a.body, a.status);
    TypePins("5");
    Click("GeneratePinButton");
    Settle();
    EXPECT_EQ(Notice(), a.notice) << a.status << " " << a.body;
  }
}

TEST_F(PinPanelsTest, HistoryAndTransfersFillAndEmptyWithoutNotice) {
  stub.On(kHistory, R"([{"name":"Asha","date":"2026-12-01","plan_name":"Gold","remark":"paid"}])");
  stub.On(kTransfers, R"({"f":[{"noofpin":"3","plan_name":"Gold","amount":"300","fname":"Operator"}]})");
  OpenMenus();
  OpenPanelFor("ActivationHistoryPanel", kHistory);
  EXPECT_EQ(Column("ActivationHistory", "Tag"), Strings{"Gold"});
  EXPECT_EQ(Column("ActivationHistory", "RemarkText"), Strings{"paid"});
  OpenPanelFor("AdminTransferPanel", kTransfers);
  // The record holds no such value, so the badge comes from the row's place in the list, counted
  // from 1.
  EXPECT_EQ(Column("AdminTransfers", "Badge"), Strings{"1"});
  EXPECT_EQ(Column("AdminTransfers", "PinText"), Strings{"3"});
  EXPECT_EQ(Column("AdminTransfers", "FnameText"), Strings{"Operator"});

  stub.On(kHistory, "[]");
  stub.On(kTransfers, R"({"f":[]})");
  OpenPanelFor("ActivationHistoryPanel", kHistory);
  EXPECT_EQ(RowCount("ActivationHistory"), 0u);
  OpenPanelFor("AdminTransferPanel", kTransfers);
  EXPECT_EQ(RowCount("AdminTransfers"), 0u);
  EXPECT_FALSE(NoRecordShown());

  // An empty list under "f" is a valid answer and shows no notice; here the key itself is missing.
  stub.On(kTransfers, R"({"x":[]})");
  OpenPanelFor("AdminTransferPanel", kTransfers);
  EXPECT_TRUE(NoRecordShown()) << "a missing list is no answer";
}

TEST_F(PinPanelsTest, ActivationOpensTheSameOrderPageAndTheSectionToggles) {
  std::vector<std::string> opened;
  // The launcher belongs to the shared default device, so it stays in place until the reset below.
  // It keeps only the last argument, which is the page's address.
  Device::Default().SetLauncher([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return std::string();
  });
  OpenMenus();
  OpenPanel("ActivatePanel");
  Click("ProceedButton");
  // A second click opens the page again: unlike the purchase, this button is not blocked after a
  // press.
  Click("ProceedButton");
  const std::string page = stub.base() + "/activation/order?userid=ann%20%26%20bob%3D1%20%C3%A9";
  EXPECT_EQ(opened, (Strings{page, page})) << "the member's order page of the service, each time";
  // The launcher holds a reference to the local list above, so it has to be removed before the
  // test returns. The checks before this line are non-fatal, so the reset is reached even when one
  // of them fails.
  Device::ResetDefault();

  EXPECT_FALSE(Shown("PaymentSteps"));
  Click("PaymentSectionButton");
  EXPECT_TRUE(Shown("PaymentSteps"));
  Click("PaymentSectionButton");
  EXPECT_FALSE(Shown("PaymentSteps"));
}

}  // namespace
}  // namespace ludo::testing
