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

// One of a row of three choice buttons: a face with its label over a gold mark shown when chosen. Returns
// the button's node; its "Indicator" child is the mark.
Node* ChoiceButton(Node* panel, const std::string& name, int column, float y, float height, const std::string& label) {
  const float x = 40 + column * 192.f;
  Node* n = AddNode(panel, name, x, y, 176, height);
  Node* mark = AddNode(n, "Indicator", -5, -5, 186, height + 10);
  mark->AddComponent<Image>(ui::colors::kGold, paint::Shape::RoundedRect, 26)->raycastTarget(false);
  Node* face = AddNode(n, "Face", 0, 0, 176, height);
  face->AddComponent<Image>(ui::colors::kPanelEdge, paint::Shape::RoundedRect, 22)->raycastTarget(false);
  ui::Label(face, "Label", 0, 0, 176, height, label, 30, ui::colors::kText, HAlign::Center, true);
  n->AddComponent<Image>(Color{1, 1, 1, 0}, paint::Shape::RoundedRect, 22);
  return n;
}

void BuildPlayerCountButtons(Node* panel) {
  ui::Label(panel, "PlayersTitle", 40, 222, 560, 40, "Players", 30, ui::colors::kMuted);
  for (int i = 0; i < 3; ++i) {
    Node* n = ChoiceButton(panel, "Players_" + std::to_string(i + 2), i, 272, 92, std::to_string(i + 2) + " Players");
    auto* item = n->AddComponent<TotalPlayerItemList>();
    item->player_ = static_cast<TotalPlayer>(i);
    item->button = n->AddComponent<Button>();
    item->indicator = n->FindChild("Indicator");
  }
}

// How the computer seats play: the random player ("Easy"), the strong one, the hard one.
void BuildLevelButtons(Node* panel, PlayerLocalPreference* screen) {
  ui::Label(panel, "LevelTitle", 40, 818, 560, 36, "Computer seats play", 30, ui::colors::kMuted);
  static constexpr const char* kLabels[kComputerLevelCount] = {"Easy", "Strong", "Hard"};
  auto* marks = panel->AddComponent<ComputerLevelMarks>();
  for (int i = 0; i < kComputerLevelCount; ++i) {
    Node* n = ChoiceButton(panel, std::string("Level_") + kLabels[i], i, 862, 72, kLabels[i]);
    screen->levelButtons.push_back(n->AddComponent<Button>());
    marks->indicators.push_back(n->FindChild("Indicator"));
  }
}

void BuildSeatRows(Node* panel, PlayerLocalPreference* screen) {
  ui::Label(panel, "SeatsTitle", 40, 386, 560, 40, "Seats", 30, ui::colors::kMuted);
  for (int i = 0; i < 4; ++i) {
    float y = 430 + i * 96.f;
    Node* row = AddNode(panel, "Seat" + std::to_string(i + 1), 40, y, 560, 88);
    // The seat's number on a disc of the colour it will play.
    Node* disc = AddNode(row, "SeatColour" + std::to_string(i + 1), 0, 22, 44, 44);
    auto* colour = disc->AddComponent<Image>(ui::colors::kRed, paint::Shape::Circle);
    colour->raycastTarget(false);
    ui::Label(row, "Number", 0, 0, 44, 88, std::to_string(i + 1), 28, ui::colors::kDarkText, HAlign::Center, true);
    InputField* field =
        ui::TextField(row, "PlayerName" + std::to_string(i + 1), 54, 4, 300, 80, "Player" + std::to_string(i + 1));
    field->characterLimit(24);
    Button* type = ui::RoundButton(row, "SeatType" + std::to_string(i + 1), 370, 4, 190, 80, "Human",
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
  BuildLevelButtons(panel, screen);
  ui::Label(panel, "Hint", 40, 944, 560, 28, "Empty names play as Player1, Player2, ...", 24, ui::colors::kMuted,
            HAlign::Center);
  screen->savebutton =
      ui::RoundButton(panel, "StartButton", 120, 978, 400, 66, "START", ui::colors::kGold, ui::colors::kDarkText, 38);
  panel->SetActive(true);
  return panel;
}

}  // namespace ludo
