// The spinner's show, hide and piece-by-piece animation.
#include "client/lobby/loader.h"

#include "client/platform/log.h"
#include "client/platform/node.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {
const bool g_registered = StaticState::Register([] { Loader::ResetClassState(); });
const char* const kAnimation = "Animate";
}  // namespace

// Forgets the current spinner; until another Loader is enabled, Show only logs and Hide does
// nothing.
void Loader::ResetClassState() {
  (void)g_registered;
  instance_ = {};
}

void Loader::OnEnable() { instance_ = Weak<Loader>(this); }

void Loader::Show() {
  Loader* loader = instance();
  if (loader == nullptr || loader->obj == nullptr) {
    Log("spinner: none on screen");
    return;
  }
  loader->obj->SetActive(true);
  loader->StartRoutine(kAnimation, loader->Animate());
}

void Loader::Hide() {
  Loader* loader = instance();
  if (loader == nullptr || loader->obj == nullptr) return;
  // The routine is stopped by the same name Show started it under.
  loader->StopRoutine(kAnimation);
  loader->obj->SetActive(false);
}

bool Loader::IsShown() {
  Loader* loader = instance();
  return loader != nullptr && loader->obj != nullptr && loader->obj->activeInHierarchy();
}

Routine Loader::Animate() {
  // Without pieces the loop below would never reach its co_await and would never give control
  // back.
  if (items.empty()) co_return;
  for (;;) {
    // Starts each round blank. With three pieces they appear at 0, 0.2 and 0.4 s, and at 0.6 s
    // only the first is lit again.
    for (Node* piece : items) piece->SetActive(false);
    for (Node* piece : items) {
      piece->SetActive(true);
      co_await WaitForSeconds{kPieceSeconds};
    }
  }
}

}  // namespace ludo
