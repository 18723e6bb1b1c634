// The profile panel: the avatar picker and the identity details in two columns, with the update button.
#include "client/account/get_detail.h"
#include "client/account/profile_avatar_item_list.h"
#include "client/platform/engine.h"
#include "client/platform/paint.h"
#include "client/scenes/lobby_icons.h"
#include "client/scenes/lobby_widgets.h"
#include "client/scenes/menu_kit.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

namespace colors = ui::colors;

// Builds the avatar strip and a two-column form from a table, then gives the fields and the update
// button to GetDetail. Avatars are numbered from 0, and that number is both the id given to the
// item and the index into the colours, so count and colours must change together. The form's loop
// tracks the current line and column, so the order of the table decides where a field lands.
constexpr int kAvatarCount = 6;
constexpr Color kAvatarColors[kAvatarCount] = {colors::kRed,    colors::kBlue,          colors::kGreenToken,
                                               colors::kYellow, Color::Rgb(0x7E57C2), Color::Rgb(0xE8590C)};

// One avatar: a coloured disc with the member figure; the chosen one wears a gold ring.
void BuildAvatar(Node* card, int number, float x) {
  Node* item = AddNode(card, "Avatar" + std::to_string(number), x, 18, 92, 92);
  auto* avatar = item->AddComponent<ProfileAvatarItemList>();
  avatar->avatarId = number;
  Node* ring = AddNode(item, "ChosenMark", 0, 0, 92, 92);
  ring->AddComponent<Image>(colors::kGold, paint::Shape::Circle)->raycastTarget(false);
  // No avatar is marked at first; the item holds the ring's node through `indiacator`.
  ring->SetActive(false);
  avatar->indiacator = ring;
  // The disc is inset by 6 on all sides of the 92 wide ring, so a shown ring leaves a rim of 6
  // around it.
  Node* disc = AddNode(item, "Avatar" + std::to_string(number) + "Button", 6, 6, 80, 80);
  disc->AddComponent<Image>(kAvatarColors[number], paint::Shape::Circle);
  avatar->selectionButton = disc->AddComponent<Button>();
  lobby_ui::Icon(disc, "Figure", 12, 12, 56, 56, lobby_icons::Avatar());
}

struct Field {
  const char* name;
  const char* caption;
  const char* prompt;
  // The GetDetail member that receives the input field built from this row.
  Weak<InputField> GetDetail::*field;
  bool wide = false;      // the whole line
  bool editable = true;   // the service keeps these; the update does not send them
};

}  // namespace

void BuildProfilePanel(Node* panel) {
  auto* screen = panel->AddComponent<GetDetail>();
  Node* picker = ui::Panel(panel, "AvatarCard", menu_ui::kMargin, 16, menu_ui::kContentWidth, 128);
  // Steps of 106 put the six avatars at 20 to 550; the last ends at 642, inside the strip's 664. A
  // seventh would not fit.
  for (int i = 0; i < kAvatarCount; ++i) BuildAvatar(picker, i, 20 + i * 106.f);

  const Field fields[] = {
      {"UserIdField", "Member ID", "Enter UserId..", &GetDetail::userIdText, false, false},
      {"SponserIdField", "Sponsor", "Enter SponserId..", &GetDetail::sponserIdText, false, false},
      {"PackageNameField", "Package", "Enter PackageName..", &GetDetail::packageNameText, false, false},
      {"PackageAmountField", "Package amount", "Enter Package Amount..", &GetDetail::packageAmountText, false, false},
      {"NameField", "Name", "Enter Name .. ", &GetDetail::nameText},
      {"DobField", "Date of birth", "Enter DOB .. ", &GetDetail::dobText},
      {"EmailField", "E-mail", "Enter Email", &GetDetail::emailText},
      {"MobileField", "Mobile", "Enter Mobile Number", &GetDetail::mobileText},
      {"AdharNoField", "Aadhaar number", "Enter Adhar Number", &GetDetail::adharNoText},
      {"PannoField", "PAN", "Enter PAN Id .. ", &GetDetail::pannoText},
      {"AddressField", "Address", "Enter Address.. ", &GetDetail::addressText, true},
      {"CityNameField", "City", "Enter City.. ", &GetDetail::cityNameText},
      {"DistrictNameField", "District", "Enter District .. ", &GetDetail::districtNameText},
      {"StateNameField", "State", "Enter State .. ", &GetDetail::statenameText},
      {"PinCodeField", "PIN code", "Enter PinCode .. ", &GetDetail::pinCodeText},
  };
  // (664 - 20) / 2 = 322, so the right column starts at 28 + 342 = 370 and ends at 692, the right
  // margin of the 720 wide screen.
  constexpr float kHalf = (menu_ui::kContentWidth - 20) / 2;
  float y = 156;
  bool right = false;  // the next field goes to the right column
  for (const Field& f : fields) {
    // A wide field that follows a lone left one starts a new line instead of covering it. With the
    // present table Address comes after ten half-width fields, so the line is already closed.
    if (f.wide && right) y += 110, right = false;
    const float x = menu_ui::kMargin + (right ? kHalf + 20 : 0);
    InputField* input = menu_ui::FormField(panel, f.name, x, y, f.wide ? menu_ui::kContentWidth : kHalf, f.caption,
                                           f.prompt);
    input->interactable(f.editable);
    if (!f.editable) input->textComponent()->color(colors::kMuted);  // shown, not for editing
    screen->*f.field = input;
    // A line is finished by a wide field or by a right-hand one; after a left-hand field y stays,
    // so its neighbour lands beside it.
    if (f.wide || right) y += 110;
    // Half-width fields alternate between left and right, and a wide one sends the next field back
    // to the left.
    right = !f.wide && !right;
  }
  // The eight lines start at 156 and the last, at 926, ends at 1030, so the button has room at
  // 1052. Another line would overlap it.
  screen->updateDetails = menu_ui::ActionButton(panel, "UpdateDetailsButton", 1052, "UPDATE DETAILS");
}

}  // namespace ludo
