// Seat line display: "Human" or "Computer", the seat's colour, and dimmed when the seat is not in the match.
#include "client/core/seat_row.h"

#include "client/core/player_local_preference.h"
#include "client/platform/node.h"

namespace ludo {

// Keeps one seat line in step with the setup screen. A seat type is shown only when it is for this
// seat, a new player count changes both dimming and colour, and a new colour choice repaints the
// mark. The colour is worked out from the screen's current choices, not from the event's value, as
// it depends on colour and count together.
void SeatRow::OnEnable() {
  typeBinding_ = PlayerLocalPreference::OnSeatTypeSet.Subscribe([this](int s, PlayerType t) {
    if (s == seat) ShowType(t);
  });
  countBinding_ = PlayerLocalPreference::OnPlayerSet.Subscribe([this](TotalPlayer p) {
    ShowUsed(p);
    ShowColour();
  });
  colourBinding_ = PlayerLocalPreference::OnColorSet.Subscribe([this](TokenColor) { ShowColour(); });
}

void SeatRow::OnDisable() {
  PlayerLocalPreference::OnSeatTypeSet.Unsubscribe(typeBinding_);
  PlayerLocalPreference::OnPlayerSet.Unsubscribe(countBinding_);
  PlayerLocalPreference::OnColorSet.Unsubscribe(colourBinding_);
}

void SeatRow::ShowColour() {
  const PlayerLocalPreference* screen = PlayerLocalPreference::instance();
  // Calling an empty std::function throws, so a row without a seating function paints nothing.
  if (colourMark == nullptr || !seatColourOf || screen == nullptr) return;
  colourMark->color(seatColourOf(seat, screen->color_, screen->player_));
}

void SeatRow::ShowType(PlayerType type) {
  if (typeLabel) typeLabel->text(type == PlayerType::COM ? "Computer" : "Human");
  if (typeBackground) typeBackground->color(type == PlayerType::COM ? Color::Rgb(0x7E57C2) : Color::Rgb(0x2E7D6B));
}

namespace {
void TintTree(Node& n, Color tint) {
  for (auto& c : n.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get())) g->tint(tint);
  for (auto& child : n.children()) TintTree(*child, tint);
}
}  // namespace

void SeatRow::ShowUsed(TotalPlayer count) {
  // For TWO, SeatCount is 2: seats 0 and 1 get full opacity, seats 2 and 3 get 0.35.
  TintTree(*node(), seat < SeatCount(count) ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.35f});
}

}  // namespace ludo
