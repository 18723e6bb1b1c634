// The "Tournament" scene: the online match: the board of online seats, the match controller, panels and result.
#include "client/board/board_art.h"
#include "client/board/board_layout.h"
#include "client/board/result_layout.h"
#include "client/common/audio_player.h"
#include "client/lobby/connectivity_probe.h"
#include "client/lobby/loader.h"
#include "client/match/online_result.h"
#include "client/match/online_seat.h"
#include "client/match/sfs_chat_box.h"
#include "client/platform/engine.h"
#include "client/scenes/overlay.h"
#include "client/scenes/tournament_panels.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

// Registers the builder of the "Tournament" scene, which assembles the whole online match under
// one "Match" node. The board comes first, because the bubbles, badges and result popup are built
// from its seats. The game and the event handler follow, before the panels that store their nodes
// in them. The match node stays inactive during all this and is switched on once everything is
// connected.
constexpr int kDiceFacePixels = 176;

// Lets the shared board builder create the online variants of seat, token and panel. The explicit
// return types turn each new component into the base pointer that the board works with.
BoardKinds OnlineKinds() {
  BoardKinds kinds;
  kinds.seat = [](Node* n) -> Player* { return n->AddComponent<Player_Multiplayer>(); };
  kinds.token = [](Node* n) -> Tokens* { return n->AddComponent<Tokens_Multiplayer>(); };
  kinds.panel = [](Node* n) -> PlayerProfile* { return n->AddComponent<PlayerProfile_Multiplayer>(); };
  return kinds;
}

// The free-text chat box: hidden until opened; it shows what members write in the room as plain text.
void BuildChatBox(Node* parent) {
  Node* box = ui::Panel(parent, "ChatBox", 40, 300, 640, 520);
  auto* chat = box->AddComponent<SFSChatBox>();
  Node* history = AddNode(box, "ChatHistory", 24, 20, 592, 380);
  chat->recentMessagesText = ui::Label(history, "ChatHistoryText", 0, 0, 592, 380, "", 24, ui::colors::kText);
  chat->recentMessagesText->overflow(TextOverflow::Wrap);
  chat->msgInputField = ui::TextField(box, "ChatInput", 24, 420, 440, 76, "Say something");
  // The listener keeps a plain pointer to the chat component, which sits on the box that also
  // holds this button.
  ui::RoundButton(box, "ChatSend", 480, 420, 136, 76, "SEND")->AddListener([chat] { chat->SendNewMsg(); });
  box->SetActive(false);
}

}  // namespace

// Only stores the builder under its name; the nodes are made when the engine runs it with a root.
void RegisterTournamentScene() {
  Engine::RegisterScene("Tournament", [](Node& root) {
    ui::Background(root);
    Node* match = AddNode(&root, "Match", 0, 0, kCanvasWidth, kCanvasHeight);
    // Keeps the half-connected match switched off until the last pointer below is set.
    match->SetActive(false);
    Button* leave =
        ui::RoundButton(match, "LeaveButton", 24, 36, 150, 72, "LEAVE", ui::colors::kPanelEdge, ui::colors::kText, 28);
    ui::Label(match, "Title", 190, 36, 340, 72, "ONLINE MATCH", 34, ui::colors::kGold, HAlign::Center, true);
    const BoardLayout board = BuildBoard(match, BoardPlacement{}, OnlineKinds());

    auto* game = match->AddChild("SFSGame")->AddComponent<SFSGame>();
    // Each sprite is stored with its face number because the list position is one lower: face 6 is
    // at index 5.
    for (int face = 1; face <= 6; ++face)
      game->diceSpriteList.push_back({face, board_art::DiceFace(face, kDiceFacePixels)});
    game->roomIdText = ui::Label(match, "RoomId", 24, 1184, 420, 30, "", 20, ui::colors::kMuted);
    game->timeText = ui::Label(match, "OpenedAt", 24, 1214, 420, 30, "", 20, ui::colors::kMuted);
    game->versionText = ui::Label(match, "Version", 456, 1214, 240, 30, "", 20, ui::colors::kMuted, HAlign::Right);
    // This and showLoading are static members of SFSGame, so they outlast the scene and are set
    // again on each build.
    SFSGame::reachabilityProbe = ConnectivityProbe::address();
    SFSGame::showLoading = [](bool shown) { shown ? Loader::Show() : Loader::Hide(); };

    auto* handler = match->AddChild("SFSEventHandler")->AddComponent<SFSEventHandler>();
    handler->moveParent = board.moveParent;
    // Filled in seat order, so an entry's position equals the seat number stored in it.
    for (int seat = 0; seat < 4; ++seat) handler->fourPlayers.push_back({seat, false, board.seats[seat]});
    BuildSeatBubbles(match, board.seats, handler);
    BuildSeatPoints(match, board.seats);
    BuildWaitingRoom(match, handler);
    BuildQuickChat(match, game);
    BuildChatBox(match);

    match->AddChild("Audio")->AddComponent<AudioPlayer>();
    auto* result = match->AddChild("OnlineResult")->AddComponent<OnlineResult>();
    result->seats.assign(board.seats.begin(), board.seats.end());
    result->result = BuildResultPopup(match, board.seats);
    BuildMatchPopups(match, game, handler);
    // The popup pointer is read at the press and not captured, so the listener depends on
    // BuildMatchPopups having filled it.
    leave->AddListener([game] { game->exitPopUp->SetActive(true); });
    match->SetActive(true);
    BuildOverlay(root);
  });
}

}  // namespace ludo
