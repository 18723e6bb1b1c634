// The look of every screen: colours, the background, panels, labels, buttons and text fields built the same way.
#pragma once

#include <string>

#include "client/platform/button.h"
#include "client/platform/image.h"
#include "client/platform/input_field.h"
#include "client/platform/node.h"
#include "client/platform/text.h"
#include "client/platform/toggle.h"

namespace ludo::ui {

namespace colors {
inline constexpr Color kBackgroundTop = Color::Rgb(0x1B2450);
inline constexpr Color kBackgroundBottom = Color::Rgb(0x0B1026);
inline constexpr Color kPanel = Color::Rgb(0x18204A);
inline constexpr Color kPanelEdge = Color::Rgb(0x2C3870);
inline constexpr Color kField = Color::Rgb(0x0F1638);
inline constexpr Color kGold = Color::Rgb(0xF9B233);
inline constexpr Color kGreen = Color::Rgb(0x2EBD59);
inline constexpr Color kText = Color::Rgb(0xFFFFFF);
inline constexpr Color kMuted = Color::Rgb(0x9AA4D6);
inline constexpr Color kDarkText = Color::Rgb(0x1A1A2E);
inline constexpr Color kRed = Color::Rgb(0xE53935);
inline constexpr Color kBlue = Color::Rgb(0x1E88E5);
inline constexpr Color kGreenToken = Color::Rgb(0x43A047);
inline constexpr Color kYellow = Color::Rgb(0xFDD835);
}  // namespace colors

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
