// The profile screen's fetch, its fields and its update; the avatar picker's choice becomes the picture.
#include "client/account/get_detail.h"

#include <charconv>

#include "client/account/account_paths.h"
#include "client/account/no_record_found.h"
#include "client/lobby/login_manager.h"
#include "client/platform/http_await.h"

namespace ludo {
namespace {
// Loads the stored profile into editable fields and posts them back when the update button is
// pressed. OnEnable makes the fields listen and binds the button before GetUser starts; OnDisable
// undoes both. The picture has no field: `userimg` is set by GetUser, replaced when the picker
// reports a choice, and sent by Updating. This prefix is used both to write that text and to read
// it in AvatarOf, so the two uses must stay in step.
constexpr std::string_view kAvatarPrefix = "avatar-";
}  // namespace

void GetDetail::LoadData::Map(JsonFields& f) {
  f("user_id", user_id);
  f("sponser_id", sponser_id);
  f("packagename", packagename);
  f("packageamount", packageamount);
  f("email", email);
  f("aadharno", aadharno);
  f("name", name);
  f("dob", dob);
  f("panno", panno);
  f("address", address);
  f("cityname", cityname);
  f("districtname", districtname);
  f("statename", statename);
  f("pincode", pincode);
  f("userimg", userimg);
  f("mobile", mobile);
}

int GetDetail::AvatarOf(const std::string& picture) {
  if (!picture.starts_with(kAvatarPrefix)) return -1;
  int number = -1;
  const char* begin = picture.data() + kAvatarPrefix.size();
  const char* end = picture.data() + picture.size();
  auto [stop, error] = std::from_chars(begin, end, number);
  // The number must fill the whole rest of the text. "avatar-12" gives 12, while "avatar-" and
  // "avatar-3x" give -1; "avatar--2" parses as -2 and is turned down by the range check, and an
  // overflowing number by the error check.
  return error == std::errc() && stop == end && begin != end && number >= 0 ? number : -1;
}

void GetDetail::OnEnable() {
  Listen(true);
  bindings_.Bind(updateDetails.get(), [this] { UpdateProfileData(); });
  StartRoutine("GetUser", GetUser());
}

void GetDetail::OnDisable() {
  Listen(false);
  bindings_.Clear();
}

void GetDetail::Listen(bool on) {
  // A new FieldProperty has to be added to this list, or it is neither started nor stopped with
  // the others.
  for (FieldProperty* p : {&userId, &sponser_id, &packagename, &packageAmount, &email, &adharNo, &mobile, &name, &dob,
                           &panno, &address, &cityName, &districtname, &stateName, &pincode})
    on ? p->Listen() : p->StopListening();
  if (on) {
    avatarChoice_ = LoginManager::OnAvatarSet.Subscribe(
        [this](int number) { userimg = std::string(kAvatarPrefix) + std::to_string(number); });
  } else {
    // The id kept from Subscribe picks out this screen's handler, which captures `this` and must
    // not outlive the time the screen is shown.
    LoginManager::OnAvatarSet.Unsubscribe(avatarChoice_);
    avatarChoice_ = 0;
  }
}

Routine GetDetail::GetUser() {
  auto request = account::MemberGet(account::paths::kUserDetails);
  co_await Sent(request);
  Data record;
  // The service answers with a bare array, so [{"name":"Ann"}] is read as
  // {"Items":[{"name":"Ann"}]}. On failure the fields keep what they held.
  if (account::Failed(*request) || !account::ReadWrapped(request->text, record, "profile")) {
    NoRecordFound::Show();
    co_return;
  }
  if (record.Items.empty()) co_return;  // nothing stored yet: the fields stay as they are
  const LoadData& d = record.Items.front();
  name(d.name);
  userId(d.user_id);
  sponser_id(d.sponser_id);
  packagename(d.packagename);
  packageAmount(d.packageamount);
  email(d.email);
  adharNo(d.aadharno);
  dob(d.dob);
  panno(d.panno);
  address(d.address);
  cityName(d.cityname);
  districtname(d.districtname);
  stateName(d.statename);
  pincode(d.pincode);
  // Kept exactly as received, even when it is not an "avatar-N" text, so an update without a new
  // choice sends the same picture back. AvatarOf reads it below, so it has to be set first.
  userimg = d.userimg;
  mobile(d.mobile);
  // The picker marks the stored avatar.
  if (int avatar = AvatarOf(userimg); avatar >= 0) LoginManager::OnAvatarSelected(avatar);
}

void GetDetail::UpdateProfileData() { StartRoutine("Updating", Updating()); }

Routine GetDetail::Updating() {
  // The member is named in the address, while the form carries the details whether or not they
  // were edited. The user id, sponsor and package fields are not part of it. The picture goes out
  // as "profileImg" although it is read as "userimg".
  auto request = account::FormPost(account::Address(account::paths::kUpdateUserDetails, account::MemberName()),
                                   {{"email", email()},
                                    {"aadharno", adharNo()},
                                    {"mobile", mobile()},
                                    {"name", name()},
                                    {"dob", dob()},
                                    {"panno", panno()},
                                    {"address", address()},
                                    {"cityname", cityName()},
                                    {"districtname", districtname()},
                                    {"statename", stateName()},
                                    {"pincode", pincode()},
                                    {"profileImg", userimg}});
  co_await Sent(request);
  if (account::Failed(*request)) NoRecordFound::Show();
  co_await NextFrame{};
}

}  // namespace ludo
