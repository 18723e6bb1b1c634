// The look of every screen: colours, the background, panels, labels, buttons and text fields built the same way.
#pragma once

#include <string>

#include "client/common/palette.h"
#include "client/platform/button.h"
#include "client/platform/image.h"
#include "client/platform/input_field.h"
#include "client/platform/node.h"
#include "client/platform/text.h"
#include "client/platform/toggle.h"

namespace ludo::ui {

// The full-screen gradient behind a scene (it also catches presses that miss every control).
Node* Background(Node& root);
// A rounded panel.
Node* Panel(Node* parent, std::string name, float x, float y, float w, float h, Color color = colors::kPanel);
Text* Label(Node* parent, std::string name, float x, float y, float w, float h, std::string text, int size = 30,
            Color color = colors::kText, HAlign align = HAlign::Left, bool bold = false);
// A rounded button with a centred label; the node carries the Button.
Button* RoundButton(Node* parent, std::string name, float x, float y, float w, float h, std::string label,
                    Color fill = colors::kGold, Color labelColor = colors::kDarkText, int size = 32);
// A text field with a placeholder; the node carries the InputField.
InputField* TextField(Node* parent, std::string name, float x, float y, float w, float h, std::string placeholder,
                      bool password = false);
// A square check box; the node carries the Toggle.
Toggle* CheckBox(Node* parent, std::string name, float x, float y, float size);

}  // namespace ludo::ui
