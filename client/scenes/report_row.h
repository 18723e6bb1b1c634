// The member area's report rows: a numbered card with a bold title, a tag on the right and captioned values in
// two columns (a long one across both), each label wired to its row component's text element.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "client/platform/node.h"
#include "client/platform/object.h"
#include "client/platform/text.h"
#include "client/scenes/menu_kit.h"

namespace ludo::report_ui {

// One captioned value of a row: `element` is the row component's label, `name` its node's name.
template <class Item>
struct Field {
  const char* caption;
  Weak<Text> Item::*element;
  const char* name;
  int wideLines = 0;  // above 0: the value spans both columns, this many lines tall, its text wrapped
};

// Where a field's caption and value go on the card.
struct FieldPlace {
  float x, y, w;
  int lines;  // 1: one line cut to its column; more: the full width, wrapped
};

// The parts every row has; a null member leaves that part out.
template <class Item>
struct Heading {
  Weak<Text> Item::*badge = nullptr;  // the round number badge on the left
  Weak<Text> Item::*title = nullptr;  // the bold line beside it
  Weak<Text> Item::*tag = nullptr;    // the gold value on the right
};

// Two fields a line in field order, a wide one on lines of its own; `lines` gets how many lines they take.
std::vector<FieldPlace> PlaceFields(const std::vector<int>& wideLines, int& lines);
// A hidden row card under `list` with room for `lines` lines of fields; it carries no component yet.
Node* RowCard(Node* list, const std::string& name, int lines);
Text* Badge(Node* card);
// The title reaches the right edge when the row has no tag.
Text* Title(Node* card, bool besideBadge, bool beforeTag);
Text* Tag(Node* card);
// The value label of a field at its place below the heading, with its caption.
Text* FieldValue(Node* card, const FieldPlace& place, const std::string& name, const std::string& caption);

// Builds a hidden row card with an `Item` on it, its labels wired as `heading` and `fields` say.
template <class Item>
Node* ReportRow(Node* list, const std::string& name, Heading<Item> heading, std::initializer_list<Field<Item>> fields) {
  std::vector<int> wideLines;
  for (const Field<Item>& field : fields) wideLines.push_back(field.wideLines);
  int lines = 0;
  const std::vector<FieldPlace> places = PlaceFields(wideLines, lines);
  Node* card = RowCard(list, name, lines);
  auto* item = card->AddComponent<Item>();
  if (heading.badge) item->*heading.badge = Badge(card);
  if (heading.title) item->*heading.title = Title(card, heading.badge != nullptr, heading.tag != nullptr);
  if (heading.tag) item->*heading.tag = Tag(card);
  std::size_t i = 0;
  for (const Field<Item>& field : fields)
    item->*field.element = FieldValue(card, places[i++], field.name, field.caption);
  return card;
}

// A report panel: a list headed `heading` under `panel`, which the screen `Screen` added to the panel fills
// with rows that `row` builds.
template <class Screen>
void ReportPanel(Node* panel, const std::string& listName, const std::string& heading, Node* (*row)(Node*)) {
  Node* list = menu_ui::List(panel, listName, 24, 1110, {{24, heading}});
  auto* screen = panel->AddComponent<Screen>();
  screen->rowTemplate = row;
  screen->parent = list;
}

}  // namespace ludo::report_ui
