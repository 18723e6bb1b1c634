// The screen of a match on the board: the layout shared by the local match and the match against the computer.
#include "client/scenes/board_match_screen.h"

#include "client/board/board_art.h"
#include "client/board/board_layout.h"
#include "client/board/match_pause.h"
#include "client/board/result_layout.h"
#include "client/common/audio_player.h"
#include "client/platform/engine.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

constexpr int kDiceFacePixels = 176;

// "Leave the match?" over everything: staying closes it, leaving goes straight back to the lobby.
void BuildLeaveDialog(Node* parent, Button* leave, GameController* controller) {
  Node* dialog = AddNode(parent, "LeaveDialog", 0, 0, kCanvasWidth, kCanvasHeight);
  dialog->AddComponent<Image>(Color{0.02f, 0.03f, 0.1f, 0.72f});
  dialog->AddComponent<MatchPause>();  // the match waits while the player decides
  dialog->SetActive(false);
  Node* panel = ui::Panel(dialog, "LeavePanel", 80, 470, 560, 340);
  ui::Label(panel, "LeaveTitle", 30, 40, 500, 60, "Leave the match?", 40, ui::colors::kText, HAlign::Center, true);
  ui::Label(panel, "LeaveText", 30, 104, 500, 44, "This match will be lost.", 28, ui::colors::kMuted, HAlign::Center);
  ui::RoundButton(panel, "StayButton", 40, 200, 225, 88, "STAY", ui::colors::kPanelEdge, ui::colors::kText)
      ->AddListener([dialog] { dialog->SetActive(false); });
  ui::RoundButton(panel, "LeaveConfirmButton", 295, 200, 225, 88, "LEAVE", ui::colors::kGold)
      ->AddListener([controller] { controller->BackToLobby(); });
  leave->AddListener([dialog] { dialog->SetActive(true); });
}

}  // namespace

GameController* BuildBoardMatchScreen(Node& root, BoardMatchScreen screen) {
  ui::Background(root);
  // Built hidden and shown once wired, so that every component's first show sees the whole screen.
  Node* match = AddNode(&root, "Match", 0, 0, kCanvasWidth, kCanvasHeight);
  match->SetActive(false);
  Button* leave =
      ui::RoundButton(match, "LeaveButton", 24, 36, 150, 72, "LEAVE", ui::colors::kPanelEdge, ui::colors::kText, 28);
  ui::Label(match, "Title", 190, 36, 340, 72, screen.title, 40, ui::colors::kGold, HAlign::Center, true);
  const BoardLayout board = BuildBoard(match);
  ui::Label(match, "Hint", 40, 1196, 640, 44, screen.hint, 26, ui::colors::kMuted, HAlign::Center);

  auto* controller = match->AddChild("GameController")->AddComponent<GameController>();
  controller->moveParent = board.moveParent;
  controller->fourplayers.assign(board.seats.begin(), board.seats.end());
  controller->seatPlan = std::move(screen.seats);
  controller->leave = std::move(screen.leave);
  for (int face = 1; face <= 6; ++face)
    controller->diceSpriteList.push_back({face, board_art::DiceFace(face, kDiceFacePixels)});

  match->AddChild("Audio")->AddComponent<AudioPlayer>();
  BuildResultPopup(match, board.seats);
  BuildLeaveDialog(match, leave, controller);
  match->SetActive(true);
  return controller;
}

}  // namespace ludo
