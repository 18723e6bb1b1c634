// Pieces the lobby's screens are built from: modal panels over the screen, icons, icon buttons and mode cards.
#pragma once

#include <string>

#include "client/platform/button.h"
#include "client/platform/image.h"
#include "client/platform/node.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo::lobby_ui {

// A hidden full-screen layer that dims what is behind it and takes every press.
Node* DimLayer(Node& root, std::string name);
// A DimLayer holding a rounded panel at (x, y, w, h) with a bold title at its top. Returns the layer; the
// panel is its child "Panel".
Node* Modal(Node& root, std::string name, float x, float y, float w, float h, std::string title);
// The round close control at the top right of a modal's panel; it hides the modal.
Button* CloseButton(Node* modal, std::string name);
// A hidden full-screen screen over the lobby: the background, the title "<name>Title" at the top left and
// the close control "Close<name>Button" at the top right, which hides it. Returns the layer "<name>Overlay".
Node* ScreenOverlay(Node& root, const std::string& name, std::string title);
// A Modal with one wrapped message "<name>Text" (written into `text`) and an OK button "<name>Ok" that closes it.
Node* MessageModal(Node& root, const std::string& name, const std::string& title, Weak<Text>& text);

// The entry fee's stepper across a 640-wide panel at `y` (96 high): "<prefix>MinusButton", the field
// "<prefix>EntryFeeField" with its label "<prefix>EntryFeeAmount" (showing 500), and "<prefix>PlusButton".
struct FeeStepper {
  Button* minus = nullptr;
  Text* amount = nullptr;
  Button* plus = nullptr;
};
FeeStepper BuildFeeStepper(Node* panel, const std::string& prefix, float y);

// A picture that takes no presses.
Image* Icon(Node* parent, std::string name, float x, float y, float w, float h, Sprite sprite,
            Color color = Color{1, 1, 1, 1});
// A round button with an icon and a caption under it; the node carries the Button.
Button* IconButton(Node* parent, std::string name, float x, float y, float size, Sprite icon, Color fill,
                   std::string caption);
// A big rounded mode button: a white icon above a title and a line; the node carries the Button.
Button* ModeCard(Node* parent, std::string name, float x, float y, float w, float h, Color fill, Sprite icon,
                 std::string title, std::string subtitle);
// A low rounded button with a white icon on the left of its title; the node carries the Button.
Button* ModeStrip(Node* parent, std::string name, float x, float y, float w, float h, Color fill, Sprite icon,
                  std::string title);

// A masked viewport "<name>View" at (x, y, w, h) of `parent` that scrolls its list "<name>List" of rows laid out
// top to bottom, 10 apart. Returns the list.
Node* ScrollingList(Node* parent, const std::string& name, float x, float y, float w, float h);

}  // namespace ludo::lobby_ui
