// Layout of the member area's report rows.
#include "client/scenes/report_row.h"

#include "client/platform/engine.h"
#include "client/platform/image.h"
#include "client/platform/paint.h"
#include "client/scenes/menu_kit.h"
#include "client/scenes/ui_kit.h"

namespace ludo::report_ui {

namespace colors = ui::colors;

namespace {
constexpr float kWidth = menu_ui::kContentWidth;
constexpr float kHeadingHeight = 72;
constexpr float kLineHeight = 62;
constexpr float kColumnWidth = (kWidth - 48) / 2;
}  // namespace

Node* RowCard(Node* list, const std::string& name, int fieldCount) {
  const int lines = (fieldCount + 1) / 2;
  return menu_ui::Row(list, name, kHeadingHeight + lines * kLineHeight + 14);
}

Text* Badge(Node* card) {
  Node* badge = AddNode(card, "Badge", 16, 12, 50, 50);
  badge->AddComponent<Image>(colors::kPanelEdge, paint::Shape::Circle)->raycastTarget(false);
  Text* number = ui::Label(badge, "Number", 0, 0, 50, 50, "", 24, colors::kGold, HAlign::Center, true);
  number->minFontSize(14);
  return number;
}

Text* Title(Node* card, bool besideBadge, bool beforeTag) {
  const float x = besideBadge ? 82 : 24;
  Text* title = ui::Label(card, "Title", x, 12, kWidth - x - (beforeTag ? 220 : 24), 50, "", 29, colors::kText, HAlign::Left, true);
  title->minFontSize(20);
  return title;
}

Text* Tag(Node* card) {
  Text* tag = ui::Label(card, "Tag", kWidth - 224, 12, 200, 50, "", 27, colors::kGold, HAlign::Right, true);
  tag->minFontSize(18);
  return tag;
}

Text* FieldValue(Node* card, int i, const std::string& name, const std::string& caption) {
  const float x = 24 + (i % 2) * kColumnWidth;
  const float y = kHeadingHeight + (i / 2) * kLineHeight;
  ui::Label(card, name + "Caption", x, y, kColumnWidth - 12, 26, caption, 19, colors::kMuted);
  Text* value = ui::Label(card, name, x, y + 26, kColumnWidth - 12, 34, "", 24, colors::kText);
  value->minFontSize(16);
  return value;
}

}  // namespace ludo::report_ui
