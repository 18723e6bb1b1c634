// Where a token's node sits: lifted in place, or set down on a square with the square's tokens spread out.
#include "client/board/token_nodes.h"

#include <algorithm>
#include <array>

#include "client/board/tokens.h"
#include "client/board/waypoint.h"

namespace ludo {
namespace {

// Sizes and offsets of tokens on one square, as fractions of the square's size: a token alone nearly
// fills it; two to four overlap a little, each big enough to read (its rim parts it from the others)
// and apart enough that the middle of each stays uncovered and can be pressed, also while offered
// (grown by 1.3).
constexpr float kAlone = 40.f / 44.f;
constexpr std::array<float, 4> kSideFor{kAlone, 0.74f, 0.7f, 0.7f};
constexpr float kHaloScale = 1.35f;
constexpr std::array<std::array<Vec2, 4>, 4> kSpread{{
    {{{0, 0}}},
    {{{-0.26f, -0.15f}, {0.26f, 0.15f}}},
    {{{-0.24f, -0.21f}, {0.24f, -0.21f}, {0, 0.24f}}},
    {{{-0.24f, -0.24f}, {0.24f, -0.24f}, {-0.24f, 0.24f}, {0.24f, 0.24f}}},
}};

void Resize(Node* token, float side) {
  token->size({side, side});
  if (Tokens* t = token->GetComponent<Tokens>(); t && t->tokenIndicator)
    t->tokenIndicator->size({side * kHaloScale, side * kHaloScale});
}

void Spread(Node* square) {
  if (square == nullptr || square->GetComponent<Waypoint>() == nullptr) return;
  std::size_t count = 0;
  for (const auto& child : square->children())
    if (child->activeSelf() && child->GetComponent<Tokens>()) ++count;
  if (count == 0) return;
  const Vec2 size = square->size();
  const float side = kSideFor[std::min<std::size_t>(count, 4) - 1] * size.x;
  std::size_t n = 0;
  for (const auto& child : square->children()) {
    if (!child->activeSelf() || child->GetComponent<Tokens>() == nullptr) continue;
    // More than four on one square (several seats' tokens at once) share the four places.
    const Vec2 at = kSpread[std::min<std::size_t>(count, 4) - 1][n++ % 4];
    child->localPosition({at.x * size.x, at.y * size.y, 0});
    Resize(child.get(), side);
  }
}

}  // namespace

void LiftToken(Node* token, Node* parent) {
  if (token == nullptr || parent == nullptr || token->parent() == parent) return;
  Node* left = token->parent();
  const Vec3 world = token->position();
  token->SetParent(parent);
  token->position(world);
  if (left && left->GetComponent<Waypoint>()) {
    Resize(token, kAlone * left->size().x);
    Spread(left);
  }
}

void SetTokenOn(Node* token, Node* square) {
  if (token == nullptr || square == nullptr) return;
  Node* left = token->parent();
  if (left != square) token->SetParent(square);
  token->localPosition({0, 0, 0});
  Spread(square);
  if (left != square) Spread(left);
}

}  // namespace ludo
