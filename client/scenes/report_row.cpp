// Layout of the member area's report rows.
#include "client/scenes/report_row.h"

#include <cmath>

#include "client/platform/engine.h"
#include "client/platform/graphic.h"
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
constexpr float kWrappedLineSkip = 28;  // from one line of 24 px DejaVu Sans to the next
}  // namespace

std::vector<FieldPlace> PlaceFields(const std::vector<int>& wideLines, int& lines) {
  std::vector<FieldPlace> places;
  int line = 0, column = 0;
  auto y = [&] { return kHeadingHeight + static_cast<float>(line) * kLineHeight; };
  for (const int wide : wideLines) {
    if (wide > 0) {
      if (column > 0) ++line, column = 0;
      places.push_back({24, y(), kWidth - 48, wide});
      line += wide;
    } else {
      places.push_back({24 + static_cast<float>(column) * kColumnWidth, y(), kColumnWidth, 1});
      if (++column == 2) ++line, column = 0;
    }
  }
  lines = line + (column > 0 ? 1 : 0);
  return places;
}

Node* RowCard(Node* list, const std::string& name, int lines) {
  return menu_ui::Row(list, name, kHeadingHeight + static_cast<float>(lines) * kLineHeight + 14);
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

Text* FieldValue(Node* card, const FieldPlace& place, const std::string& name, const std::string& caption) {
  ui::Label(card, name + "Caption", place.x, place.y, place.w - 12, 26, caption, 19, colors::kMuted);
  const float room = static_cast<float>(place.lines) * kLineHeight - 28;
  // A wrapped value shows whole lines only: its box is as many lines of its text as fit.
  const float h = place.lines == 1 ? room : std::floor(room / kWrappedLineSkip) * kWrappedLineSkip;
  Text* value = ui::Label(card, name, place.x, place.y + 26, place.w - 12, h, "", 24, colors::kText);
  if (place.lines == 1) {
    value->minFontSize(16);
  } else {
    // A long text reads on as many lines as the box holds; what is past them stays inside the row.
    value->overflow(TextOverflow::Wrap);
    value->vAlign(VAlign::Top);
    value->node()->AddComponent<RectMask>();
  }
  return value;
}

}  // namespace ludo::report_ui
