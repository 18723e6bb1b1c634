// Pieces the member area's panels are built from, in the look of ui_kit: captions with values, form fields, lists.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/platform/button.h"
#include "client/platform/input_field.h"
#include "client/platform/node.h"
#include "client/platform/text.h"

namespace ludo::menu_ui {

// The width of a panel's content and its left margin on the 720-wide screen.
inline constexpr float kMargin = 28;
inline constexpr float kContentWidth = 664;

// A card with a bold heading at its top.
Node* Card(Node* parent, std::string name, float y, float h, std::string heading);
// A caption on the left of a card line and the value's label named `name` on its right; returns the value label.
Text* DetailLine(Node* card, std::string name, float y, std::string caption, bool highlight = false);
// A big figure with its caption under it, in a box of (x, y, w) on a card; returns the figure's label.
Text* Figure(Node* card, std::string name, float x, float y, float w, std::string caption);
// Figures side by side across a card at `y`, each given as its label's name and its caption; returns the labels.
std::vector<Text*> FigureRow(Node* card, float y, std::initializer_list<std::pair<std::string, std::string>> figures);
// A caption above a text field of width `w` at (x, y) of `parent`; the field's prompt is its placeholder.
InputField* FormField(Node* parent, std::string name, float x, float y, float w, std::string caption,
                      std::string prompt, bool password = false);
// The panel's wide action button.
Button* ActionButton(Node* parent, std::string name, float y, std::string label);
// A scrolling list "<name>List" at `y` of the panel, `h` high, whose first child is a line of column heads
// (it stays when the rows are refilled). Returns the list.
Node* List(Node* panel, const std::string& name, float y, float h, std::initializer_list<std::pair<float, std::string>> heads);
// A row of a list: a rounded strip `h` high, hidden until filled.
Node* Row(Node* list, std::string name, float h);
// A cell of a row at `x`, `w` wide.
Text* Cell(Node* row, std::string name, float x, float w, float h, int size = 24, HAlign align = HAlign::Left);

}  // namespace ludo::menu_ui
