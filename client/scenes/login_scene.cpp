// The "Login" scene: the card with the login and sign-up forms, the terms toggle and the terms, the OTP and upgrade
// panels.
#include <string>

#include "client/lobby/login_manager.h"
#include "client/lobby/login_tabs.h"
#include "client/lobby/root_check.h"
#include "client/lobby/terms.h"
#include "client/platform/device.h"
#include "client/platform/engine.h"
#include "client/scenes/brand.h"
#include "client/scenes/local_setup_overlay.h"
#include "client/scenes/overlay.h"
#include "client/scenes/ui_kit.h"
#include "protocol/account_limits.h"

namespace ludo {
namespace {

// Registers a builder that lays out the login screen and hands its controls to the components that
// run it. The manager receives the fields, buttons and panels, the tab component receives the two
// forms, and the terms component shares the manager's acceptance toggle. The builders therefore
// depend on order: the manager exists before the forms are built, and the forms before the terms.
// The screen stays inactive until all of this is connected.
constexpr Color kDim{0.02f, 0.03f, 0.09f, 0.78f};

// The longest text each field takes, as the server accepts them: a paste can't grow a request past what
// the server reads from a connection that has not logged in yet.
constexpr int kUserNameLimit = protocol::kMaxUserNameChars;
constexpr int kPasswordLimit = protocol::kMaxPasswordChars;
constexpr int kEmailLimit = protocol::kMaxEmailBytes;
constexpr int kOtpLimit = protocol::kOneTimePasswordDigits;

// A caption above a text field; returns the field.
InputField* CaptionedField(Node* form, const std::string& name, float y, const std::string& caption,
                           const std::string& placeholder, int limit, bool password = false) {
  // A block is 128 high: the caption takes 36, and the field starts at 40 and is 88 high. Callers
  // must step by more than that; the sign-up form's step of 144 leaves 16 between blocks.
  ui::Label(form, name + "Caption", 40, y, 560, 36, caption, 26, ui::colors::kMuted);
  InputField* field = ui::TextField(form, name, 40, y + 40, 560, 88, placeholder, password);
  field->characterLimit(limit);
  return field;
}

// The form is left null here because the forms do not exist yet; BuildForms fills it in once each
// one is built.
LoginTabs::Tab TabButton(Node* track, const char* name, float x, const char* label) {
  Button* button = ui::RoundButton(track, name, x, 6, 287, 72, label, ui::colors::kPanelEdge, ui::colors::kText, 30);
  return {button, nullptr, button->node()->GetComponent<Image>(),
          button->node()->FindChild("Label")->GetComponent<Text>()};
}

void BuildForms(Node* card, LoginManager* screen) {
  // The two tabs of 287 fill the track of 592 with 6 around and between them: 6 to 293 and 299 to
  // 586.
  Node* track = AddNode(card, "Tabs", 24, 24, 592, 84);
  track->AddComponent<Image>(ui::colors::kField, paint::Shape::RoundedRect, 30);
  auto* tabs = card->AddComponent<LoginTabs>();
  tabs->chosenFace = ui::colors::kGold;
  tabs->idleFace = ui::colors::kField;
  tabs->chosenLabel = ui::colors::kDarkText;
  tabs->idleLabel = ui::colors::kMuted;
  tabs->login = TabButton(track, "LoginTab", 6, "Log in");
  tabs->signUp = TabButton(track, "SignUpTab", 299, "Sign up");

  // Both forms take the same rectangle of the card and neither is hidden here, so which one shows
  // is left to the tab component.
  Node* login = AddNode(card, "LoginForm", 0, 136, 640, 540);
  screen->playernameText = CaptionedField(login, "UserNameField", 0, "User name", "Your user name", kUserNameLimit);
  screen->passwordText = CaptionedField(login, "PasswordField", 150, "Password", "Your password", kPasswordLimit, true);
  screen->loginButton =
      ui::RoundButton(login, "LoginButton", 40, 330, 560, 96, "LOG IN", ui::colors::kGold, ui::colors::kDarkText, 36);
  ui::Label(login, "NewHereHint", 40, 452, 560, 44, "New here? Sign up to create an account.", 26, ui::colors::kMuted,
            HAlign::Center);
  // Completes the tab that TabButton returned without a form.
  tabs->login.form = login;

  Node* signUp = AddNode(card, "SignUpForm", 0, 136, 640, 540);
  screen->newUserName =
      CaptionedField(signUp, "NewUserNameField", 0, "User name", "Choose a user name", kUserNameLimit);
  screen->newPassword =
      CaptionedField(signUp, "NewPasswordField", 144, "Password", "Choose a password", kPasswordLimit, true);
  screen->newEmailId = CaptionedField(signUp, "EmailField", 288, "E-mail", "you@example.com", kEmailLimit);
  screen->signUpButton = ui::RoundButton(signUp, "SignUpButton", 40, 440, 560, 96, "CREATE ACCOUNT", ui::colors::kGreen,
                                         ui::colors::kText, 34);
  tabs->signUp.form = signUp;

  // The toggle belongs to the card rather than to a form, so it stays in place below whichever
  // form is showing. The forms end at 136 + 540 = 676 and the toggle starts at 700.
  screen->tick = ui::CheckBox(card, "TermsToggle", 40, 700, 56);
  ui::Label(card, "TermsLabel", 116, 700, 260, 56, "I accept the terms", 26, ui::colors::kText);
}

// A dimmed full-screen panel with a centred card; returns the card.
Node* ModalCard(Node* screen, const std::string& name, float y, float h) {
  // This outer node is what gets shown and hidden, but the function returns the card inside it.
  // Callers fill the card and reach the layer through its parent.
  Node* panel = AddNode(screen, name, 0, 0, kCanvasWidth, kCanvasHeight);
  panel->SetActive(false);
  // Added before the card so that it lies behind it.
  AddNode(panel, name + "Backdrop", 0, 0, kCanvasWidth, kCanvasHeight)->AddComponent<Image>(kDim);
  return ui::Panel(panel, name + "Card", 60, y, 600, h);
}

void BuildOtpPanel(Node* screen, LoginManager* manager) {
  Node* card = ModalCard(screen, "VerifyOtpPanel", 330, 600);
  // The manager gets the whole layer, not the card, so that showing or hiding it takes the
  // backdrop along.
  manager->verifyOtpPanel = card->parent();
  ui::BrandMark(card, 250, 36, 100);
  ui::Label(card, "OtpTitle", 40, 156, 520, 56, "Verify your account", 40, ui::colors::kText, HAlign::Center, true);
  ui::Label(card, "OtpHint", 40, 214, 520, 36, "Enter the one-time password", 28, ui::colors::kMuted, HAlign::Center);
  ui::Label(card, "OtpHint2", 40, 250, 520, 36, "we sent you.", 28, ui::colors::kMuted, HAlign::Center);
  manager->otpText = ui::TextField(card, "OtpField", 60, 300, 480, 96, "One-time password");
  // Stops the input at the number of digits a one-time password has.
  manager->otpText->characterLimit(kOtpLimit);
  manager->verifyButton =
      ui::RoundButton(card, "VerifyButton", 60, 418, 480, 90, "VERIFY", ui::colors::kGold, ui::colors::kDarkText, 36);
  manager->otpBackButton =
      ui::RoundButton(card, "OtpBack", 160, 522, 280, 60, "Back", ui::colors::kPanelEdge, ui::colors::kText, 28);
}

// The terms in a card of their own, opened from the link beside the toggle.
void BuildTermsPanel(Node* screen, Node* card, LoginManager* manager) {
  auto* terms = screen->AddComponent<Terms>();
  // The same toggle the manager holds, so accepting in the panel and ticking on the card act on
  // one state. BuildForms must have run by now, since it creates the toggle.
  terms->tick = manager->tick;
  // Sits on the login card, not in the panel, right of the label that ends at 376.
  terms->openButton =
      ui::RoundButton(card, "TermsButton", 400, 700, 200, 56, "Read them", ui::colors::kField, ui::colors::kGold, 24);
  Node* panel = ModalCard(screen, "TermsPanel", 200, 820);
  terms->panel = panel->parent();
  ui::Label(panel, "TermsTitle", 40, 36, 520, 56, "Terms and Conditions", 38, ui::colors::kText, HAlign::Center, true);
  // The text box ends at 590, 30 above the accept button. Longer terms or a larger font need a
  // taller box, and the buttons and card moved to suit.
  Text* text = ui::Label(panel, "TermsText", 40, 110, 520, 480, Terms::kText, 25, ui::colors::kMuted);
  text->overflow(TextOverflow::Wrap);
  terms->acceptButton =
      ui::RoundButton(panel, "TermsAccept", 40, 620, 520, 84, "I ACCEPT", ui::colors::kGold, ui::colors::kDarkText, 34);
  terms->closeButton =
      ui::RoundButton(panel, "TermsClose", 160, 724, 280, 56, "Close", ui::colors::kPanelEdge, ui::colors::kText, 28);
}

void BuildUpgradePanel(Node* screen, LoginManager* manager) {
  Node* card = ModalCard(screen, "UpgradePanel", 380, 500);
  // As with the one-time password panel, the parent is the layer to show. The card has no close
  // button, so the update button is its one control.
  manager->upgradeGame = card->parent();
  Node* badge = AddNode(card, "UpgradeBadge", 250, 40, 100, 100);
  badge->AddComponent<Image>(ui::colors::kGreen, paint::Shape::Circle)->raycastTarget(false);
  ui::Label(badge, "Arrow", 0, 0, 100, 100, "\xE2\x86\x91", 60, ui::colors::kText, HAlign::Center, true);
  ui::Label(card, "UpgradeTitle", 40, 160, 520, 56, "Update required", 40, ui::colors::kText, HAlign::Center, true);
  Text* text = ui::Label(card, "UpgradeText", 40, 226, 520, 110,
                         "This version of Ludo is too old to play online. Get the new version from the store.", 28,
                         ui::colors::kMuted, HAlign::Center);
  text->overflow(TextOverflow::Wrap);
  manager->upgradeButton =
      ui::RoundButton(card, "UpgradeButton", 60, 370, 480, 90, "UPDATE NOW", ui::colors::kGreen, ui::colors::kText, 34);
}

}  // namespace

// Registering builds nothing yet: the nodes are made when the builder runs with a scene root, and
// it captures nothing from here.
void RegisterLoginScene() {
  Engine::RegisterScene("Login", [](Node& root) {
    ui::Background(root);
    Node* screen = AddNode(&root, "LoginScreen", 0, 0, kCanvasWidth, kCanvasHeight);
    // Built hidden and shown once wired, so the screen's first show sees every reference set.
    screen->SetActive(false);
    screen->AddComponent<Root>();
    ui::BrandMark(screen, 295, 60, 130);
    ui::Label(screen, "Title", 60, 200, 600, 90, "LUDO", 80, ui::colors::kGold, HAlign::Center, true);
    ui::Label(screen, "Subtitle", 60, 290, 600, 44, "Sign in to play online", 28, ui::colors::kMuted, HAlign::Center);
    // Created before the forms because the builders below write straight into its fields.
    auto* manager = screen->AddComponent<LoginManager>();
    Node* card = ui::Panel(screen, "LoginCard", 40, 360, 640, 790);
    BuildForms(card, manager);
    // A local match needs neither an account nor the server.
    manager->playLocalButton =
        ui::RoundButton(screen, "PlayLocalButton", 60, 1164, 600, 60, "Play a local match without an account",
                        ui::colors::kPanelEdge, ui::colors::kText, 24);
    ui::Label(screen, "VersionText", 60, 1232, 600, 36, "Version " + std::string(Device::Default().appVersion()), 22,
              ui::colors::kMuted, HAlign::Center);
    // Needs both the card, for its link, and the toggle made with the forms. This panel and the
    // next two are added after the card, so they lie over it when shown.
    BuildTermsPanel(screen, card, manager);
    BuildOtpPanel(screen, manager);
    BuildUpgradePanel(screen, manager);
    // A child of the root, not of the login screen, so it does not depend on that screen being
    // active. No callback is passed, so closing it simply uncovers the login screen.
    manager->localSetup = BuildLocalSetupOverlay(root);
    BuildOverlay(root);
    screen->SetActive(true);
  });
}

}  // namespace ludo
