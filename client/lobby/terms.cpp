// Opening, accepting and closing the terms panel.
#include "client/lobby/terms.h"

#include "client/platform/node.h"

namespace ludo {

void Terms::Open() {
  if (panel) panel->SetActive(true);
}

void Terms::Accept() {
  if (tick) tick->isOn(true);  // the screen stores the acceptance as the toggle reports it
  Close();
}

void Terms::Close() {
  if (panel) panel->SetActive(false);
}

void Terms::OnEnable() {
  bindings_.Bind(openButton, [this] { Open(); });
  bindings_.Bind(acceptButton, [this] { Accept(); });
  bindings_.Bind(closeButton, [this] { Close(); });
}

void Terms::OnDisable() { bindings_.Clear(); }

}  // namespace ludo
