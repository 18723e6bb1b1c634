// GetDetail: the profile screen: the stored identity details in editable fields, sent back by its update button.
#pragma once

#include <string>

#include "client/account/account_request.h"
#include "client/account/text_property.h"
#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/input_field.h"
#include "client/platform/json_mapper.h"
#include "client/platform/object.h"

namespace ludo {

class GetDetail : public Component {
 public:
  // One element of the details answer (a bare array; only its first element is used).
  struct LoadData {
    std::string user_id, sponser_id, packagename, packageamount, email, aadharno, name, dob, panno, address,
        cityname, districtname, statename, pincode, userimg, mobile;
    void Map(JsonFields& f);
  };
  using Data = account::Wrapped<LoadData>;

  Weak<InputField> userIdText, sponserIdText, packageNameText, packageAmountText, emailText, adharNoText, mobileText,
      nameText, dobText, pannoText, addressText, cityNameText, districtNameText, statenameText, pinCodeText;
  Weak<Button> updateDetails;

  FieldProperty userId{userIdText}, sponser_id{sponserIdText}, packagename{packageNameText},
      packageAmount{packageAmountText}, email{emailText}, adharNo{adharNoText}, mobile{mobileText}, name{nameText},
      dob{dobText}, panno{pannoText}, address{addressText}, cityName{cityNameText},
      districtname{districtNameText}, stateName{statenameText}, pincode{pinCodeText};
  // The member's picture: "avatar-N" for avatar N of the picker, or what the service holds.
  std::string userimg;

  // Fetches the stored details and shows them.
  Routine GetUser();
  // Sends the stored values (the fields' edits included).
  void UpdateProfileData();
  Routine Updating();

  // The avatar number a picture names ("avatar-3" is 3), or -1.
  static int AvatarOf(const std::string& picture);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Listen(bool on);
  ButtonBindings bindings_;
  SubscriptionId avatarChoice_ = 0;
};

}  // namespace ludo
