// Layout of the online match's panels and popups.
#include "client/scenes/tournament_panels.h"

#include "client/board/board_art.h"
#include "client/board/board_colors.h"
#include "client/board/player_profile.h"
#include "client/lobby/sharing.h"
#include "client/match/player_wait_item_list.h"
#include "client/match/waiting_screen.h"
#include "client/platform/engine.h"
#include "client/scenes/lobby_icons.h"
#include "client/scenes/lobby_widgets.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

using namespace ui::colors;

// Builds the node trees for the online match's waiting room, chat, badges and popups, and stores
// the nodes and texts that change later as plain pointers in SFSGame, SFSEventHandler and the
// Player objects. Most trees start hidden until one of those objects or a button shows them. The
// seat builders read the world rectangle of each seat's profile panel, so the board has to be
// built first. Popups share one helper that returns the inner panel, while the pointer kept for
// showing them is its parent, the full-screen layer.
constexpr Color kDim{0.02f, 0.03f, 0.1f, 0.72f};
constexpr int kEmojiPixels = 136;

// A dimmed full-screen popup with a panel, a title and a text; hidden.
Node* Popup(Node* parent, const std::string& name, const std::string& title, Text** text, float height = 380) {
  Node* popup = AddNode(parent, name, 0, 0, kCanvasWidth, kCanvasHeight);
  popup->AddComponent<Image>(kDim);
  // Centred on y = 640 whatever the height: the default 380 spans 450 to 830.
  Node* panel = ui::Panel(popup, name + "Panel", 70, 640 - height / 2, 580, height);
  ui::Label(panel, name + "Title", 30, 30, 520, 56, title, 38, kGold, HAlign::Center, true);
  Text* body = ui::Label(panel, name + "Text", 30, 100, 520, 120, "", 28, kText, HAlign::Center);
  body->overflow(TextOverflow::Wrap);
  // A caller that passes null gets the popup with an empty body and no handle to it.
  if (text) *text = body;
  popup->SetActive(false);
  return panel;
}

// Placed from the panel's bottom edge, so it follows the popup's height: 380 puts it at y 262 to
// 348. On the 580 wide panel, x = 170 centres a single button, and 40 with 300 gives a pair with
// equal margins and a gap of 20.
Button* PopupButton(Node* panel, const std::string& name, float x, const std::string& label) {
  return ui::RoundButton(panel, name, x, panel->size().y - 118, 240, 86, label);
}

}  // namespace

void BuildWaitingRoom(Node* parent, SFSEventHandler* handler) {
  Node* room = AddNode(parent, "PlayerWaitScreen", 110, 430, 500, 436);
  room->AddComponent<Image>(Color{0.05f, 0.06f, 0.16f, 0.92f}, paint::Shape::RoundedRect, 30);
  ui::Label(room, "WaitTitle", 20, 24, 460, 50, "Waiting for players", 34, kGold, HAlign::Center, true);
  // Rows are 62 apart, so seat 3 sits at y 278 to 332, just above the countdown at 352. A fifth
  // row would run into it.
  for (int seat = 0; seat < 4; ++seat) {
    Node* entry = AddNode(room, "WaitEntry" + std::to_string(seat), 40, 92 + seat * 62.f, 420, 54);
    entry->AddComponent<Image>(kField, paint::Shape::RoundedRect, 16);
    auto* item = entry->AddComponent<PlayerWaitItemList>();
    Node* picture = AddNode(entry, "Picture", 8, 5, 44, 44);
    item->playerImage = picture->AddComponent<Image>();
    item->playerImage->sprite(board_art::Token(TokenColorAt(seat), 88));
    item->usernameText = ui::Label(entry, "WaitName", 66, 4, 340, 46, "", 28, kText);
    entry->SetActive(false);
    // Pushed in seat order, so the position in waitPlayers is the seat index as long as the list
    // was empty before.
    handler->waitPlayers.push_back(item);
  }
  Node* countdown = AddNode(room, "WaitScreen", 150, 352, 200, 64);
  countdown->AddComponent<Image>(kGold, paint::Shape::RoundedRect, 32);
  auto* waiting = room->AddComponent<WaitingScreen>();
  waiting->waitScreen = countdown;
  waiting->counterText = ui::Label(countdown, "WaitCounter", 0, 0, 200, 64, "", 36, kDarkText, HAlign::Center, true);
  // Visibility comes from a static of WaitingScreen and not from this room, so the countdown may
  // already be showing when the scene is built.
  countdown->SetActive(WaitingScreen::showWaitScreen());
  handler->playerWaitScreen = room;
}

void BuildSeatBubbles(Node* parent, const std::array<Player*, 4>& seats, SFSEventHandler* handler) {
  for (Player* seat : seats) {
    // The profile must already be set on the seat, since its panel gives the position.
    Node* panel = seat->profile->node();
    const Rect at = panel->worldRect();
    const bool above = at.y < 640;
    // The bubble goes on the side facing the middle of the screen with a gap of 8. A panel at y
    // 100 and 120 high gets it at 228; one at y 1000 gets it at 934, where its height of 58 ends
    // at 992.
    const float y = above ? at.y + at.h + 8 : at.y - 66;
    Node* bubble = AddNode(parent, seat->key + "Bubble", at.x + 20, y, 300, 58);
    bubble->AddComponent<Image>(Color{1, 1, 1, 0.95f}, paint::Shape::RoundedRect, 22);
    ui::Label(bubble, seat->key + "BubbleText", 16, 4, 268, 50, "", 26, kDarkText, HAlign::Center, true);
    bubble->SetActive(false);
    seat->msgObject = bubble;
    // A sibling of the bubble and not its child, so either can be shown while the other is hidden.
    // It covers the bubble's right part, 16 in from the panel's edge.
    Node* face = AddNode(parent, seat->key + "Emoji", at.x + at.w - 84, y - 6, 68, 68);
    face->AddComponent<Image>();
    face->SetActive(false);
    seat->emoji = face;
  }
  // Same order as the quick chat buttons, whose index is what gets sent, so a number means the
  // same text on both sides. The texts are replaced here, but the emoji are appended, so a second
  // call on one handler would double them.
  handler->messages.assign(kQuickMessages.begin(), kQuickMessages.end());
  for (int e = 0; e < kEmojiCount; ++e) handler->emoji.push_back(EmojiFace(e, kEmojiPixels));
}

void BuildSeatPoints(Node* parent, const std::array<Player*, 4>& seats) {
  constexpr float kWidth = 112, kHeight = 32;
  for (Player* seat : seats) {
    const Rect at = seat->profile->node()->worldRect();
    // Beside the name, on the panel's edge away from the board, clear of the countdown between the top panels.
    const bool left = at.x < kCanvasWidth / 2;
    const bool top = at.y < kCanvasHeight / 2;
    // Mirrored for the right side: 112 in from the outer edge either way. With panels 300 wide,
    // one at x 20 has its badge at 132, and one at x 400 has it at 476, ending at 588.
    const float x = left ? at.x + 112 : at.x + at.w - 112 - kWidth;
    // The badge straddles the edge, half outside: a top panel at y 100 has it from 84 to 116.
    const float y = top ? at.y - kHeight / 2 : at.y + at.h - kHeight / 2;
    Node* badge = AddNode(parent, seat->key + "Points", x, y, kWidth, kHeight);
    badge->AddComponent<Image>(kGold, paint::Shape::RoundedRect, 16);
    lobby_ui::Icon(badge, seat->key + "PointsStar", 14, 5, 22, 22, lobby_icons::Star(), kDarkText);
    seat->tournamentPointText = ui::Label(badge, seat->key + "PointsText", 40, 0, kWidth - 52, kHeight, "0", 22,
                                          kDarkText, HAlign::Center, true);
    badge->SetActive(false);
    seat->tournamentPointsObject = badge;
  }
}

void BuildQuickChat(Node* parent, SFSGame* game) {
  Node* chat = AddNode(parent, "QuickChat", 60, 430, 600, 420);
  chat->AddComponent<Image>(Color{0.05f, 0.06f, 0.16f, 0.96f}, paint::Shape::RoundedRect, 30);
  for (std::size_t m = 0; m < kQuickMessages.size(); ++m) {
    // Two columns filled row by row: m = 3 lands at x 310, y 114. The six texts end at y 270,
    // above the emoji at 300; a seventh would overlap them.
    const float x = 30 + (m % 2) * 280.f, y = 28 + (m / 2) * 86.f;
    ui::RoundButton(chat, "QuickMessage" + std::to_string(m), x, y, 260, 70, kQuickMessages[m], kPanelEdge, kText, 26)
        ->AddListener([game, chat, m] {
          // Only the message number is passed on, so the order of kQuickMessages is part of what
          // players exchange.
          game->SendMsg(static_cast<int>(m));
          chat->SetActive(false);
        });
  }
  for (int e = 0; e < kEmojiCount; ++e) {
    // The 600 wide panel has room for four: e = 3 ends at 530, while e = 4 would end at 660.
    Node* button = AddNode(chat, "QuickEmoji" + std::to_string(e), 50 + e * 130.f, 300, 90, 90);
    auto* picture = button->AddComponent<Image>();
    picture->sprite(EmojiFace(e, kEmojiPixels));
    // The face has no background of its own, so the picture has to take the presses.
    picture->raycastTarget(true);
    button->AddComponent<Button>()->AddListener([game, chat, e] {
      game->SendEmoji(e);
      chat->SetActive(false);
    });
  }
  chat->SetActive(false);
  // Belongs to the parent and not to the chat panel, so it stays available to open the panel again
  // after a choice has closed it.
  ui::RoundButton(parent, "ChatButton", 546, 36, 150, 72, "CHAT", kPanelEdge, kText, 28)->AddListener([chat] {
    chat->SetActive(!chat->activeSelf());
  });
}

void BuildMatchPopups(Node* parent, SFSGame* game, SFSEventHandler* handler) {
  Node* timer = AddNode(parent, "TournamentTimer", 250, 112, 220, 44);
  timer->AddComponent<Image>(kPanelEdge, paint::Shape::RoundedRect, 22);
  game->tournamentTimerText = ui::Label(timer, "TournamentTimerText", 0, 0, 220, 44, "", 28, kGold, HAlign::Center, true);
  timer->SetActive(false);
  game->tournamentTimerObject = timer;
  // Over the title between LEAVE and CHAT: the code to give to friends, and the invitation to send them.
  Node* code = AddNode(parent, "PrivateTable", 186, 36, 348, 72);
  // Spans x 186 to 534, leaving 12 to LEAVE, which ends at 174, and 12 to CHAT, which starts at
  // 546.
  code->AddComponent<Image>(kPanel, paint::Shape::RoundedRect, 24);
  handler->privateTableCodeText =
      ui::Label(code, "PrivateTableCode", 16, 0, 200, 72, "", 28, kGold, HAlign::Left, true);
  handler->privateTableCodeText->minFontSize(20);
  auto* sharing = code->AddComponent<Sharing>();
  sharing->privateTableShareButton =
      ui::RoundButton(code, "PrivateTableShareButton", 224, 10, 114, 52, "SHARE", kGold, kDarkText, 24);
  // Read when called and not copied now, so a code that arrives after the scene is built is the
  // one shared.
  sharing->privateTableCode = [] { return SFSGame::loadInfo.privateTableCode; };
  code->SetActive(false);
  handler->privateTableObject = code;

  // Shared by the four message popups and the LEAVE confirmation. The room-full and retry popups
  // go through MoveLobbyError instead.
  const auto toLobby = [handler] { handler->OnLoadLobby(); };
  Node* fail = Popup(parent, "GameFailPopUp", "Match over", &game->gameFailPopText);
  PopupButton(fail, "GameFailLobby", 170, "LOBBY")->AddListener(toLobby);
  game->GameFailPopUp = fail->parent();
  Node* over = Popup(parent, "MessagePopUp", "Match over", &game->messageText);
  PopupButton(over, "MessageLobby", 170, "LOBBY")->AddListener(toLobby);
  game->message = over->parent();
  Node* api = Popup(parent, "ApiErrorPopUp", "Error", &game->apiText);
  PopupButton(api, "ApiErrorLobby", 170, "LOBBY")->AddListener(toLobby);
  game->apiError = api->parent();
  Node* error = Popup(parent, "ErrorCommonPopUp", "Error", &game->errorCommonText);
  PopupButton(error, "ErrorCommonLobby", 170, "LOBBY")->AddListener(toLobby);
  game->errorCommonMessage = error->parent();
  // This text is fixed, so its pointer stays local; the popups above hand theirs to the game to be
  // filled later.
  Text* fullText = nullptr;
  Node* full = Popup(parent, "RoomFullPopUp", "Table unavailable", &fullText);
  fullText->text("This table could not be joined.");
  PopupButton(full, "RoomFullLobby", 170, "LOBBY")->AddListener([game] { game->MoveLobbyError(); });
  game->roomFullPopUp = full->parent();
  Text* retryText = nullptr;
  Node* retry = Popup(parent, "RetryPopUp", "Connection lost", &retryText);
  retryText->text("The connection to the game server was lost.");
  PopupButton(retry, "RetryButton", 40, "RETRY")->AddListener([game] { game->OnRetry(); });
  PopupButton(retry, "RetryLobby", 300, "LOBBY")->AddListener([game] { game->MoveLobbyError(); });
  game->retryPopUp = retry->parent();
  Text* exitText = nullptr;
  Node* exit = Popup(parent, "ExitPopUp", "Leave the match?", &exitText);
  exitText->text("Your entry fee stays in the match.");
  // Hides the whole layer; hiding only the panel would leave the dim over the board.
  PopupButton(exit, "StayButton", 40, "STAY")->AddListener([exit] { exit->parent()->SetActive(false); });
  PopupButton(exit, "LeaveConfirmButton", 300, "LEAVE")->AddListener(toLobby);
  game->exitPopUp = exit->parent();
}

}  // namespace ludo
