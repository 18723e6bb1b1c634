// Builders of the lobby's modal panels, icons and buttons, in the look of ui_kit.
#include "client/scenes/lobby_widgets.h"

#include "client/platform/engine.h"
#include "client/platform/layout.h"
#include "client/scenes/ui_kit.h"

namespace ludo::lobby_ui {

namespace colors = ui::colors;

// Lays out reusable pieces of interface as trees of nodes placed by fixed coordinates, and hands
// back the node or component the caller still has to wire. The dimmed layer is the base of the
// modal, and the modal is the base of the message box. Layers are built hidden, and their close
// controls just hide them again, so one layer can be shown many times with its contents kept. The
// two mode buttons share one face, and the icon helper serves them and the round button.
Node* DimLayer(Node& root, std::string name) {
  Node* layer = AddNode(&root, std::move(name), 0, 0, kCanvasWidth, kCanvasHeight);
  layer->AddComponent<Image>(Color{0.02f, 0.03f, 0.1f, 0.8f});
  layer->SetActive(false);
  return layer;
}

// The border comes from two stacked shapes: an edge as large as the panel and a face inset by 3 on
// each side. The title is added after both so that it lies over them. Its box ends at w - 110,
// just before the place CloseButton takes at w - 100; for w = 580 that is 470 against 480.
Node* Modal(Node& root, std::string name, float x, float y, float w, float h, std::string title) {
  Node* layer = DimLayer(root, std::move(name));
  Node* panel = ui::Panel(layer, "Panel", x, y, w, h);
  Node* edge = AddNode(panel, "Edge", 0, 0, w, h);
  edge->AddComponent<Image>(colors::kPanelEdge, paint::Shape::RoundedRect, 28)->raycastTarget(false);
  Node* face = ui::Panel(edge, "Face", 3, 3, w - 6, h - 6);
  face->GetComponent<Image>()->raycastTarget(false);
  ui::Label(panel, "Title", 40, 26, w - 150, 64, std::move(title), 44, colors::kText, HAlign::Left, true);
  return layer;
}

Node* ScreenOverlay(Node& root, const std::string& name, std::string title) {
  Node* overlay = AddNode(&root, name + "Overlay", 0, 0, kCanvasWidth, kCanvasHeight);
  // Hidden before the children are added, so none of them is shown half built.
  overlay->SetActive(false);
  ui::Background(*overlay);
  ui::Label(overlay, name + "Title", 40, 96, 520, 80, std::move(title), 52, colors::kGold, HAlign::Left, true);
  ui::RoundButton(overlay, "Close" + name + "Button", 600, 96, 80, 80, "\xE2\x9C\x95", colors::kPanelEdge,
                  colors::kText, 36)
      ->AddListener([overlay] { overlay->SetActive(false); });
  return overlay;
}

// The label starts empty, so the caller writes the message through `text` before showing the
// layer. OK hides the layer without clearing the message, which stays until it is written again.
Node* MessageModal(Node& root, const std::string& name, const std::string& title, Weak<Text>& text) {
  Node* modal = Modal(root, name, 70, 440, 580, 400, title);
  Node* panel = modal->FindChild("Panel");
  text = ui::Label(panel, name + "Text", 40, 110, 500, 150, "", 30, colors::kText, HAlign::Center);
  text->overflow(TextOverflow::Wrap);
  ui::RoundButton(panel, name + "Ok", 140, 286, 300, 84, "OK", colors::kGold, colors::kDarkText, 34)
      ->AddListener([modal] { modal->SetActive(false); });
  return modal;
}

// The three parts fill 640 with margins of 40 and gaps of 16: 40 to 160, 176 to 464 and 480 to
// 600. No listener is attached and the 500 is plain text, so the caller has to connect the buttons
// and keep the label in step with its own fee.
FeeStepper BuildFeeStepper(Node* panel, const std::string& prefix, float y) {
  FeeStepper stepper;
  stepper.minus =
      ui::RoundButton(panel, prefix + "MinusButton", 40, y, 120, 96, "\xE2\x88\x92", colors::kPanelEdge, colors::kText, 48);
  Node* field = ui::Panel(panel, prefix + "EntryFeeField", 176, y, 288, 96, colors::kField);
  stepper.amount =
      ui::Label(field, prefix + "EntryFeeAmount", 0, 0, 288, 96, "500", 44, colors::kGold, HAlign::Center, true);
  stepper.plus = ui::RoundButton(panel, prefix + "PlusButton", 480, y, 120, 96, "+", colors::kPanelEdge, colors::kText, 48);
  return stepper;
}

// Expects the layer that Modal returns, not its panel, because it looks up the child "Panel" and
// hides what it was given.
Button* CloseButton(Node* modal, std::string name) {
  Node* panel = modal->FindChild("Panel");
  // Measured from the panel, so the control keeps 28 from the right edge at any width: a panel of
  // 580 puts it at 480 to 552.
  const float w = panel->size().x;
  Button* close = ui::RoundButton(panel, std::move(name), w - 100, 22, 72, 72, "\xE2\x9C\x95", colors::kPanelEdge,
                                  colors::kText, 34);
  close->AddListener([modal] { modal->SetActive(false); });
  return close;
}

Image* Icon(Node* parent, std::string name, float x, float y, float w, float h, Sprite sprite, Color color) {
  Node* n = AddNode(parent, std::move(name), x, y, w, h);
  auto* image = n->AddComponent<Image>(color);
  image->sprite(std::move(sprite));
  image->preserveAspect(true);
  // Lets a press on the picture reach the button under it.
  image->raycastTarget(false);
  return image;
}

Button* IconButton(Node* parent, std::string name, float x, float y, float size, Sprite icon, Color fill,
                   std::string caption) {
  Node* n = AddNode(parent, std::move(name), x, y, size, size);
  n->AddComponent<Image>(fill, paint::Shape::Circle);
  auto* button = n->AddComponent<Button>();
  // The icon takes the middle 48% of the circle: a size of 76 gives an inset of 19.76 and an icon
  // of 36.48. The lobby's sound switches place their "off" picture at 20 with size 36 to match, so
  // a change here has to be made there too.
  const float inset = size * 0.26f;
  Icon(n, "Icon", inset, inset, size - 2 * inset, size - 2 * inset, std::move(icon));
  // An empty caption adds no label. Otherwise the label hangs below the circle and reaches 30 past
  // it on both sides, outside the node's own square, so callers must leave room for it.
  if (!caption.empty())
    ui::Label(n, "Caption", -30, size + 6, size + 60, 34, std::move(caption), 24, colors::kMuted, HAlign::Center);
  return button;
}

namespace {
// The rounded face of a mode button with a soft gloss along its top.
Button* ModeFace(Node* parent, std::string name, float x, float y, float w, float h, Color fill) {
  Node* n = AddNode(parent, std::move(name), x, y, w, h);
  n->AddComponent<Image>(fill, paint::Shape::RoundedRect, 28);
  auto* button = n->AddComponent<Button>();
  // The cap keeps the gloss a thin band on tall buttons: a height of 190 would give 57 and is cut
  // to 40, while a height of 90 gives 27.
  Node* gloss = AddNode(n, "Gloss", 10, 6, w - 20, std::min(h * 0.3f, 40.f));
  gloss->AddComponent<Image>(Color{1, 1, 1, 0.06f}, paint::Shape::RoundedRect, 18)->raycastTarget(false);
  return button;
}
}  // namespace

Button* ModeCard(Node* parent, std::string name, float x, float y, float w, float h, Color fill, Sprite icon,
                 std::string title, std::string subtitle) {
  Button* button = ModeFace(parent, std::move(name), x, y, w, h, fill);
  Node* n = button->node();
  // The vertical places scale with the height, but the text boxes do not. At 190 the icon is 76
  // high from 19, the title starts at 102.6 and the subtitle ends at 182.6; a much lower card
  // would push the subtitle past its bottom edge.
  const float iconSize = h * 0.4f;
  Icon(n, "Icon", (w - iconSize) / 2, h * 0.1f, iconSize, iconSize, std::move(icon));
  ui::Label(n, "Label", 12, h * 0.54f, w - 24, 48, std::move(title), 32, colors::kText, HAlign::Center, true);
  ui::Label(n, "Subtitle", 12, h * 0.54f + 46, w - 24, 34, std::move(subtitle), 23, Color{1, 1, 1, 0.78f},
            HAlign::Center);
  return button;
}

Button* ModeStrip(Node* parent, std::string name, float x, float y, float w, float h, Color fill, Sprite icon,
                  std::string title) {
  Button* button = ModeFace(parent, std::move(name), x, y, w, h, fill);
  Node* n = button->node();
  const float iconSize = h * 0.56f;
  Icon(n, "Icon", 28, (h - iconSize) / 2, iconSize, iconSize, std::move(icon));
  // The text starts 16 after the icon and stops 12 before the right edge. For a strip of 324 by 90
  // the icon is 50.4, so the title runs from 94.4 to 312.
  ui::Label(n, "Label", 44 + iconSize, 0, w - 56 - iconSize, h, std::move(title), 30, colors::kText, HAlign::Left,
            true);
  return button;
}

Node* ScrollingList(Node* parent, const std::string& name, float x, float y, float w, float h) {
  Node* viewport = AddNode(parent, name + "View", x, y, w, h);
  viewport->AddComponent<Image>(Color{0, 0, 0, 0});  // takes the drags that scroll the list
  viewport->AddComponent<RectMask>();
  auto* scroll = viewport->AddComponent<ScrollRect>();
  // The list starts with no height and no rows; the caller adds rows to the returned node, while
  // the viewport keeps its fixed size and masks what lies outside.
  Node* list = AddNode(viewport, name + "List", 0, 0, w, 0);
  list->AddComponent<VerticalLayout>()->spacing = 10;
  scroll->content(list);
  return list;
}

}  // namespace ludo::lobby_ui
