// NoRecordFound: the member area's notice for an answer that failed, could not be read or held nothing.
#pragma once

#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/node.h"
#include "client/platform/object.h"

namespace ludo {

// Sits on a node that stays shown while the member area is; only `panel` is switched.
class NoRecordFound : public Component {
 public:
  Weak<Node> panel;        // the notice
  Weak<Button> okButton;   // its confirm button
  Weak<Node> sidePanel;    // the member area's side menu

  // The component while it is shown, else null.
  static NoRecordFound* instance() { return instance_.get(); }
  // Shows the notice if it is hidden; with no component shown the call is logged only.
  static void Show();
  // Hides the notice, then flips the side menu (shown becomes hidden and hidden becomes shown).
  void OkClick();

  void OnEnable() override;
  void OnDisable() override;

  static void ResetClassState() { instance_ = Weak<NoRecordFound>(); }

 private:
  static inline Weak<NoRecordFound> instance_;
  ButtonBindings bindings_;
};

}  // namespace ludo
