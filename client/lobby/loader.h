// Loader: the busy spinner; its pieces appear one after another, 0.2 s apart, and then start over.
#pragma once

#include <vector>

#include "client/platform/component.h"
#include "client/platform/object.h"
#include "client/platform/routine.h"

namespace ludo {

class Node;

// The component sits on a node that stays shown (the screen's overlay) so that its animation routine
// lives while `obj` is shown: Show starts the one animation (a second Show restarts it from the first
// piece), Hide stops it and hides `obj`.
class Loader : public Component {
 public:
  static constexpr float kPieceSeconds = 0.2f;

  Node* obj = nullptr;       // the spinner
  std::vector<Node*> items;  // its pieces, in the order they appear

  // The spinner shown last, or null.
  static Loader* instance() { return instance_.get(); }
  static void Show();
  static void Hide();
  // Whether the spinner of instance() is up.
  static bool IsShown();

  void OnEnable() override;
  static void ResetClassState();

 private:
  Routine Animate();
  static inline Weak<Loader> instance_;
};

}  // namespace ludo
