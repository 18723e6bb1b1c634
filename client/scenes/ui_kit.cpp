// Builders of the shared screen elements.
#include "client/scenes/ui_kit.h"

#include "client/platform/engine.h"
#include "client/platform/paint.h"

namespace ludo::ui {

// Creates the basic screen elements by adding a node under a parent and giving it the components
// that draw it and take input. Background and Panel return the node, to be filled with children,
// while the other builders return the component the caller goes on to use. Buttons, text fields
// and check boxes are made of a rounded image, the control and child nodes for text or mark.
Node* Background(Node& root) {
  Node* bg = AddNode(&root, "Background", 0, 0, kCanvasWidth, kCanvasHeight);
  // Painted on the first call and then shared by every later background; the small strip is
  // stretched over the canvas.
  static std::shared_ptr<Texture> gradient = [] {
    auto t = std::make_shared<Texture>(8, 256);
    paint::VerticalGradient(*t, {0, 0, 8, 256}, colors::kBackgroundTop, colors::kBackgroundBottom);
    return t;
  }();
  auto* image = bg->AddComponent<Image>();
  image->sprite(Sprite::Whole(gradient));
  return bg;
}

Node* Panel(Node* parent, std::string name, float x, float y, float w, float h, Color color) {
  Node* n = AddNode(parent, std::move(name), x, y, w, h);
  n->AddComponent<Image>(color, paint::Shape::RoundedRect, 28);
  return n;
}

Text* Label(Node* parent, std::string name, float x, float y, float w, float h, std::string text, int size, Color color,
            HAlign align, bool bold) {
  Node* n = AddNode(parent, std::move(name), x, y, w, h);
  auto* t = n->AddComponent<Text>(std::move(text), size, color, align);
  t->bold(bold);
  return t;
}

Button* RoundButton(Node* parent, std::string name, float x, float y, float w, float h, std::string label, Color fill,
                    Color labelColor, int size) {
  Node* n = AddNode(parent, std::move(name), x, y, w, h);
  // Half the height gives fully round ends, capped at 30: a height of 52 gets 26, a height of 72
  // gets 30.
  n->AddComponent<Image>(fill, paint::Shape::RoundedRect, static_cast<int>(std::min(h / 2, 30.f)));
  auto* b = n->AddComponent<Button>();
  Text* t = Label(n, "Label", 8, 0, w - 16, h, std::move(label), size, labelColor, HAlign::Center, true);
  // The label lies over the button and would otherwise take its presses.
  t->raycastTarget(false);
  return b;
}

InputField* TextField(Node* parent, std::string name, float x, float y, float w, float h, std::string placeholder,
                      bool password) {
  Node* n = AddNode(parent, std::move(name), x, y, w, h);
  n->AddComponent<Image>(colors::kField, paint::Shape::RoundedRect, 18);
  auto* field = n->AddComponent<InputField>();
  // Hint and value occupy the same rectangle, and the field is given both so that it can switch
  // between them.
  Text* hint = Label(n, "Placeholder", 22, 0, w - 44, h, std::move(placeholder), 28, colors::kMuted);
  Text* value = Label(n, "Text", 22, 0, w - 44, h, "", 28, colors::kText);
  // Cuts long input at its start, so the end being typed stays visible.
  value->overflow(TextOverflow::EllipsisHead);
  field->placeholder(hint);
  field->textComponent(value);
  field->password(password);
  return field;
}

Toggle* CheckBox(Node* parent, std::string name, float x, float y, float size) {
  Node* n = AddNode(parent, std::move(name), x, y, size, size);
  n->AddComponent<Image>(colors::kField, paint::Shape::RoundedRect, 10);
  auto* toggle = n->AddComponent<Toggle>();
  // Inset by a fifth on each side: a box of 50 has a mark of 30 at 10, 10.
  Node* mark = AddNode(n, "Checkmark", size * 0.2f, size * 0.2f, size * 0.6f, size * 0.6f);
  auto* markImage = mark->AddComponent<Image>(colors::kGreen, paint::Shape::RoundedRect, 6);
  markImage->raycastTarget(false);
  toggle->mark(mark);
  return toggle;
}

}  // namespace ludo::ui
