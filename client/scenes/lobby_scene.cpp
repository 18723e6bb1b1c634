// The "Lobby" scene: the member's header and statistics, the daily reward, the modes, the ways out, the ranking,
// the local-match setup and the table screen over the lobby, and the panels of a lost connection and of a login
// elsewhere.
#include "client/board/board_art.h"
#include "client/common/audio_player.h"
#include "client/core/common_data.h"
#include "client/lobby/color_tween.h"
#include "client/lobby/lobby_manager.h"
#include "client/lobby/rewards.h"
#include "client/lobby/sharing.h"
#include "client/lobby/support.h"
#include "client/net/disconnection_handler.h"
#include "client/net/sfs.h"
#include "client/platform/engine.h"
#include "client/scenes/lobby_icons.h"
#include "client/scenes/lobby_leaderboard_panel.h"
#include "client/scenes/lobby_widgets.h"
#include "client/scenes/local_setup_overlay.h"
#include "client/scenes/overlay.h"
#include "client/scenes/private_table_panel.h"
#include "client/scenes/support_panel.h"
#include "client/scenes/tables_panel.h"
#include "client/scenes/tournament_list_panel.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

namespace colors = ui::colors;

std::vector<Sprite> TokenPictures() {
  std::vector<Sprite> out;
  for (int i = 0; i < 4; ++i) out.push_back(board_art::Token(static_cast<TokenColor>(i), 64));
  return out;
}

// A round switch with its "on" and "off" pictures; the lobby shows one of them.
Button* SoundSwitch(Node* parent, std::string name, float x, Sprite on, Sprite off, Weak<Node>& onIcon,
                    Weak<Node>& offIcon) {
  Button* b = lobby_ui::IconButton(parent, name, x, 52, 76, on, colors::kPanelEdge, "");
  b->node()->FindChild("Icon")->name(name + "On");
  onIcon = b->node()->FindChild(name + "On");
  offIcon = lobby_ui::Icon(b->node(), name + "Off", 20, 20, 36, 36, std::move(off))->node();
  return b;
}

void BuildHeader(Node* screen, Lobby* lobby) {
  Node* notch = AddNode(screen, "NotchBar", 0, 0, kCanvasWidth, 36);
  notch->AddComponent<Image>(Color{0, 0, 0, 0.6f});
  lobby->notchObjects.emplace_back(notch);

  Node* ring = AddNode(screen, "AvatarRing", 28, 40, 108, 108);
  ring->AddComponent<Image>(colors::kGold, paint::Shape::Circle);
  lobby_ui::Icon(ring, "Avatar", 6, 6, 96, 96, lobby_icons::Avatar());
  Text* name = ui::Label(screen, "PlayerName", 156, 46, 340, 52, "", 38, colors::kText, HAlign::Left, true);
  name->minFontSize(26);  // a long name gets smaller before it is cut
  lobby->playerName.emplace_back(name);
  Node* wallet = ui::Panel(screen, "Wallet", 156, 102, 250, 48, colors::kField);
  lobby_ui::Icon(wallet, "Coin", 8, 6, 36, 36, lobby_icons::Coin());
  lobby->playeramount.emplace_back(
      ui::Label(wallet, "PlayerAmount", 52, 0, 186, 48, "0", 30, colors::kGold, HAlign::Left, true));

  SoundSwitch(screen, "MusicButton", 520, lobby_icons::Music(true), lobby_icons::Music(false), lobby->musicOn,
              lobby->musicOff)
      ->AddListener([lobby] { lobby->OnMusicClick(); });
  SoundSwitch(screen, "SoundButton", 612, lobby_icons::Speaker(true), lobby_icons::Speaker(false), lobby->soundOn,
              lobby->soundOff)
      ->AddListener([lobby] { lobby->OnSoundClick(); });
}

void BuildStatistics(Node* screen, Lobby* lobby) {
  Node* stats = ui::Panel(screen, "Statistics", 28, 176, 664, 178);
  const char* captions[] = {"Played", "Won"};
  const char* names[] = {"TotalText", "WonText"};
  Weak<Text>* fields[] = {&lobby->totalText, &lobby->wonText};
  for (int i = 0; i < 2; ++i) {
    const float x = 16 + i * 316.f;
    *fields[i] = ui::Label(stats, names[i], x, 14, 316, 58, "0", 44, colors::kText, HAlign::Center, true);
    ui::Label(stats, std::string(names[i]) + "Caption", x, 70, 316, 32, captions[i], 24, colors::kMuted,
              HAlign::Center);
  }
  AddNode(stats, "Divider", 331, 24, 2, 72)->AddComponent<Image>(colors::kPanelEdge);
  AddNode(stats, "Rule", 24, 114, 616, 2)->AddComponent<Image>(colors::kPanelEdge);
  // A whole row, since the percentage may carry up to 15 significant digits.
  ui::Label(stats, "PercentCaption", 32, 120, 180, 52, "Win rate", 26, colors::kMuted);
  lobby->percetText = ui::Label(stats, "PercentText", 180, 120, 452, 52, "0%", 36, colors::kGold, HAlign::Right, true);
}

void BuildRewards(Node* screen) {
  Node* card = ui::Panel(screen, "RewardsPanel", 28, 372, 664, 140);
  card->SetActive(false);
  // A soft halo that breathes behind the gift.
  Node* halo = AddNode(card, "Halo", 14, 10, 120, 120);
  halo->SetActive(false);
  halo->AddComponent<Image>(colors::kGold, paint::Shape::Circle)->raycastTarget(false);
  auto* glow = halo->AddComponent<ColorTween>();
  glow->keyColors = {Color{1, 1, 1, 0.15f}, Color{1, 1, 1, 0.55f}, Color{1, 1, 1, 0.15f}};
  glow->alphaOnly = true;
  glow->duration = 2.4f;
  glow->loop = true;
  halo->SetActive(true);
  lobby_ui::Icon(card, "Gift", 30, 26, 88, 88, lobby_icons::Gift());
  ui::Label(card, "RewardsTitle", 148, 28, 270, 46, "Daily reward", 32, colors::kText, HAlign::Left, true);
  ui::Label(card, "RewardsHint", 148, 74, 270, 40, "Free coins every day", 23, colors::kMuted);

  auto* rewards = card->AddComponent<Rewards>();
  Button* collect = ui::RoundButton(card, "CollectButton", 420, 34, 220, 72, "", colors::kGreen, colors::kText, 32);
  collect->targetGraphic(collect->node()->GetComponent<Image>());
  collect->interactable(false);  // until the first member record says whether the reward is due
  Text* time = collect->node()->FindChild("Label")->GetComponent<Text>();
  time->node()->name("TimeText");
  time->text("--:--:--");
  rewards->rewardsButton = collect;
  rewards->timeText = time;
  card->SetActive(true);
}

// The layers over the lobby that its mode cards open.
struct ModeLayers {
  Node* setup;
  Node* tables;
  Node* privateTable;
  Node* tournaments;
};

// The modes and the account area; returns the leaderboard's open button.
Button* BuildModes(Node* screen, Lobby* lobby, const ModeLayers& layers) {
  // The online modes set the mode flags first, as OnGameClick(false) does.
  auto online = [lobby](void (*show)(Node*), Node* layer) {
    return [lobby, show, layer] {
      lobby->OnGameClick(false);
      show(layer);
    };
  };
  lobby_ui::ModeCard(screen, "OnlineButton", 28, 532, 324, 190, colors::kBlue, lobby_icons::Globe(), "Play Online",
                     "2 or 4 players")
      ->AddListener(online(ShowTablesOverlay, layers.tables));
  lobby_ui::ModeCard(screen, "LocalButton", 368, 532, 324, 190, Color::Rgb(0x2E9E50), lobby_icons::Tokens(),
                     "Local Match", "Pass and play")
      ->AddListener([lobby, setup = layers.setup] {
        lobby->OnGameClick(true);
        setup->SetActive(true);
      });
  lobby_ui::ModeCard(screen, "PrivateButton", 28, 736, 324, 190, Color::Rgb(0x7E57C2), lobby_icons::Lock(),
                     "Private Table", "Play with friends")
      ->AddListener(online(ShowPrivateTableOverlay, layers.privateTable));
  lobby_ui::ModeCard(screen, "TournamentButton", 368, 736, 324, 190, Color::Rgb(0xE8590C), lobby_icons::Trophy(),
                     "Tournaments", "Timed events")
      ->AddListener(online(ShowTournamentOverlay, layers.tournaments));
  Button* leaderboard = lobby_ui::ModeStrip(screen, "LeaderboardButton", 28, 940, 324, 90, Color::Rgb(0x00897B),
                                            lobby_icons::Podium(), "Leaderboard");
  lobby_ui::ModeStrip(screen, "AccountButton", 368, 940, 324, 90, colors::kPanelEdge, lobby_icons::Person(), "Account")
      ->AddListener([lobby] { lobby->GoToMenu(); });
  return leaderboard;
}

// The support query card over the lobby, opened from the bottom bar.
Node* BuildSupportOverlay(Node& root) {
  Node* layer = lobby_ui::DimLayer(root, "SupportOverlay");
  Node* card = BuildSupportPanel(layer, 40, 440);
  card->GetComponent<Support>()->closeOnSent = layer;
  ui::RoundButton(card, "CloseSupportButton", 556, 24, 60, 60, "\xE2\x9C\x95", colors::kPanelEdge, colors::kText, 28)
      ->AddListener([layer] { layer->SetActive(false); });
  return layer;
}

// Support, sharing the app, and the ways out.
void BuildBottomBar(Node* screen, Lobby* lobby, Node* supportOverlay) {
  struct Exit {
    const char* name;
    Sprite icon;
    const char* caption;
    void (Lobby::*action)();
  };
  const Exit exits[] = {{"RateButton", lobby_icons::Star(), "Rate us", &Lobby::rateUs},
                        {"LogoutButton", lobby_icons::Logout(), "Log out", &Lobby::Logout},
                        {"QuitButton", lobby_icons::Power(), "Quit", &Lobby::Quit}};
  constexpr float kSize = 88, kStep = 136, kLeft = 44, kTop = 1056;
  lobby_ui::IconButton(screen, "SupportButton", kLeft, kTop, kSize, lobby_icons::Help(), colors::kPanelEdge, "Support")
      ->AddListener([supportOverlay] { supportOverlay->SetActive(true); });
  screen->AddComponent<Sharing>()->shareButton = lobby_ui::IconButton(
      screen, "ShareButton", kLeft + kStep, kTop, kSize, lobby_icons::Share(), colors::kPanelEdge, "Share");
  float x = kLeft + 2 * kStep;
  for (const Exit& exit : exits) {
    lobby_ui::IconButton(screen, exit.name, x, kTop, kSize, exit.icon, colors::kPanelEdge, exit.caption)
        ->AddListener([lobby, action = exit.action] { (lobby->*action)(); });
    x += kStep;
  }
  lobby->versionText =
      ui::Label(screen, "VersionText", 0, 1222, kCanvasWidth, 34, "", 22, colors::kMuted, HAlign::Center);
}

// The panel of a lost connection: retry, log out, or play a local match, which needs no server.
void BuildRetryPopUp(Node& root, Lobby* lobby, Node* setupOverlay) {
  Node* modal = lobby_ui::Modal(root, "RetryPopUp", 70, 340, 580, 620, "Connection lost");
  Node* panel = modal->FindChild("Panel");
  lobby_ui::Icon(panel, "NoSignal", 220, 104, 140, 140, lobby_icons::NoSignal(), colors::kMuted);
  Text* body = ui::Label(panel, "RetryText", 40, 262, 500, 110,
                         "The game server cannot be reached. Check your "
                         "connection and try again.",
                         28, colors::kMuted, HAlign::Center);
  body->overflow(TextOverflow::Wrap);
  ui::RoundButton(panel, "RetryButton", 40, 398, 240, 84, "RETRY", colors::kGreen, colors::kText, 34)
      ->AddListener([lobby] { lobby->OnRetry(); });
  // The way out while the server stays away.
  ui::RoundButton(panel, "RetryLogoutButton", 300, 398, 240, 84, "LOG OUT", colors::kPanelEdge, colors::kText, 34)
      ->AddListener([lobby] { lobby->Logout(); });
  ui::RoundButton(panel, "RetryLocalButton", 40, 504, 500, 84, "PLAY A LOCAL MATCH", colors::kBlue, colors::kText, 32)
      ->AddListener([lobby, modal, setupOverlay] {
        modal->SetActive(false);
        lobby->OnGameClick(true);
        setupOverlay->SetActive(true);
      });
  lobby->retryPopUp = modal;
}

// The server closed the connection because the member logged in on another device: say so, then log in again.
void BuildSignedOutPopUp(Node& root, Lobby* lobby) {
  Node* modal = lobby_ui::Modal(root, "SignedOutPopUp", 70, 400, 580, 420, "Signed out");
  Node* panel = modal->FindChild("Panel");
  Text* body = ui::Label(panel, "SignedOutText", 40, 110, 500, 170,
                         "Your account was logged in on another device, "
                         "so it was signed out here. Log in again to play on this device.",
                         28, colors::kMuted, HAlign::Center);
  body->overflow(TextOverflow::Wrap);
  ui::RoundButton(panel, "SignedOutLoginButton", 40, 300, 500, 84, "LOG IN AGAIN", colors::kGold, colors::kDarkText, 34)
      ->AddListener([lobby] { lobby->ReturnToLogin(); });
  lobby->signedOutPopUp = modal;
}

}  // namespace

void RegisterLobbyScene() {
  Engine::RegisterScene("Lobby", [](Node& root) {
    ui::Background(root);
    // The scene's colour table: the wire index and picture of each token colour.
    root.AddChild("CommonData")->AddComponent<CommonData>()->tokenColorData =
        CommonData::StandardColors(TokenPictures());
    // The scene's sounds, ready before the lobby reads their switches.
    root.AddChild("Audio")->AddComponent<AudioPlayer>();
    // Built hidden and shown once wired, so that every component's first show sees the whole screen.
    Node* screen = AddNode(&root, "LobbyScreen", 0, 0, kCanvasWidth, kCanvasHeight);
    screen->SetActive(false);
    auto* lobby = screen->AddComponent<Lobby>();
    BuildHeader(screen, lobby);
    BuildStatistics(screen, lobby);
    BuildRewards(screen);
    // Closing the setup while the connection is still down brings its panel back.
    Node* setupOverlay = BuildLocalSetupOverlay(root, [lobby] {
      if (!SFS::connectedToServer()) lobby->OnConnectionDown();
    });
    const ModeLayers layers{setupOverlay, BuildTablesOverlay(root), BuildPrivateTableOverlay(root),
                            BuildTournamentOverlay(root)};
    Button* leaderboard = BuildModes(screen, lobby, layers);
    BuildBottomBar(screen, lobby, BuildSupportOverlay(root));
    BuildLeaderboardPanel(root, screen, {leaderboard});
    BuildRetryPopUp(root, lobby, setupOverlay);
    BuildSignedOutPopUp(root, lobby);
    // Checks the connection whenever the lobby is shown and when the app comes back to the foreground.
    screen->AddComponent<DisconnectionHandler>()->onConnectionDown = [lobby](const std::string&) {
      lobby->OnConnectionDown();
    };
    BuildOverlay(root);
    screen->SetActive(true);
  });
}

}  // namespace ludo
