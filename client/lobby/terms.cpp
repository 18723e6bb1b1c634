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
  if (openButton) openBinding_ = openButton->AddListener([this] { Open(); });
  if (acceptButton) acceptBinding_ = acceptButton->AddListener([this] { Accept(); });
  if (closeButton) closeBinding_ = closeButton->AddListener([this] { Close(); });
}

void Terms::OnDisable() {
  if (openButton) openButton->RemoveListener(openBinding_);
  if (acceptButton) acceptButton->RemoveListener(acceptBinding_);
  if (closeButton) closeButton->RemoveListener(closeBinding_);
}

}  // namespace ludo
