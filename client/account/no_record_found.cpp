// The "no record" notice: shown once however often it is asked for, and its confirm button.
#include "client/account/no_record_found.h"

#include "client/platform/log.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {
const bool g_registered = StaticState::Register([] { NoRecordFound::ResetClassState(); });
}  // namespace

void NoRecordFound::OnEnable() {
  (void)g_registered;
  instance_ = Weak<NoRecordFound>(this);
  bindings_.Bind(okButton.get(), [this] { OkClick(); });
}

void NoRecordFound::OnDisable() {
  // Cleared only while it still points here: if another notice was enabled in the meantime, that
  // one stays registered.
  if (instance_.get() == this) instance_ = Weak<NoRecordFound>();
  bindings_.Clear();
}

void NoRecordFound::Show() {
  NoRecordFound* notice = instance();
  if (notice == nullptr) {
    Log("NoRecordFound: no notice on screen");
    return;
  }
  if (Node* p = notice->panel.get(); p != nullptr && !p->activeSelf()) p->SetActive(true);
}

void NoRecordFound::OkClick() {
  if (Node* p = panel.get(); p != nullptr && p->activeSelf()) p->SetActive(false);
  // The flip does not depend on the panel having been open, so each call changes the side menu,
  // and a second call puts it back.
  if (Node* side = sidePanel.get()) side->SetActive(!side->activeSelf());
}

}  // namespace ludo
