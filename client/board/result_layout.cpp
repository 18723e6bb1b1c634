// The result popup's layout: the dimmed screen, the title picture, the list of places and the menu button.
#include "client/board/result_layout.h"

#include <string>

#include "client/board/board_art.h"
#include "client/common/palette.h"
#include "client/platform/engine.h"
#include "client/platform/layout.h"
#include "client/platform/paint.h"

namespace ludo {
namespace {

using namespace ui::colors;  // the app's palette

constexpr float kListWidth = 520;

Text* Label(Node* parent, std::string name, Rect at, std::string text, int size, Color color, HAlign align,
            bool bold = false) {
  auto* label =
      AddNode(parent, std::move(name), at.x, at.y, at.w, at.h)->AddComponent<Text>(std::move(text), size, color, align);
  label->bold(bold);
  return label;
}

Image* Fill(Node* node, Color color, paint::Shape shape, int radius = 0) {
  auto* image = node->AddComponent<Image>(color, shape, radius);
  image->raycastTarget(false);
  return image;
}

// One result line: the place in a gold disc, the seat's colour and its name (cut with an ellipsis).
Node* ResultLine(Node* list) {
  // Four lines and the heading fit the list's height: every seat of a four-seat match is listed.
  Node* line = AddNode(list, "ResultLine", 0, 0, kListWidth, 72);
  line->SetActive(false);
  Fill(line, kField, paint::Shape::RoundedRect, 20);
  auto* item = line->AddComponent<WinnerItemList>();
  Fill(AddNode(line, "PlaceDisc", 14, 9, 54, 54), kGold, paint::Shape::Circle);
  item->winPlaceText = Label(line, "Place", {14, 9, 54, 54}, "", 30, kDarkText, HAlign::Center, true);
  item->tokenColorImage = Fill(AddNode(line, "ColourDot", 92, 20, 32, 32), Color{1, 1, 1, 1}, paint::Shape::Circle);
  item->usernameText =
      Label(line, "PlayerName", {140, 0, kListWidth - 160, 72}, "", 30, Color{1, 1, 1, 1}, HAlign::Left, true);
  item->usernameText->overflow(TextOverflow::Ellipsis);
  item->usernameText->minFontSize(21);  // a long name gets smaller before it is cut
  return line;
}

}  // namespace

OnWinner* BuildResultPopup(Node* parent, const std::array<Player*, 4>& seats) {
  Node* result = AddNode(parent, "Result", 0, 0, kCanvasWidth, kCanvasHeight);
  auto* screen = result->AddComponent<OnWinner>();
  screen->players.assign(seats.begin(), seats.end());

  Node* popup = AddNode(result, "WinPopup", 0, 0, kCanvasWidth, kCanvasHeight);
  popup->AddComponent<Image>(Color{0.02f, 0.03f, 0.1f, 0.78f});  // also keeps presses off the board
  popup->SetActive(false);
  screen->winPopup = popup;
  Node* panel = AddNode(popup, "ResultPanel", 50, 190, 620, 860);
  Fill(panel, kPanelEdge, paint::Shape::RoundedRect, 34);
  Fill(AddNode(panel, "Face", 3, 3, 614, 854), kPanel, paint::Shape::RoundedRect, 32);

  screen->youWin = board_art::Trophy(320);
  screen->youLoose = board_art::Medal(320);
  screen->youWinTextImage = AddNode(panel, "TitlePicture", 230, 36, 160, 160)->AddComponent<Image>();
  screen->youWinTextImage->sprite(screen->youWin);
  screen->youWinTextImage->raycastTarget(false);
  Label(panel, "Title", {20, 206, 580, 64}, "MATCH OVER", 52, kGold, HAlign::Center, true);
  Label(panel, "Subtitle", {20, 270, 580, 40}, "Final places", 28, kMuted, HAlign::Center);

  Node* list = AddNode(panel, "Places", 50, 330, kListWidth, 360);
  auto* stack = list->AddComponent<VerticalLayout>();
  stack->spacing = 12;
  Node* header = AddNode(list, "PlacesHeader", 0, 0, kListWidth, 30);
  Label(header, "PlaceHeading", {14, 0, 80, 30}, "PLACE", 18, kMuted, HAlign::Left, true);
  Label(header, "PlayerHeading", {140, 0, 200, 30}, "PLAYER", 18, kMuted, HAlign::Left, true);
  screen->parent = list;
  screen->lineTemplate = [](Node* container) { return ResultLine(container); };

  Node* menu = AddNode(panel, "MenuButton", 110, 730, 400, 88);
  menu->AddComponent<Image>(kGold, paint::Shape::RoundedRect, 30);
  screen->menuButton = menu->AddComponent<Button>();
  Label(menu, "Label", {0, 0, 400, 88}, "BACK TO LOBBY", 32, kDarkText, HAlign::Center, true)->raycastTarget(false);

  for (float x : {120.f, 500.f}) {
    Node* burst = AddNode(panel, "Celebration", x, 110, 10, 10);
    screen->system.push_back(burst->AddComponent<ParticleEffect>());
  }
  return screen;
}

}  // namespace ludo
