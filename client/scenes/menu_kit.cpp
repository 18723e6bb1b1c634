// Builders of the member area's cards, lines, fields and lists.
#include "client/scenes/menu_kit.h"

#include <utility>

#include "client/platform/engine.h"
#include "client/platform/image.h"
#include "client/platform/paint.h"
#include "client/scenes/lobby_widgets.h"
#include "client/scenes/ui_kit.h"

namespace ludo::menu_ui {

namespace colors = ui::colors;

namespace {
// Builds the building blocks of the account panels: a builder adds nodes under the parent it is
// given and returns the piece the caller keeps. Value labels and cells start empty, to be filled
// later through those pointers. Positions are relative to the parent, so what goes into a card is
// measured from the card's corner, not the screen's. A list is built first, then rows in it, then
// cells in a row.
constexpr Color kRowColor = Color::Rgb(0x222C5E);
constexpr float kLineHeight = 52;
}  // namespace

Node* Card(Node* parent, std::string name, float y, float h, std::string heading) {
  // The heading takes y 16 to 64 of the card, so content has to start below that; callers begin at
  // about 70.
  Node* card = ui::Panel(parent, std::move(name), kMargin, y, kContentWidth, h);
  ui::Label(card, "Heading", 28, 16, kContentWidth - 56, 48, std::move(heading), 30, colors::kGold, HAlign::Left,
            true);
  return card;
}

Text* DetailLine(Node* card, std::string name, float y, std::string caption, bool highlight) {
  // The caption is named from `name` before the next call moves the string away; swapping the two
  // calls would lose that name.
  ui::Label(card, name + "Caption", 28, y, 250, kLineHeight, std::move(caption), 25, colors::kMuted);
  // The value box starts at 280 and is 664 - 308 = 356 wide, so it ends at 636, leaving the same
  // 28 margin as the caption has on the left.
  Text* value = ui::Label(card, std::move(name), 280, y, kContentWidth - 308, kLineHeight, "", 27,
                          highlight ? colors::kGold : colors::kText, HAlign::Right, highlight);
  value->minFontSize(18);
  return value;
}

Text* Figure(Node* card, std::string name, float x, float y, float w, std::string caption) {
  Text* figure = ui::Label(card, name, x, y, w, 60, "", 40, colors::kGold, HAlign::Center, true);
  figure->minFontSize(22);
  ui::Label(card, name + "Caption", x, y + 58, w, 34, std::move(caption), 22, colors::kMuted, HAlign::Center);
  return figure;
}

std::vector<Text*> FigureRow(Node* card, float y, std::initializer_list<std::pair<std::string, std::string>> figures) {
  std::vector<Text*> labels;
  // Three figures get 664 / 3, about 221 units each. An empty list skips the loop and returns no
  // labels.
  const float w = kContentWidth / static_cast<float>(figures.size());
  // The count of labels made so far gives the column: 0, then about 221, then 443. Labels come
  // back in the order given, and callers pick them by index.
  for (const auto& [name, caption] : figures)
    labels.push_back(Figure(card, name, w * static_cast<float>(labels.size()), y, w, caption));
  return labels;
}

InputField* FormField(Node* parent, std::string name, float x, float y, float w, std::string caption,
                      std::string prompt, bool password) {
  ui::Label(parent, name + "Caption", x + 6, y, w - 12, 34, std::move(caption), 22, colors::kMuted);
  // Caption and field together take 36 + 68 = 104 units, which fits the 110 step callers use
  // between lines.
  return ui::TextField(parent, std::move(name), x, y + 36, w, 68, std::move(prompt), password);
}

Button* ActionButton(Node* parent, std::string name, float y, std::string label) {
  return ui::RoundButton(parent, std::move(name), kMargin, y, kContentWidth, 88, std::move(label), colors::kGold,
                         colors::kDarkText, 32);
}

Node* List(Node* panel, const std::string& name, float y, float h,
           std::initializer_list<std::pair<float, std::string>> heads) {
  Node* list = lobby_ui::ScrollingList(panel, name, kMargin, y, kContentWidth, h);
  Node* headLine = AddNode(list, name + "Heads", 0, 0, kContentWidth, 40);
  // The x of a head is measured from the list's left edge, as cell positions are in a row, so the
  // two must be changed together.
  for (const auto& [x, head] : heads) ui::Label(headLine, head + "Head", x, 0, 200, 40, head, 21, colors::kMuted);
  return list;
}

Node* Row(Node* list, std::string name, float h) {
  Node* row = AddNode(list, std::move(name), 0, 0, kContentWidth, h);
  row->SetActive(false);
  row->AddComponent<Image>(kRowColor, paint::Shape::RoundedRect, 20)->raycastTarget(false);
  return row;
}

Text* Cell(Node* row, std::string name, float x, float w, float h, int size, HAlign align) {
  Text* cell = ui::Label(row, std::move(name), x, 0, w, h, "", size, colors::kText, align);
  cell->minFontSize(16);
  return cell;
}

}  // namespace ludo::menu_ui
