// Node subtree copies and the copiers of the engine's widgets.
#include "client/common/node_copy.h"

#include <memory>

#include "client/platform/button.h"
#include "client/platform/image.h"
#include "client/platform/text.h"

namespace ludo {
namespace {

// Copies the settings that Image and Text share through Graphic. Both copiers call it on a
// component they have just added.
void CopyGraphic(const Graphic& from, Graphic& to) {
  to.color(from.color());
  to.tint(from.tint());
  to.raycastTarget(from.raycastTarget());
}

void CopyImage(const Image& from, Node& to) {
  auto* image = to.AddComponent<Image>();
  CopyGraphic(from, *image);
  image->sprite(from.sprite());
  image->shape(from.shape(), from.radius());
  image->fillMethod(from.fillMethod());
  image->fillAmount(from.fillAmount());
  image->preserveAspect(from.preserveAspect());
}

void CopyText(const Text& from, Node& to) {
  // The constructor already takes the colour; CopyGraphic sets it again along with the tint and
  // raycast flag.
  auto* text = to.AddComponent<Text>(from.text(), from.fontSize(), from.color(), from.hAlign());
  CopyGraphic(from, *text);
  text->bold(from.bold());
  text->vAlign(from.vAlign());
  text->overflow(from.overflow());
}

void CopyButton(const Button& from, Node& to) { to.AddComponent<Button>()->interactable(from.interactable()); }

// Rebuilds one node, then its components, then its children by recursion. The result belongs to
// the unique_ptr until a parent takes it, and children are added in their original order.
std::unique_ptr<Node> CopyTree(const Node& original, const std::vector<NodeCopy::AnyCopier>& copiers) {
  auto copy = std::make_unique<Node>(original.name());
  copy->SetActive(original.activeSelf());
  copy->localPosition(original.localPosition());
  copy->localScale(original.localScale());
  copy->localEulerAngles(original.localEulerAngles());
  copy->size(original.size());
  // The first copier that returns true ends the inner loop, so a component is copied at most once
  // and a copier registered later for the same kind is never reached. A component that no copier
  // accepts is left out.
  for (const auto& component : original.components())
    for (const auto& copier : copiers)
      if (copier(*component, *copy)) break;
  for (const auto& child : original.children()) copy->AddChild(CopyTree(*child, copiers));
  return copy;
}

}  // namespace

std::vector<NodeCopy::AnyCopier>& NodeCopy::Copiers() {
  // Built on first use, so Register finds the three built-in copiers already in the list whenever
  // it is called.
  static std::vector<AnyCopier> copiers = {
      ForKind<Image>(CopyImage),
      ForKind<Text>(CopyText),
      ForKind<Button>(CopyButton),
  };
  return copiers;
}

// The tree is finished before AddChild runs, so `parent` may even be `original` without the copy
// including itself.
Node* NodeCopy::CopyUnder(const Node& original, Node& parent) { return parent.AddChild(CopyTree(original, Copiers())); }

}  // namespace ludo
