// Extensions, value holders and ComponentsInChildren: sub-arrays, dumps, rounding, colours, node copies, labels.
#include "client/common/extensions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/common/components_in_children.h"
#include "client/common/value_holders.h"
#include "client/platform/button.h"
#include "client/platform/engine.h"
#include "client/platform/image.h"
#include "client/platform/text.h"
#include "client/platform/texture.h"
#include "client/platform/time.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Checks the client's small helpers, from plain values to nodes and labels. Slices, dumps,
// rounding and colours need no engine and use plain tests; whatever touches nodes, text or frames
// derives from EngineFixture. NodeHelpersTest builds one row whose children carry settings that a
// careless copy would lose. The holder tests fill a public list of targets, set a value and read
// the labels back by node name.
TEST(SubArrayTest, EndIsInclusiveAndBothEndsAreClamped) {
  const std::vector<char> abcd{'a', 'b', 'c', 'd'};
  struct Case {
    int start, end;
    std::vector<char> result;
  };
  // Clamping never turns an empty range into a full one. -3..10 becomes 0..3 and gives all four
  // letters, and -2..1 becomes 0..1, but 4..9 starts past the last index and 0..-1 ends before the
  // first, so both are empty.
  const Case cases[] = {
      {1, 2, {'b', 'c'}}, {2, 1, {}},  {-3, 10, abcd}, {0, 0, {'a'}},       {3, 3, {'d'}},
      {4, 9, {}},         {0, -1, {}}, {-5, -1, {}},   {-2, 1, {'a', 'b'}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Extensions::SubArray(abcd, c.start, c.end), c.result) << c.start << ".." << c.end;
  EXPECT_TRUE(ArrayExt::SubArray(std::vector<int>{}, 0, 5).empty());
  EXPECT_EQ(Extensions::SubArray(std::vector<std::string>{"x", "y", "z"}, 1, 5), (std::vector<std::string>{"y", "z"}));
}

TEST(ExtensionsTest, SetOrAddReplacesOrAdds) {
  std::map<std::string, double> scores{{"red", 1}};
  // An existing key must be overwritten; std::map's insert would leave the old 1 in place.
  Extensions::SetOrAdd(scores, "red", 2.5);
  DictionaryExt::SetOrAdd(scores, "blue", 4.0);
  EXPECT_EQ(scores, (std::map<std::string, double>{{"red", 2.5}, {"blue", 4}}));
  std::map<std::string, std::string> names;
  Extensions::SetOrAdd(names, "seat", "Asha");
  Extensions::SetOrAdd(names, "seat", "Ravi");
  EXPECT_EQ(names.at("seat"), "Ravi");
}

TEST(ExtensionsTest, GetDumpJoinsTextFormsWithTheSeparator) {
  EXPECT_EQ(Extensions::GetDump(std::vector<int>{1, 2, 3}, ','), "1,2,3");
  // Doubles take their short form, 0.1 and 3 without padding zeros, and bools below are written
  // with a capital letter.
  EXPECT_EQ(Extensions::GetDump(std::vector<double>{0.1, 2.5, 3}, ';'), "0.1;2.5;3");
  EXPECT_EQ(Extensions::GetDump(std::vector<std::string>{"a", "b"}, ' '), "a b");
  EXPECT_EQ(Extensions::GetDump(std::vector<bool>{true, false}, '|'), "True|False");
  EXPECT_EQ(Extensions::GetDump(std::vector<int>{}, ','), "");
}

TEST(ExtensionsTest, RangesRoundingLerpAndFormatting) {
  // Limits in the wrong order are not swapped: no number lies between 10 and 1. With proper limits
  // the upper one counts as inside.
  EXPECT_FALSE(Extensions::IsInBetween(5, 10, 1)) << "max below min";
  EXPECT_TRUE(Extensions::IsInBetween(5, 1, 10));
  EXPECT_TRUE(Extensions::IsInBetween(10, 1, 10));
  EXPECT_FALSE(Extensions::IsInBetween(0.5, 1.0, 10.0));
  // Rounds to a multiple towards zero: 17 / 5 is cut to 3 and gives 15, and -17 gives -15 where
  // rounding down would give -20.
  EXPECT_EQ(Extensions::RoundTo(17, 5), 15);
  EXPECT_EQ(Extensions::RoundTo(-17, 5), -15);
  EXPECT_FLOAT_EQ(Extensions::RoundTo(17.5f, 5.f), 15.f);
  EXPECT_FLOAT_EQ(Extensions::RoundTo(-17.5f, 5.f), -15.f);
  // A step of 0 returns the number unchanged, as there is no multiple to round to and dividing by
  // it must not happen.
  EXPECT_EQ(Extensions::RoundTo(17, 0), 17);
  EXPECT_DOUBLE_EQ(NumbersExt::Lerp(10, 20, 0.25f), 12.5);
  EXPECT_EQ(Extensions::ToFormattedString(1500, false, true), "1.5K");
  EXPECT_EQ(Extensions::ToFormattedString(2500.f, false, true), "2.5K");
  // Below 1000 there is no K, and the fraction is cut off: rounding would show 1000 without its K.
  EXPECT_EQ(Extensions::ToFormattedString(999.9, false, true), "999");
}

TEST(ExtensionsTest, ColoursToHexAndTransparency) {
  EXPECT_EQ(Extensions::ToHex(Color::Rgb(0xF9B233)), "#F9B233");
  // 0.5 * 255 is 127.5, which becomes 128, or 80 in hex.
  EXPECT_EQ(Extensions::ToHex(Color{1, 0, 0.5f, 0.2f}), "#FF0080") << "rounded to nearest; alpha left out";
  EXPECT_EQ(Extensions::ToHex(Color{2, -1, 0, 1}), "#FF0000") << "clamped";
  // The second argument is the share of transparency and not the new alpha: an opaque colour made
  // 0.25 transparent has alpha 0.75.
  EXPECT_EQ(Extensions::transparent(Color{1, 0, 0, 1}, 0.25f), (Color{1, 0, 0, 0.75f}));
}

class NodeHelpersTest : public testing::EngineFixture {
 protected:
  NodeHelpersTest() {
    row = engine().CreateNode("Row");
    Place(row, 10, 20, 300, 80);
    row->AddComponent<Image>(Color::Rgb(0x18204A), paint::Shape::RoundedRect, 24);
    Node* label = AddNode(row, "Label", 0, 0, 200, 80);
    label->AddComponent<Text>("Asha", 30, Color{1, 1, 1, 1}, HAlign::Left)->bold(true);
    Node* join = AddNode(row, "Join", 200, 0, 100, 80);
    join->AddComponent<Image>(Color::Rgb(0x2EBD59));
    // A disabled button on a hidden node: neither is the state of a new one, so the copy test can
    // tell carried-over settings from defaults.
    join->AddComponent<Button>()->interactable(false);
    join->SetActive(false);
  }
  Node* row = nullptr;
};

TEST_F(NodeHelpersTest, DuplicateCopiesTheSubtreeWithItsWidgets) {
  Node* list = engine().CreateNode("List");
  Node* copy = Extensions::Duplicate(*row, *list);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), list);
  EXPECT_EQ(copy->name(), "Row");
  EXPECT_EQ(copy->localPosition(), row->localPosition());
  EXPECT_EQ(copy->size(), row->size());
  auto* background = copy->GetComponent<Image>();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->color(), Color::Rgb(0x18204A));
  EXPECT_EQ(background->shape(), paint::Shape::RoundedRect);
  ASSERT_EQ(copy->childCount(), 2u);
  auto* text = copy->child(0)->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "Asha");
  EXPECT_EQ(text->fontSize(), 30);
  EXPECT_TRUE(text->bold());
  EXPECT_EQ(text->hAlign(), HAlign::Left);
  // Hidden children are copied too, and they stay hidden with their button disabled.
  Node* join = copy->child(1);
  EXPECT_FALSE(join->activeSelf());
  ASSERT_NE(join->GetComponent<Button>(), nullptr);
  EXPECT_FALSE(join->GetComponent<Button>()->interactable());

  text->text("Ravi");
  EXPECT_EQ(row->child(0)->GetComponent<Text>()->text(), "Asha") << "the copy is independent";

  // Without a target the copy goes beside the original. The scene root has no parent, so there the
  // result is null and callers have to be ready for it.
  Node* sibling = Extensions::Duplicate(*row);
  EXPECT_EQ(sibling->parent(), row->parent());
  EXPECT_EQ(Extensions::Duplicate(engine().sceneRoot()), nullptr) << "no parent to copy under";
}

TEST_F(NodeHelpersTest, ClearChildrenDestroysEveryChild) {
  Weak<Node> label = row->child(0);
  Extensions::ClearChildren(*row);
  EXPECT_EQ(row->childCount(), 0u);
  // The child count drops at once, but the weak handle is looked at only after a frame has given
  // the destruction time to finish.
  Frame();
  EXPECT_FALSE(label);
}

TEST_F(NodeHelpersTest, ComponentsInChildrenListsDescendantsBeforeParentsWithoutTheNodeItself) {
  Node* inner = AddNode(row->child(0), "Inner", 0, 0, 10, 10);
  auto* innerImage = inner->AddComponent<Image>();
  auto* joinImage = row->child(1)->GetComponent<Image>();
  ComponentsInChildren<Image> images(*row);
  // The image of the hidden "Join" is listed as well, while the row's own background is left out.
  EXPECT_EQ(images.comps, (std::vector<Image*>{innerImage, joinImage}));
  ComponentsInChildren<Graphic> graphics(*row);
  // Asking for a base type finds the derived ones: the inner image, the label's text and the image
  // of "Join".
  EXPECT_EQ(graphics.comps.size(), 3u);
  EXPECT_EQ(graphics.comps[0], innerImage) << "the inner image before its parent's text";
}

class ValueHoldersTest : public testing::EngineFixture {
 protected:
  Text* Label(const std::string& name) { return engine().CreateNode(name)->AddComponent<Text>("-"); }
};

TEST_F(ValueHoldersTest, NumberWritesEveryLabelAndEmptyOnlyForExactZero) {
  uNumber coins;
  coins.prefix = "₹ ";
  coins.suffix = " won";
  coins.formatWithCommas = true;
  coins.displayEmptyIfZero = true;
  // The empty handle in the middle stands for a label that is gone. Writing has to step over it
  // and still reach "B".
  coins.textComps = {Label("A"), Weak<Text>(), Label("B")};
  struct Case {
    double value;
    const char* text;
  };
  // Emptiness depends on the value and not on the rounded text: 0.4 shows as 0 with prefix and
  // suffix, and only exact 0 gives an empty label. -0.5 is rounded away from zero to -1.
  for (Case c : {Case{0, ""}, {0.4, "₹ 0 won"}, {12500, "₹ 12,500 won"}, {-0.5, "₹ -1 won"}}) {
    coins.value(c.value);
    EXPECT_EQ(TextOf("A"), c.text) << c.value;
    EXPECT_EQ(TextOf("B"), c.text) << c.value;
  }
  coins.displayEmptyIfZero = false;
  coins.value(0);
  EXPECT_EQ(TextOf("A"), "₹ 0 won");
}

TEST_F(ValueHoldersTest, InterpolatedNumberCountsOnRealTimeAndEndsOnTheValue) {
  uNumber score;
  score.textComps = {Label("Score")};
  // The arguments are target, start and seconds. value() gives the target 100 from the start,
  // while the label begins at 0 and catches up.
  score.InterpolateValue(100, 0, 1);
  EXPECT_EQ(score.value(), 100);
  EXPECT_EQ(TextOf("Score"), "0");
  EXPECT_NE(score.cr(), 0u);
  Time::timeScale(0);  // real time goes on while the frame clock is paused
  // 15 frames at 30 a second are 0.5 s, half of the count from 0 to 100.
  Frames(15);
  EXPECT_EQ(TextOf("Score"), "50");
  score.InterpolateValue(10, 100, 1);  // replaces the running count
  Frames(31);
  EXPECT_EQ(TextOf("Score"), "10");
  EXPECT_EQ(score.cr(), 0u);
}

TEST_F(ValueHoldersTest, HolderDestroyedWhileCountingStopsItsCount) {
  auto score = std::make_unique<uNumber>();
  score->textComps = {Label("Score")};
  score->InterpolateValue(100, 0, 1);
  // The id is taken first, because the holder cannot be asked for it after reset().
  const RoutineId running = score->cr();
  score.reset();
  EXPECT_FALSE(Routines::IsRunning(running));
  // There is no check after this: the frames give a routine left behind the chance to touch the
  // destroyed holder.
  Frames(5);
}

TEST_F(ValueHoldersTest, StringAndImageHoldersWriteTheirTargets) {
  uString name;
  name.textComps = {Label("Name")};
  name.value("Asha");
  EXPECT_EQ(TextOf("Name"), "Asha");

  auto* picture = engine().CreateNode("Avatar")->AddComponent<Image>();
  uImage avatar;
  avatar.imageComps = {picture};
  auto texture = std::make_shared<Texture>(2, 2);
  avatar.sprite(Sprite::Whole(texture));
  // Compares shared pointers, so the picture must hold this very texture and not an equal copy.
  EXPECT_EQ(picture->sprite().texture, texture);
  EXPECT_EQ(avatar.sprite().texture, texture);
}

}  // namespace
}  // namespace ludo
