// The "Menus" scene: the member area's top bar, its panels (one shown at a time), the side menu and the notices.
#include "client/account/menu_manager.h"
#include "client/account/no_record_found.h"
#include "client/platform/engine.h"
#include "client/scenes/lobby_icons.h"
#include "client/scenes/lobby_widgets.h"
#include "client/scenes/menu_panels.h"
#include "client/scenes/overlay.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

namespace colors = ui::colors;

constexpr float kDrawerWidth = 520;
constexpr float kEntryHeight = 76;

// The bar above every panel: the side menu's switch, the shown panel's title and the way back to the lobby.
Text* BuildTopBar(Node* screen, CommonProfile* profile, Node* sidePanel) {
  Node* bar = AddNode(screen, "TopBar", 0, 0, kCanvasWidth, kMenuTopBarHeight);
  bar->AddComponent<Image>(colors::kPanel);
  ui::RoundButton(bar, "MenuButton", 24, 22, 76, 76, "\xE2\x98\xB0", colors::kPanelEdge, colors::kText, 36)
      ->AddListener([sidePanel] { sidePanel->SetActive(!sidePanel->activeSelf()); });
  Text* title = ui::Label(bar, "MenuTitle", 120, 22, 400, 76, "", 38, colors::kText, HAlign::Left, true);
  title->minFontSize(26);
  ui::RoundButton(bar, "BackButton", 540, 22, 156, 76, "Lobby", colors::kGold, colors::kDarkText, 30)
      ->AddListener([profile] { profile->LoadLobby(); });
  return title;
}

// The side menu: one entry per panel; an entry shows its panel and names it in the top bar.
Node* BuildSidePanel(Node& root) {
  Node* layer = lobby_ui::DimLayer(root, "SidePanel");
  Node* drawer = AddNode(layer, "Drawer", 0, 0, kDrawerWidth, kCanvasHeight);
  drawer->AddComponent<Image>(colors::kPanel);
  lobby_ui::Icon(drawer, "MemberIcon", 28, 36, 72, 72, lobby_icons::Person());
  ui::Label(drawer, "DrawerTitle", 116, 36, 300, 72, "My account", 34, colors::kText, HAlign::Left, true);
  ui::RoundButton(drawer, "CloseMenuButton", kDrawerWidth - 96, 36, 72, 72, "\xE2\x9C\x95", colors::kPanelEdge,
                  colors::kText, 30)
      ->AddListener([layer] { layer->SetActive(false); });
  return layer;
}

void BuildEntries(Node* sidePanel, MenuManager* menu, Text* title) {
  Node* drawer = sidePanel->FindChild("Drawer");
  Node* list = lobby_ui::ScrollingList(drawer, "SideMenu", 24, 136, kDrawerWidth - 48, kCanvasHeight - 160);
  AddNode(list, "SideMenuTop", 0, 0, kDrawerWidth - 48, 2)->AddComponent<Image>(colors::kPanelEdge);
  int index = 0;
  for (const MenuPanel& panel : MenuPanels()) {
    ui::RoundButton(list, std::string("Menu") + panel.name, 0, 0, kDrawerWidth - 48, kEntryHeight, panel.title,
                    colors::kPanelEdge, colors::kText, 28)
        ->AddListener([menu, title, index, text = std::string(panel.title)] {
          menu->OnActivateMenu(index + menu->gap);
          title->text(text);
        });
    ++index;
  }
}

// The "no record" notice: a host node that stays shown and the modal it switches.
void BuildNoRecordFound(Node& root, Node* sidePanel) {
  Node* modal = lobby_ui::Modal(root, "NoRecordPanel", 70, 430, 580, 420, "No record found");
  Node* panel = modal->FindChild("Panel");
  Text* body = ui::Label(panel, "NoRecordText", 40, 110, 500, 150,
                         "There is nothing to show here, or the account service could not be reached. "
                         "Please try again later.",
                         27, colors::kMuted, HAlign::Center);
  body->overflow(TextOverflow::Wrap);
  Button* ok = ui::RoundButton(panel, "NoRecordOk", 40, 296, 500, 84, "OK", colors::kGold, colors::kDarkText, 34);
  Node* host = root.AddChild("NoRecordHost");
  host->SetActive(false);  // shown once wired, so that its first show binds the button
  auto* notice = host->AddComponent<NoRecordFound>();
  notice->panel = modal;
  notice->okButton = ok;
  notice->sidePanel = sidePanel;
  host->SetActive(true);
}

}  // namespace

void RegisterMenusScene() {
  Engine::RegisterScene("Menus", [](Node& root) {
    ui::Background(root);
    // Built hidden and shown once wired, so that every component's first show sees the whole screen.
    Node* screen = AddNode(&root, "MenuScreen", 0, 0, kCanvasWidth, kCanvasHeight);
    screen->SetActive(false);
    Node* panels = AddNode(screen, "MenuPanels", 0, kMenuTopBarHeight, kCanvasWidth,
                           kCanvasHeight - kMenuTopBarHeight);
    auto* menu = panels->AddComponent<MenuManager>();
    for (const MenuPanel& panel : MenuPanels()) {
      Node* node = AddNode(panels, panel.name, 0, 0, kCanvasWidth, kCanvasHeight - kMenuTopBarHeight);
      node->SetActive(false);
      panel.build(node);
    }
    Node* sidePanel = BuildSidePanel(root);
    auto* profile = screen->AddComponent<CommonProfile>();
    profile->sidePanel = sidePanel;
    Text* title = BuildTopBar(screen, profile, sidePanel);
    BuildEntries(sidePanel, menu, title);
    BuildNoRecordFound(root, sidePanel);
    BuildOverlay(root);
    screen->SetActive(true);
    // The dashboard first; the side menu leads to the others.
    menu->OnActivateMenu(menu->gap);
    title->text(MenuPanels().front().title);
  });
}

}  // namespace ludo
