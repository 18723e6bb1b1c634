// Layout of the notice, the warning dialog and the spinner.
#include "client/scenes/overlay.h"

#include <cmath>
#include <numbers>

#include "client/lobby/loader.h"
#include "client/lobby/message_manager.h"
#include "client/lobby/show_error_message.h"
#include "client/platform/engine.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

// Builds the layer that shows notices, a warning dialog and a busy spinner over a screen. The
// dialog and the spinner are hidden full-screen nodes, each with its own backdrop. The components
// that drive them sit on the overlay node instead, so hiding a dialog or a spinner does not
// deactivate its component. Notices work differently: the manager gets a parent node and a builder
// function, and no notice exists when BuildOverlay returns from its wiring steps.
constexpr Color kDim{0.02f, 0.03f, 0.09f, 0.72f};
constexpr int kSpinnerPieces = 8;

// A full-screen dimmed backdrop that also takes every press aimed at the screen behind it.
void Backdrop(Node* parent, const char* name) {
  // The image stays a raycast target, unlike the decorative images in this file that switch it
  // off; that is what stops presses here.
  AddNode(parent, name, 0, 0, kCanvasWidth, kCanvasHeight)->AddComponent<Image>(kDim);
}

// Takes its size from the parent, so the parent must already have its final size. In the 110 high
// notice layer the 44 high badge lands at y = (110 - 44) / 2 = 33. The notice is returned hidden,
// and its user has to fill and show it.
Node* NoticeTemplate(Node* parent) {
  Node* notice = AddNode(parent, "Notice", 0, 0, parent->size().x, parent->size().y);
  notice->SetActive(false);
  auto* face = notice->AddComponent<Image>(Color::Rgb(0x222C63), paint::Shape::RoundedRect, 30);
  face->raycastTarget(false);
  Text* text = ui::Label(notice, "NoticeText", 84, 8, parent->size().x - 112, parent->size().y - 16, "", 28,
                         ui::colors::kText, HAlign::Left);
  text->overflow(TextOverflow::Wrap);
  Node* badge = AddNode(notice, "NoticeBadge", 22, (parent->size().y - 44) / 2, 44, 44);
  badge->AddComponent<Image>(ui::colors::kGold, paint::Shape::Circle)->raycastTarget(false);
  ui::Label(badge, "Mark", 0, 0, 44, 44, "i", 28, ui::colors::kDarkText, HAlign::Center, true);
  return notice;
}

ShowErrorMessage* BuildWarningDialog(Node* overlay) {
  Node* dialog = AddNode(overlay, "WarningDialog", 0, 0, kCanvasWidth, kCanvasHeight);
  dialog->SetActive(false);
  // Added before the card, so that it draws behind it.
  Backdrop(dialog, "WarningBackdrop");
  Node* card = ui::Panel(dialog, "WarningCard", 70, 400, 580, 440);
  Node* band = AddNode(card, "WarningBand", 60, 0, 460, 8);
  band->AddComponent<Image>(ui::colors::kGold, paint::Shape::RoundedRect, 4)->raycastTarget(false);
  Node* icon = AddNode(card, "WarningIcon", 40, 44, 64, 64);
  icon->AddComponent<Image>(ui::colors::kGold, paint::Shape::Circle)->raycastTarget(false);
  ui::Label(icon, "Mark", 0, 0, 64, 64, "!", 40, ui::colors::kDarkText, HAlign::Center, true);
  auto* component = overlay->AddComponent<ShowErrorMessage>();
  component->obj = dialog;
  component->headerText =
      ui::Label(card, "WarningHeader", 124, 44, 420, 64, "Warning", 44, ui::colors::kText, HAlign::Left, true);
  component->messageText = ui::Label(card, "WarningMessage", 40, 136, 500, 150, "", 30, ui::colors::kMuted);
  component->messageText->overflow(TextOverflow::Wrap);
  component->messageText->vAlign(VAlign::Top);
  component->closeButton = ui::RoundButton(card, "WarningClose", 150, 320, 280, 84, "OK", ui::colors::kGold);
  return component;
}

Loader* BuildSpinner(Node* overlay) {
  Node* spinner = AddNode(overlay, "Spinner", 0, 0, kCanvasWidth, kCanvasHeight);
  spinner->SetActive(false);
  Backdrop(spinner, "SpinnerBackdrop");
  Node* disc = ui::Panel(spinner, "SpinnerCard", 230, 500, 260, 280);
  auto* loader = overlay->AddComponent<Loader>();
  loader->obj = spinner;
  constexpr float kCentre = 130, kRing = 72, kPiece = 30;
  for (int i = 0; i < kSpinnerPieces; ++i) {
    // Starts at the top and goes clockwise, as y grows downwards: piece 0 is at -90 degrees, x =
    // 130 - 15 = 115 and y = 112 - 72 - 15 = 25; piece 2 is at 0 degrees, x = 187 and y = 97.
    const double angle = 2 * std::numbers::pi * i / kSpinnerPieces - std::numbers::pi / 2;
    const float x = kCentre + kRing * static_cast<float>(std::cos(angle)) - kPiece / 2;
    const float y = 112 + kRing * static_cast<float>(std::sin(angle)) - kPiece / 2;
    Node* piece = AddNode(disc, "SpinnerPiece" + std::to_string(i), x, y, kPiece, kPiece);
    // The pieces brighten around the ring, so the growing ring reads as motion.
    const float shade = 0.55f + 0.45f * static_cast<float>(i) / (kSpinnerPieces - 1);
    // The shade runs from 0.55 for piece 0 to 1 for piece 7; alpha stays 1, so the pieces darken
    // without turning transparent.
    piece
        ->AddComponent<Image>(
            Color{ui::colors::kGold.r * shade, ui::colors::kGold.g * shade, ui::colors::kGold.b * shade, 1},
            paint::Shape::Circle)
        ->raycastTarget(false);
    loader->items.push_back(piece);
  }
  ui::Label(disc, "SpinnerText", 0, 212, 260, 48, "Please wait", 28, ui::colors::kText, HAlign::Center);
  return loader;
}

}  // namespace

Node* BuildOverlay(Node& root) {
  Node* overlay = AddNode(&root, "Overlay", 0, 0, kCanvasWidth, kCanvasHeight);
  // Built hidden and shown once wired, so each component's first show sees its references set.
  overlay->SetActive(false);
  BuildWarningDialog(overlay);
  // Later children draw on top: the spinner covers an open warning dialog, and the notices added
  // below show over both.
  BuildSpinner(overlay);
  // The notices drop in from the top edge: they start above the screen and slide down by 110 units.
  Node* notices = AddNode(overlay, "NoticeLayer", 30, -70, kCanvasWidth - 60, 110);
  auto* manager = overlay->AddComponent<MessageManager>();
  manager->parent = notices;
  manager->messageObject = NoticeTemplate;
  overlay->SetActive(true);
  return overlay;
}

}  // namespace ludo
