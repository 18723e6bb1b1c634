// MessageManager: the sliding notice; each ShowMessage places a fresh notice that slides in and hides after 3 s.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "client/common/interpolate.h"
#include "client/platform/component.h"
#include "client/platform/object.h"

namespace ludo {

class Node;

class MessageManager : public Component {
 public:
  // Builds one notice under the given parent; its first child carries the notice's Text.
  using NoticeTemplate = std::function<Node*(Node* parent)>;

  static constexpr float kSlideSeconds = 1.5f;
  static constexpr float kSlideDistance = 110;  // local units; the canvas's y runs downwards
  static constexpr float kShownSeconds = 3;

  NoticeTemplate messageObject;
  Node* parent = nullptr;
  // The slide of the notice shown last.
  std::optional<Interpolate::Position> posAnim;

  // The notice manager shown last, or null.
  static MessageManager* instance() { return instance_.get(); }
  // ShowMessage on instance(); with no notice manager on screen the text goes to the debug log only.
  static void Show(const std::string& text);

  // Places a new notice showing `text` under `parent`, slides it from (0, 0, 0) to (0, 110, 0) in its
  // parent's coordinates over 1.5 s and hides it (it is not destroyed) 3 s after it appeared.
  void ShowMessage(const std::string& text);

  void OnEnable() override;
  static void ResetClassState();

 private:
  static inline Weak<MessageManager> instance_;
};

}  // namespace ludo
