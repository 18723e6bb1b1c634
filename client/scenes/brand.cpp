// The game's mark from rounded squares and circles.
#include "client/scenes/brand.h"

#include <array>

#include "client/platform/engine.h"
#include "client/platform/image.h"
#include "client/scenes/ui_kit.h"

namespace ludo::ui {

// The mark is a rounded plate with four homes in a 2x2 grid: i % 2 picks the column and i / 2 the
// row, so red and green sit on top, blue and yellow below. Everything scales with `size`, and
// touches pass through every image.
Node* BrandMark(Node* parent, float x, float y, float size) {
  Node* mark = AddNode(parent, "BrandMark", x, y, size, size);
  mark->AddComponent<Image>(colors::kPanelEdge, paint::Shape::RoundedRect, static_cast<int>(size * 0.16f))
      ->raycastTarget(false);
  const std::array<Color, 4> homes{colors::kRed, colors::kGreenToken, colors::kBlue, colors::kYellow};
  // Three gaps and two cells fill the side exactly: size 100 gives gap 6 and cell 41, and 6 + 41 +
  // 6 + 41 + 6 = 100.
  const float gap = size * 0.06f, cell = (size - 3 * gap) / 2;
  for (int i = 0; i < 4; ++i) {
    const float cx = gap + (i % 2) * (cell + gap), cy = gap + (i / 2) * (cell + gap);
    Node* home = AddNode(mark, "Home" + std::to_string(i), cx, cy, cell, cell);
    home->AddComponent<Image>(homes[i], paint::Shape::RoundedRect, static_cast<int>(cell * 0.22f))
        ->raycastTarget(false);
    Node* token = AddNode(home, "Token", cell * 0.25f, cell * 0.25f, cell * 0.5f, cell * 0.5f);
    token->AddComponent<Image>(Color{1, 1, 1, 1}, paint::Shape::Circle)->raycastTarget(false);
    // The token is half a cell wide, so 0.11 + 0.28 + 0.11 = 0.5 centres the core in it.
    Node* core = AddNode(token, "Core", cell * 0.11f, cell * 0.11f, cell * 0.28f, cell * 0.28f);
    core->AddComponent<Image>(homes[i], paint::Shape::Circle)->raycastTarget(false);
  }
  return mark;
}

}  // namespace ludo::ui
