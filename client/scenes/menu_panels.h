// The member area's panels in side-menu order: each panel file offers one builder, listed once in menu_panels.cpp.
#pragma once

#include <span>

#include "client/platform/node.h"

namespace ludo {

// Fills a panel's node (the full screen below the member area's top bar, 720 x 1160, hidden while built).
using MenuPanelBuilder = void (*)(Node* panel);

struct MenuPanel {
  const char* name;   // the panel's node, e.g. "DashboardPanel"; its side-menu entry is "Menu" + name
  const char* title;  // its side-menu entry and the top bar's title while it is shown
  MenuPanelBuilder build;
};

std::span<const MenuPanel> MenuPanels();

// The height of the top bar above every panel.
inline constexpr float kMenuTopBarHeight = 120;

}  // namespace ludo
