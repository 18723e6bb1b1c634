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

constexpr const char* kBalance = "/api/Funds/BindEwelate";
constexpr const char* kBuy = "/api/Funds/CalculateAmountByPin";
constexpr const char* kHistory = "/api/Activation/Activation_History";
constexpr const char* kTransfers = "/api/Funds/DisplayFundsTransferByAdmin";

class PinPanelsTest : public MenusFixture {
 protected:
  // The newest sliding notice's text.
  std::string Notice() {
    Node* layer = Find("NoticeLayer");
    if (layer == nullptr) return "<no notice layer>";
    for (std::size_t i = layer->childCount(); i-- > 0;)
      if (layer->child(i)->activeSelf()) return layer->child(i)->GetComponentInChildren<Text>()->text();
    return "<no notice>";
  }
  void TypePins(const std::string& count) { Find("NoOfPinField")->GetComponent<InputField>()->text(count); }
};

TEST_F(PinPanelsTest, BalanceShownAndADoublePressBuysOnce) {
  service_.Script(kBalance, 200, R"({"netbalance":"1250"})");
  service_.Script(kBuy, 200, R"({"msg":"2 pins bought","netbalance":"1050"})");
  OpenMenus();
  OpenPanel("GeneratePinPanel", kBalance);
  EXPECT_EQ(TextOf("NetIncomeText"), "1250");

  TypePins("2");
  Click("GeneratePinButton");
  EXPECT_FALSE(Find("GeneratePinButton")->GetComponent<Button>()->interactable()) << "disabled until the answer";
  Press("GeneratePinButton");  // the second press of a double press lands on the disabled button
  Settle();
  ASSERT_EQ(service_.Seen(kBuy).size(), 1u);
  const auto& form = service_.Seen(kBuy)[0].params;
  EXPECT_EQ(form.find("noofpin")->second, "2");
  EXPECT_EQ(form.find("planid")->second, "1");
  EXPECT_EQ(Notice(), "2 pins bought");
  EXPECT_TRUE(Find("GeneratePinButton")->GetComponent<Button>()->interactable());
  EXPECT_EQ(TextOf("NetIncomeText"), "1250") << "the balance changes when the panel is shown again";
}

TEST_F(PinPanelsTest, PinCountsMustBePositiveWholeNumbersAndFailuresSayErrorInApi) {
  service_.Script(kBalance, 200, R"({"netbalance":"10"})");
  OpenMenus();
  OpenPanel("GeneratePinPanel", kBalance);
  for (const char* bad : {"abc", "0", "-3", "1.5", " 2", "99999999999"}) {
    TypePins(bad);
    Click("GeneratePinButton");
    EXPECT_EQ(Notice(), GeneratePin::kNotAPinCount) << bad;
  }
  TypePins("");
  Click("GeneratePinButton");
  EXPECT_TRUE(service_.Seen(kBuy).empty()) << "nothing is sent for a bad or empty count";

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
    service_.Script(kBuy, a.status, a.body);
    TypePins("5");
    Click("GeneratePinButton");
    Settle();
    EXPECT_EQ(Notice(), a.notice) << a.status << " " << a.body;
  }
}

TEST_F(PinPanelsTest, HistoryAndTransfersFillAndEmptyWithoutNotice) {
  service_.Script(kHistory, 200, R"([{"name":"Asha","date":"2026-12-01","plan_name":"Gold","remark":"paid"}])");
  service_.Script(kTransfers, 200, R"({"f":[{"noofpin":"3","plan_name":"Gold","amount":"300","fname":"Operator"}]})");
  OpenMenus();
  OpenPanel("ActivationHistoryPanel", kHistory);
  EXPECT_EQ(Column("ActivationHistory", "Tag"), Strings{"Gold"});
  EXPECT_EQ(Column("ActivationHistory", "RemarkText"), Strings{"paid"});
  OpenPanel("AdminTransferPanel", kTransfers);
  EXPECT_EQ(Column("AdminTransfers", "Badge"), Strings{"1"});
  EXPECT_EQ(Column("AdminTransfers", "PinText"), Strings{"3"});
  EXPECT_EQ(Column("AdminTransfers", "FnameText"), Strings{"Operator"});

  service_.Script(kHistory, 200, "[]");
  service_.Script(kTransfers, 200, R"({"f":[]})");
  OpenPanel("ActivationHistoryPanel", kHistory);
  EXPECT_EQ(RowCount("ActivationHistory"), 0u);
  OpenPanel("AdminTransferPanel", kTransfers);
  EXPECT_EQ(RowCount("AdminTransfers"), 0u);
  EXPECT_FALSE(NoticeShown());

  service_.Script(kTransfers, 200, R"({"x":[]})");
  OpenPanel("AdminTransferPanel", kTransfers);
  EXPECT_TRUE(NoticeShown()) << "a missing list is no answer";
}

TEST_F(PinPanelsTest, ActivationOpensTheSameOrderPageAndTheSectionToggles) {
  std::vector<std::string> opened;
  Device::Default().SetLauncher([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return std::string();
  });
  ActivateID::orderAddress = "https://pay.example.org/order/ludo-membership";
  OpenMenus();
  Click("MenuButton");
  Click("MenuActivatePanel");
  Click("ProceedButton");
  Click("ProceedButton");
  EXPECT_EQ(opened, (Strings{ActivateID::orderAddress, ActivateID::orderAddress}));
  ActivateID::orderAddress.clear();
  EXPECT_EQ(ActivateID::OrderPage(), service_.base() + "/activation/order") << "the service's own page";

  EXPECT_FALSE(Shown("PaymentSteps"));
  Click("PaymentSectionButton");
  EXPECT_TRUE(Shown("PaymentSteps"));
  Click("PaymentSectionButton");
  EXPECT_FALSE(Shown("PaymentSteps"));
}

}  // namespace
}  // namespace ludo::testing
