// The row components of the team reports: direct members, downline, level counts, level income and games.
#pragma once

#include "client/account/text_property.h"
#include "client/platform/component.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

// Defines the rows that the team reports fill, one component type per report, pairing label
// references with TextProperty members. A property keeps a reference to the Weak<Text> beside it,
// not to the label itself, so a label assigned after construction is found at the next set.
// Setting a property stores the text and updates the label; reading it returns the stored text.
// Because TextProperty cannot be copied, neither can these rows.
class DirectMemberItemList : public Component {
 public:
  Weak<Text> indexText, uidText, userIdText, sponsertext, directidText, positionText, nameText, edateText,
      packageText, topupdatesText, mobileText, topupAmountText;
  TextProperty index{indexText};
  TextProperty uId{uidText};
  // DirectMember::OnSearch reads this back to filter rows. It gets the stored value, so the search
  // works even when the row has no label for the id.
  TextProperty usrId{userIdText};
  TextProperty sponserId{sponsertext};
  TextProperty directId{directidText};
  TextProperty position{positionText};
  TextProperty name{nameText};
  TextProperty edate{edateText};
  TextProperty package{packageText};
  TextProperty topUpdates{topupdatesText};
  TextProperty mobile{mobileText};
  TextProperty topupAmount{topupAmountText};
};

// Holds three separate dates, regDate, activeDate and Date, each with its own label;
// Downline::Populate fills them from the record members of the same names.
class DownlineItemList : public Component {
 public:
  Weak<Text> indexText, userIdText, nameText, regDateText, activateDateText, sponserIdText, statusText, dateText,
      levelText, stateText;
  TextProperty index{indexText};
  TextProperty userId{userIdText};
  TextProperty name{nameText};
  TextProperty regDate{regDateText};
  TextProperty activeDate{activateDateText};
  TextProperty sponserID{sponserIdText};
  TextProperty status{statusText};
  TextProperty Date{dateText};
  TextProperty level{levelText};
  TextProperty state{stateText};  // the report leaves it unset
};

// The five level properties set how many levels can be listed; LevelCount::Populate names each
// one, so an added level needs a change in both places.
class LevelCountItemList : public Component {
 public:
  Weak<Text> indexText, uidText, level1Text, level2Text, level3Text, level4Text, level5Text;
  TextProperty index{indexText};
  TextProperty uid{uidText};
  TextProperty level1{level1Text};
  TextProperty level2{level2Text};
  TextProperty level3{level3Text};
  TextProperty level4{level4Text};
  TextProperty level5{level5Text};
};

// Carries two members per row: userId and name for one, fromId and fromName for the other.
class LevelIncomeitemList : public Component {
 public:
  Weak<Text> indexText, userIdText, nametext, incomeText, levelText, fromIdText, fromNameText, dateText, statusText;
  TextProperty index{indexText};
  TextProperty userId{userIdText};
  TextProperty name{nametext};
  TextProperty income{incomeText};
  TextProperty level{levelText};
  TextProperty fromId{fromIdText};
  TextProperty fromName{fromNameText};
  TextProperty date{dateText};
  TextProperty status{statusText};  // the report leaves it unset
};

class GameDetailItemList : public Component {
 public:
  Weak<Text> indexText, rowNumberText, idText, uIdText, userIdText, nameText, startDateText, endDateText, eDateText,
      statusText, poolText;
  TextProperty index{indexText};  // games are numbered by the service (rowNum)
  // Takes the service's row number as text, with no conversion or check that it is a number.
  TextProperty rowNum{rowNumberText};
  TextProperty id{idText};
  TextProperty uId{uIdText};
  TextProperty userid{userIdText};
  TextProperty name{nameText};
  TextProperty startDate{startDateText};
  TextProperty endDate{endDateText};
  TextProperty eDate{eDateText};
  TextProperty status{statusText};
  TextProperty pool{poolText};
};

}  // namespace ludo
