// The help desk panel against a scripted service: the queries listed once per showing, a query sent with its
// three fields (an empty one too) and the answer shown, the attach button inert.
#include <gtest/gtest.h>

#include "menus_fixture.h"

namespace ludo::testing {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kList = "/api/HelpDesk/helpDesk";
constexpr const char* kPost = "/api/HelpDesk/HelpDeskPost";

class HelpDeskPanelTest : public MenusFixture {};

TEST_F(HelpDeskPanelTest, QueriesListedOnceAndAQuerySent) {
  service_.Script(kList, 200,
                  R"({"message":"","model":[{"query":"Where is my prize?","reply_message":"Paid today",)"
                  R"("reply_date":"2026-12-02"},{"query":"Pin not working"}]})");
  service_.Script(kPost, 200, R"({"message":"Your query has been received"})");
  OpenMenus();
  OpenPanel("HelpDeskPanel", kList);
  OpenPanel("HelpDeskPanel", kList);
  EXPECT_EQ(Column("HelpDesk", "Title"), (Strings{"Where is my prize?", "Pin not working"}));
  EXPECT_EQ(Column("HelpDesk", "ReplyText"), (Strings{"Paid today", ""}));
  EXPECT_EQ(Column("HelpDesk", "Badge"), (Strings{"1", "2"}));
  EXPECT_EQ(RowCount("HelpDesk"), 2u) << "a second showing lists each query once";

  Press("UploadImageButton");  // attaching is not offered yet: a press changes nothing
  EXPECT_TRUE(service_.Seen(kPost).empty());

  for (const char* query : {"My balance & pins = wrong", ""}) {
    Find("QueryBox")->GetComponent<InputField>()->text(query);
    Click("SubmitButton");
    Settle();
    const auto sent = service_.Seen(kPost);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().params.find("query")->second, query);
    EXPECT_EQ(sent.back().params.find("file_name")->second, "");
    EXPECT_EQ(sent.back().params.find("uid")->second, kMember);
    EXPECT_EQ(Find("QueryBox")->GetComponent<InputField>()->text(), query) << "the box keeps its text";
  }
  EXPECT_EQ(service_.Seen(kPost).size(), 2u);
  EXPECT_EQ(service_.Seen(kList).size(), 2u) << "sending does not fetch the list again";
}

TEST_F(HelpDeskPanelTest, EmptyModelEmptiesTheListWithoutNotice) {
  service_.Script(kList, 200, R"({"model":[{"query":"one"}]})");
  OpenMenus();
  OpenPanel("HelpDeskPanel", kList);
  ASSERT_EQ(RowCount("HelpDesk"), 1u);
  service_.Script(kList, 200, R"({"message":"none","model":[]})");
  OpenPanel("HelpDeskPanel", kList);
  EXPECT_EQ(RowCount("HelpDesk"), 0u);
  EXPECT_FALSE(NoticeShown());
}

}  // namespace
}  // namespace ludo::testing
