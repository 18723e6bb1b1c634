// Input: pointer (mouse and touch), wheel and text events queued by the platform and dispatched once per frame.
#pragma once

#include <string>
#include <vector>

#include "client/platform/math.h"
#include "client/platform/object.h"

namespace ludo {

class Engine;
class Component;
class Node;

class Input {
 public:
  enum class Kind { Down, Up, Move, Wheel, Text, Backspace, Submit };
  struct Event {
    Kind kind;
    Vec2 position{};
    float amount = 0;
    std::string text;
  };

  void PointerDown(Vec2 p) { queue_.push_back({Kind::Down, p, 0, {}}); }
  void PointerUp(Vec2 p) { queue_.push_back({Kind::Up, p, 0, {}}); }
  void PointerMove(Vec2 p) { queue_.push_back({Kind::Move, p, 0, {}}); }
  void Wheel(Vec2 p, float lines) { queue_.push_back({Kind::Wheel, p, lines, {}}); }
  void TextInput(std::string utf8) { queue_.push_back({Kind::Text, {}, 0, std::move(utf8)}); }
  void Backspace() { queue_.push_back({Kind::Backspace, {}, 0, {}}); }
  void Submit() { queue_.push_back({Kind::Submit, {}, 0, {}}); }

  // The component that a press at `p` reaches (front to back, touch flag, masks, interactable), or null.
  Component* HitTest(const Engine& engine, Vec2 p) const;
  // The node of the graphic hit at `p`, or null.
  Node* HitNode(const Engine& engine, Vec2 p) const;

  Component* focused() const;
  void Focus(Component* c);

  void Dispatch(Engine& engine);
  void Reset();

 private:
  std::vector<Event> queue_;
  std::vector<Event> processing_;
  Weak<Component> pressed_;
  Weak<Component> focused_;
  Vec2 lastPointer_{};
  bool pointerDown_ = false;
};

}  // namespace ludo
