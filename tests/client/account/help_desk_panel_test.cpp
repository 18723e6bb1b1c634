// The help desk panel against a scripted service: the queries listed once per showing, a query sent with its
// three fields (an empty one too) and the answer shown, the attach button inert, the reply given the row's width.
#include <gtest/gtest.h>

#include "menus_fixture.h"

namespace ludo::testing {
namespace {

using Strings = std::vector<std::string>;

// Shows the help desk panel with scripted queries and checks its rows, the query it posts and the
// layout of a reply. Opening goes through OpenPanelFor, which hides a panel already shown and
// waits for one more list request, so each call is a fresh showing. Rows are read from the list
// container, whose child 0 is not a data row.
constexpr const char* kList = "/api/HelpDesk/helpDesk";
constexpr const char* kPost = "/api/HelpDesk/HelpDeskPost";

class HelpDeskPanelTest : public TeamMenusFixture {};

TEST_F(HelpDeskPanelTest, QueriesListedOnceAndAQuerySent) {
  stub.On(kList,
          R"({"message":"","model":[{"query":"Where is my prize?","reply_message":"Paid today",)"
          R"("reply_date":"2026-12-02"},{"query":"Pin not working"}]})");
  stub.On(kPost, R"({"message":"Your query has been received"})");
  OpenMenus();
  OpenPanelFor("HelpDeskPanel", kList);
  OpenPanelFor("HelpDeskPanel", kList);
  EXPECT_EQ(Column("HelpDesk", "Title"), (Strings{"Where is my prize?", "Pin not working"}));
  // The second query came without a reply_message, which must show as empty text and not shift the
  // column.
  EXPECT_EQ(Column("HelpDesk", "ReplyText"), (Strings{"Paid today", ""}));
  EXPECT_EQ(Column("HelpDesk", "Badge"), (Strings{"1", "2"}));
  // RowCount includes hidden rows, which Column skips, so this also rules out leftovers from the
  // first showing.
  EXPECT_EQ(RowCount("HelpDesk"), 2u) << "a second showing lists each query once";

  Press("UploadImageButton");  // attaching is not offered yet: a press changes nothing
  EXPECT_TRUE(stub.SeenAt(kPost).empty());

  for (const char* query : {"My balance & pins = wrong", ""}) {
    SetField("QueryBox", query);
    Click("SubmitButton");
    Settle();
    const auto sent = stub.SeenAt(kPost);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().Param("query"), query);
    EXPECT_EQ(sent.back().Param("file_name"), "");
    EXPECT_EQ(sent.back().Param("uid"), kMember);
    EXPECT_EQ(FieldText("QueryBox"), query) << "the box keeps its text";
  }
  EXPECT_EQ(stub.SeenAt(kPost).size(), 2u);
  EXPECT_EQ(stub.SeenAt(kList).size(), 2u) << "sending does not fetch the list again";
}

TEST_F(HelpDeskPanelTest, EmptyModelEmptiesTheListWithoutNotice) {
  stub.On(kList, R"({"model":[{"query":"one"}]})");
  OpenMenus();
  OpenPanelFor("HelpDeskPanel", kList);
  ASSERT_EQ(RowCount("HelpDesk"), 1u);
  // Replaces the earlier answer, so the next showing must clear the row that the first one made.
  stub.On(kList, R"({"message":"none","model":[]})");
  OpenPanelFor("HelpDeskPanel", kList);
  EXPECT_EQ(RowCount("HelpDesk"), 0u);
  EXPECT_FALSE(NoRecordShown());
}

TEST_F(HelpDeskPanelTest, TheReplyWrapsAcrossTheRowAboveItsDateAndFile) {
  stub.On(kList, R"({"model":[{"query":"q","reply_message":"Paid today","reply_date":"2026-12-02"}]})");
  OpenMenus();
  OpenPanelFor("HelpDeskPanel", kList);
  ASSERT_EQ(RowCount("HelpDesk"), 1u);
  // Child 1 is the first data row.
  Node* row = Find("HelpDeskList")->child(1);
  const Rect card = row->worldRect(), reply = row->FindChild("ReplyText")->worldRect();
  EXPECT_GT(reply.w, card.w * 0.8f) << "one column would cut a reply after a few words";
  EXPECT_EQ(row->FindChild("ReplyText")->GetComponent<Text>()->overflow(), TextOverflow::Wrap);
  for (const char* below : {"ReplyDateText", "FileText"}) {
    const Rect r = row->FindChild(below)->worldRect();
    // Here y grows downwards: a reply at y 100 with height 40 needs the date and the file to start
    // at 140 or lower on the screen, and the next check keeps their bottom edge within the card.
    EXPECT_GE(r.y, reply.y + reply.h) << below;
    EXPECT_LE(r.y + r.h, card.y + card.h) << below << " inside the row";
  }
}

}  // namespace
}  // namespace ludo::testing
