// Layout of the colour buttons: a disc of each token colour with a ring behind it as the "selected" mark.
#include "client/scenes/colour_choice.h"

#include <array>

#include "client/core/player_local_preference.h"
#include "client/platform/engine.h"
#include "client/scenes/ui_kit.h"

namespace ludo {

Color TokenColour(TokenColor color) {
  constexpr std::array<Color, 4> kColours{ui::colors::kRed, ui::colors::kBlue, ui::colors::kGreenToken,
                                          ui::colors::kYellow};
  return kColours[static_cast<std::size_t>(color) % kColours.size()];
}

void BuildColourChoice(Node* panel, float y) {
  constexpr std::array<const char*, 4> kColorNames{"RED", "BLUE", "GREEN", "YELLOW"};
  ui::Label(panel, "ColorTitle", 40, y, 560, 40, "Your colour", 30, ui::colors::kMuted);
  for (int i = 0; i < 4; ++i) {
    float x = 52 + i * 142.f;
    Node* n = AddNode(panel, std::string("Color_") + kColorNames[i], x, y + 52, 112, 112);
    // The mark sits behind the colour disc: a bright ring around it.
    Node* mark = AddNode(n, "Indicator", -10, -10, 132, 132);
    mark->AddComponent<Image>(Color{1, 1, 1, 1}, paint::Shape::Ring, 8)->raycastTarget(false);
    Node* disc = AddNode(n, "Disc", 6, 6, 100, 100);
    disc->AddComponent<Image>(TokenColour(static_cast<TokenColor>(i)), paint::Shape::Circle)->raycastTarget(false);
    Node* shine = AddNode(disc, "Shine", 28, 20, 44, 26);
    shine->AddComponent<Image>(Color{1, 1, 1, 0.35f}, paint::Shape::Circle)->raycastTarget(false);
    n->AddComponent<Image>(Color{1, 1, 1, 0}, paint::Shape::Circle);  // the touch area
    auto* selection = n->AddComponent<TokenSelection>();
    selection->color_ = static_cast<TokenColor>(i);
    selection->tokenButton = n->AddComponent<Button>();
    selection->indicator = mark;
  }
}

}  // namespace ludo
