// The board's layout: squares with their markers, yards, tokens, the moving layer, the seats and their panels.
#include "client/board/board_layout.h"

#include <string>

#include "client/board/board_art.h"
#include "client/board/board_colors.h"
#include "client/common/palette.h"
#include "client/platform/engine.h"
#include "client/platform/image.h"
#include "client/platform/paint.h"
#include "client/platform/text.h"
#include "rules/board.h"

namespace ludo {
namespace {

using namespace ui::colors;  // the app's palette

constexpr Color kMissGone = Color::Rgb(0x5A2A3A);
constexpr Color kWarningRed = Color::Rgb(0xE53935);
constexpr Color kComputerPurple = Color::Rgb(0x7E57C2);
constexpr int kClockRingWidth = 9;
constexpr const char* kColorNames[] = {"Red", "Blue", "Green", "Yellow"};
constexpr float kTokenSize = 40;
constexpr int kArtScale = 2;  // pictures are drawn at twice their size on the canvas

Image* Picture(Node* node, Sprite sprite, bool touch = false) {
  auto* image = node->AddComponent<Image>();
  image->sprite(std::move(sprite));
  image->raycastTarget(touch);
  return image;
}

Image* Shape(Node* node, Color color, paint::Shape shape, int radius = 0, bool touch = false) {
  auto* image = node->AddComponent<Image>(color, shape, radius);
  image->raycastTarget(touch);
  return image;
}

// Canvas position of a cell's centre, relative to the board's centre.
Vec3 CellOffset(float cell, float row, float col) {
  return {(col + 0.5f) * cell - 7.5f * cell, (row + 0.5f) * cell - 7.5f * cell, 0};
}

Node* CentredNode(Node* parent, std::string name, Vec3 offset, float w, float h) {
  Node* n = parent->AddChild(std::move(name));
  n->size({w, h});
  n->localPosition(offset);
  return n;
}

// The 76 squares (one node per place) with their markers; `places[p]` is the square of place p.
std::array<Waypoint*, rules::kPlaceCount> BuildSquares(Node* board, float cell) {
  std::array<Waypoint*, rules::kPlaceCount> places{};
  Node* squares = CentredNode(board, "Squares", {0, 0, 0}, board->size().x, board->size().y);
  for (int c = 0; c < rules::kColorCount; ++c) {
    const rules::Color color = rules::ColorAt(c);
    for (int index = rules::kStartIndex; index <= rules::kHomeIndex; ++index) {
      const int place = rules::Place(color, index);
      if (places[place] != nullptr) continue;
      const rules::Cell at = rules::PathCell(color, index);
      Node* n = CentredNode(squares, "Square" + std::to_string(place), CellOffset(cell, at.row, at.col), cell, cell);
      places[place] = n->AddComponent<Waypoint>(index == rules::kHomeIndex, rules::IsSafeIndex(color, index), place);
    }
  }
  return places;
}

Tokens* BuildToken(Node* yard, Node* spot, TokenColor color, int number, const BoardKinds& kinds) {
  Node* n = CentredNode(yard, std::string(kColorNames[static_cast<int>(color)]) + "Token" + std::to_string(number),
                        spot->localPosition(), kTokenSize, kTokenSize);
  n->SetActive(false);
  Picture(n, board_art::Token(color, static_cast<int>(kTokenSize) * kArtScale), true);
  Tokens* token = kinds.token(n);
  token->tokenValue = number;
  token->startPoition = spot;
  token->tokenButton = n->AddComponent<Button>();
  token->tokenButton->targetGraphic(nullptr);  // a token that cannot be pressed keeps its colours
  Node* halo = CentredNode(n, "Indicator", {0, 0, 0}, kTokenSize * 1.35f, kTokenSize * 1.35f);
  Picture(halo, board_art::TokenHalo(static_cast<int>(kTokenSize * 1.35f) * kArtScale));
  halo->SetActive(false);
  token->tokenIndicator = halo;
  return token;
}

// A seat's yard: its container (where tokens in the yard live), the four spots and the four tokens.
void BuildYard(Node* board, float cell, Player* seat, const BoardKinds& kinds) {
  const rules::Color color = ToRules(seat->color_);
  Node* yard = CentredNode(board, std::string(kColorNames[rules::ColorIndex(color)]) + "Yard", {0, 0, 0},
                           board->size().x, board->size().y);
  seat->tokensParent = yard;
  // The spots spread from the middle of the rules' four yard cells, to sit on the yard's drawn circles.
  Vec3 middle{0, 0, 0};
  for (int t = 0; t < rules::kTokensPerSeat; ++t) {
    const rules::Cell at = rules::YardCell(color, t);
    middle = middle + CellOffset(cell, at.row, at.col) * 0.25f;
  }
  for (int t = 0; t < rules::kTokensPerSeat; ++t) {
    const rules::Cell at = rules::YardCell(color, t);
    const Vec3 spotAt = middle + (CellOffset(cell, at.row, at.col) - middle) * 2.5f;
    Node* spot = CentredNode(yard, "Spot" + std::to_string(t), spotAt, cell, cell);
    Tokens* token = BuildToken(yard, spot, seat->color_, t, kinds);
    token->player = seat;
    seat->tokens.push_back(token);
  }
}

// A seat's panel: picture with the turn ring, name, miss marks, the dice slot with its button and turn marks.
PlayerProfile* BuildPanel(Node* parent, Rect at, Player* seat, bool onLeft, const BoardKinds& kinds) {
  const std::string name = kColorNames[static_cast<int>(seat->color_)];
  const Color own = SeatColor(seat->color_);
  Node* panelNode = AddNode(parent, name + "Panel", at.x, at.y, at.w, at.h);
  Shape(panelNode, kPanelEdge, paint::Shape::RoundedRect, 26);
  Shape(AddNode(panelNode, "Face", 2, 2, at.w - 4, at.h - 4), kPanel, paint::Shape::RoundedRect, 24);
  Shape(AddNode(panelNode, "Stripe", onLeft ? 2.f : at.w - 10, 22, 8, at.h - 44), own, paint::Shape::RoundedRect, 4);
  PlayerProfile* profile = kinds.panel(panelNode);
  profile->player = seat;
  seat->profile = profile;

  // Outer side to inner side: the picture in its turn ring, the name with the miss marks, the dice.
  const float ringX = onLeft ? 16.f : at.w - 16 - 92;
  const float diceX = onLeft ? at.w - 14 - 92 : 14.f;
  const float textX = onLeft ? ringX + 92 + 10 : diceX + 92 + 10;
  const HAlign align = onLeft ? HAlign::Left : HAlign::Right;
  // The turn clock: a broad ring in the seat's colour over a light track, plain on the dark panel.
  Node* ring = AddNode(panelNode, "TurnRing", ringX, 29, 92, 92);
  Shape(ring, Color{1, 1, 1, 0.22f}, paint::Shape::Ring, kClockRingWidth);
  Node* turn = AddNode(panelNode, "TurnImage", ringX, 29, 92, 92);
  profile->turnImage = Shape(turn, TurnColor(seat->color_), paint::Shape::Ring, kClockRingWidth);
  profile->turnImage->fillMethod(FillMethod::Radial360);
  profile->turnImage->fillAmount(0);
  turn->SetActive(false);
  Node* avatar = AddNode(panelNode, "Avatar", ringX + 10, 39, 72, 72);
  Shape(avatar, Darker(own, 0.45f), paint::Shape::Circle);
  profile->playerImage = Picture(AddNode(avatar, "Picture", 8, 8, 56, 56), board_art::Token(seat->color_, 112));
  // The clock's last seconds: a red disc over the picture with the seconds left.
  Node* warning = AddNode(panelNode, name + "ClockWarning", ringX + 10, 39, 72, 72);
  Shape(warning, Color{kWarningRed.r, kWarningRed.g, kWarningRed.b, 0.9f}, paint::Shape::Circle);
  profile->secondsLeftText =
      AddNode(warning, "SecondsLeft", 0, 0, 72, 72)->AddComponent<Text>("", 40, Color{1, 1, 1, 1});
  profile->secondsLeftText->bold(true);
  warning->SetActive(false);
  profile->clockWarning = warning;

  auto* label =
      AddNode(panelNode, "Name", textX, 30, kPanelNameWidth, 40)->AddComponent<Text>("", 27, Color{1, 1, 1, 1}, align);
  label->bold(true);
  label->overflow(TextOverflow::Ellipsis);
  label->minFontSize(kPanelNameMinSize);  // a long name gets smaller before it is cut
  profile->usernameText = label;
  auto* caption = AddNode(panelNode, "Colour", textX, 66, kPanelNameWidth, 28)
                      ->AddComponent<Text>(name, 21, Lighter(own, 0.35f), align);
  caption->overflow(TextOverflow::Ellipsis);
  // Four marks: a dark slot (cross) under each green dot (a turn that may still be missed).
  for (int i = 0; i < 4; ++i) {
    const float x = onLeft ? textX + i * 24.f : textX + kPanelNameWidth - 16 - i * 24.f;
    Node* cross = AddNode(panelNode, "Cross" + std::to_string(i), x, 104, 16, 16);
    Shape(cross, kMissGone, paint::Shape::Circle);
    cross->SetActive(false);
    seat->crossObject.push_back(cross);
    Node* miss = AddNode(panelNode, "Miss" + std::to_string(i), x + 2, 106, 12, 12);
    Shape(miss, kGreen, paint::Shape::Circle);
    seat->missObject.push_back(miss);
  }

  Node* slot = AddNode(panelNode, "DiceSlot", diceX, 29, 92, 92);
  Shape(slot, kField, paint::Shape::RoundedRect, 20);
  slot->SetActive(false);
  profile->dice = slot;
  // Under the dice holder, so it shows exactly while another seat has the turn.
  Node* lastRoll = AddNode(slot, name + "LastRoll", 6, 6, 80, 80);
  profile->lastRollImage = Picture(lastRoll, Sprite{});
  lastRoll->SetActive(false);
  Node* glow = AddNode(slot, "TurnGlow", -6, -6, 104, 104);
  Shape(glow, Color{kGold.r, kGold.g, kGold.b, 0.35f}, paint::Shape::RoundedRect, 24);
  glow->SetActive(false);
  Node* holder = AddNode(slot, "DiceHolder", 0, 0, 92, 92);
  holder->SetActive(false);
  profile->dice_ = holder;
  Node* face = AddNode(holder, name + "Dice", 6, 6, 80, 80);
  profile->defaultDiceImage = board_art::DefaultDiceFace(160);
  Picture(face, profile->defaultDiceImage, true);
  profile->diceButton = face->AddComponent<Button>();
  profile->diceButton->targetGraphic(nullptr);  // the rolling faces stay bright
  profile->diceButton->interactable(false);
  Node* tag = AddNode(panelNode, "YourTurn", diceX - 6, 4, 104, 22);
  Shape(tag, kGold, paint::Shape::RoundedRect, 11);
  auto* tagText = AddNode(tag, "Label", 0, 0, 104, 22)->AddComponent<Text>("YOUR TURN", 14, Color::Rgb(0x1A1A2E));
  tagText->bold(true);
  tag->SetActive(false);
  profile->turnindicator = {glow, tag};
  profile->computerDiceImage = board_art::ComputerDiceFace(160);
  Node* computer = AddNode(panelNode, name + "ComputerTag", diceX - 6, 4, 104, 22);
  Shape(computer, kComputerPurple, paint::Shape::RoundedRect, 11);
  AddNode(computer, "Label", 0, 0, 104, 22)->AddComponent<Text>("COMPUTER", 14, Color{1, 1, 1, 1})->bold(true);
  computer->SetActive(false);
  profile->computerMark = computer;
  Node* noMove = AddNode(panelNode, name + "NoMove", diceX - 6, at.h - 28, 104, 24);
  Shape(noMove, kWarningRed, paint::Shape::RoundedRect, 12);
  AddNode(noMove, "Label", 0, 0, 104, 24)->AddComponent<Text>("NO MOVE", 15, Color{1, 1, 1, 1})->bold(true);
  noMove->SetActive(false);
  profile->noMoveNotice = noMove;

  Node* party = AddNode(panelNode, "WinEffect", at.w / 2 - 10, at.h / 2 - 10, 20, 20);
  seat->winParticle = party->AddComponent<ParticleEffect>();
  party->SetActive(false);
  return profile;
}

}  // namespace

BoardLayout BuildBoard(Node* parent, const BoardPlacement& placement, const BoardKinds& kinds) {
  BoardLayout layout;
  const float cell = placement.board.w / rules::kGridSize;
  const Rect& at = placement.board;
  Shape(AddNode(parent, "BoardShadow", at.x - 12, at.y - 4, at.w + 24, at.h + 24), Color{0, 0, 0, 0.35f},
        paint::Shape::RoundedRect, 30);
  Shape(AddNode(parent, "BoardFrame", at.x - 12, at.y - 12, at.w + 24, at.h + 24), kPanelEdge,
        paint::Shape::RoundedRect, 30);
  Shape(AddNode(parent, "BoardRim", at.x - 7, at.y - 7, at.w + 14, at.h + 14), kField, paint::Shape::RoundedRect, 24);
  Node* board = AddNode(parent, "Board", placement.board.x, placement.board.y, placement.board.w, placement.board.h);
  Picture(board, board_art::Board(static_cast<int>(cell)));
  layout.board = board;
  const auto places = BuildSquares(board, cell);

  Node* seatsNode = parent->AddChild("Seats");
  for (int c = 0; c < rules::kColorCount; ++c) {
    const TokenColor color = TokenColorAt(c);
    Player* seat = kinds.seat(seatsNode->AddChild(std::string(kColorNames[c]) + "Seat"));
    seat->key = kColorNames[c];
    seat->color_ = color;
    for (int index = rules::kStartIndex; index <= rules::kHomeIndex; ++index)
      seat->wayPoints.push_back(places[rules::Place(ToRules(color), index)]);
    BuildYard(board, cell, seat, kinds);
    const bool onLeft = color == TokenColor::RED || color == TokenColor::YELLOW;
    BuildPanel(parent, placement.panels[c], seat, onLeft, kinds);
    layout.seats[c] = seat;
  }
  layout.moveParent = CentredNode(board, "MovingTokens", {0, 0, 0}, placement.board.w, placement.board.h);
  return layout;
}

}  // namespace ludo
