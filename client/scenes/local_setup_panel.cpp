// Layout of the local-match setup panel and the wiring of its selectors to the setup screen.
#include "client/scenes/local_setup_panel.h"

#include "client/core/player_local_preference.h"
#include "client/core/seat_row.h"
#include "client/platform/engine.h"
#include "client/scenes/colour_choice.h"
#include "client/scenes/ui_kit.h"
#include "rules/seats.h"

namespace ludo {
namespace {

// The seating of a local match: the colour seat `seat` plays, or the panel's edge colour when the
// player count leaves the seat out.
Color SeatColourOf(int seat, TokenColor chosen, TotalPlayer count) {
  const rules::SeatList seats =
      rules::SeatList::ForLocalMatch(SeatCount(count), static_cast<rules::Color>(static_cast<int>(chosen)));
  if (seat < 0 || seat >= seats.Count()) return ui::colors::kPanelEdge;
  return TokenColour(static_cast<TokenColor>(rules::ColorIndex(seats.At(seat))));
}

void BuildPlayerCountButtons(Node* panel) {
  ui::Label(panel, "PlayersTitle", 40, 222, 560, 40, "Players", 30, ui::colors::kMuted);
  for (int i = 0; i < 3; ++i) {
    float x = 40 + i * 192.f;
    Node* n = AddNode(panel, "Players_" + std::to_string(i + 2), x, 272, 176, 92);
    Node* mark = AddNode(n, "Indicator", -5, -5, 186, 102);
    mark->AddComponent<Image>(ui::colors::kGold, paint::Shape::RoundedRect, 26)->raycastTarget(false);
    Node* face = AddNode(n, "Face", 0, 0, 176, 92);
    face->AddComponent<Image>(ui::colors::kPanelEdge, paint::Shape::RoundedRect, 22)->raycastTarget(false);
    ui::Label(face, "Label", 0, 0, 176, 92, std::to_string(i + 2) + " Players", 30, ui::colors::kText, HAlign::Center,
              true);
    n->AddComponent<Image>(Color{1, 1, 1, 0}, paint::Shape::RoundedRect, 22);
    auto* item = n->AddComponent<TotalPlayerItemList>();
    item->player_ = static_cast<TotalPlayer>(i);
    item->button = n->AddComponent<Button>();
    item->indicator = mark;
  }
}

void BuildSeatRows(Node* panel, PlayerLocalPreference* screen) {
  ui::Label(panel, "SeatsTitle", 40, 396, 560, 40, "Seats", 30, ui::colors::kMuted);
  for (int i = 0; i < 4; ++i) {
    float y = 446 + i * 112.f;
    Node* row = AddNode(panel, "Seat" + std::to_string(i + 1), 40, y, 560, 96);
    // The seat's number on a disc of the colour it will play.
    Node* disc = AddNode(row, "SeatColour" + std::to_string(i + 1), 0, 26, 44, 44);
    auto* colour = disc->AddComponent<Image>(ui::colors::kRed, paint::Shape::Circle);
    colour->raycastTarget(false);
    ui::Label(row, "Number", 0, 0, 44, 96, std::to_string(i + 1), 28, ui::colors::kDarkText, HAlign::Center, true);
    InputField* field =
        ui::TextField(row, "PlayerName" + std::to_string(i + 1), 54, 8, 300, 80, "Player" + std::to_string(i + 1));
    field->characterLimit(24);
    Button* type = ui::RoundButton(row, "SeatType" + std::to_string(i + 1), 370, 8, 190, 80, "Human",
                                   Color::Rgb(0x2E7D6B), ui::colors::kText, 28);
    auto* seatRow = row->AddComponent<SeatRow>();
    seatRow->seat = i;
    seatRow->typeLabel = type->node()->FindChild("Label")->GetComponent<Text>();
    seatRow->typeBackground = type->node()->GetComponent<Image>();
    seatRow->colourMark = colour;
    seatRow->seatColourOf = SeatColourOf;
    screen->playerName.push_back(field);
    screen->seatTypeButtons.push_back(type);
  }
}

}  // namespace

Node* BuildLocalSetupPanel(Node* parent) {
  Node* panel = ui::Panel(parent, "LocalSetupPanel", 40, 196, 640, 1050);
  // Built hidden and shown once wired, so every component's first show sees its references set.
  panel->SetActive(false);
  auto* screen = panel->AddComponent<PlayerLocalPreference>();
  BuildColourChoice(panel, 28);
  BuildPlayerCountButtons(panel);
  BuildSeatRows(panel, screen);
  ui::Label(panel, "Hint", 40, 888, 560, 30, "Empty names play as Player1, Player2, ...", 24, ui::colors::kMuted,
            HAlign::Center);
  screen->savebutton =
      ui::RoundButton(panel, "StartButton", 120, 938, 400, 84, "START", ui::colors::kGold, ui::colors::kDarkText, 40);
  panel->SetActive(true);
  return panel;
}

}  // namespace ludo
