// The team report screens: direct members (with a search by member id), downline, level counts, level income and
// game details, each fetched anew when shown and listed one row per answer element.
#pragma once

#include <string>
#include <vector>

#include "client/lobby/row_template.h"
#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/input_field.h"
#include "client/platform/json_mapper.h"
#include "client/platform/node.h"
#include "client/platform/object.h"

namespace ludo {

class DirectMember : public Component {
 public:
  struct Data {
    std::string uid, user_id, sponser_id, direct_upid, position, name, edate, package, top_updates, mobile,
        topupamount;
    void Map(JsonFields& f) {
      f("uid", uid), f("user_id", user_id), f("sponser_id", sponser_id), f("direct_upid", direct_upid);
      f("position", position), f("name", name), f("edate", edate), f("package", package);
      f("top_updates", top_updates), f("mobile", mobile), f("topupamount", topupamount);
    }
  };
  struct LoadData {
    std::vector<Data> m;
    void Map(JsonFields& f) { f("m", m); }
  };

  RowTemplate rowTemplate;  // a hidden row carrying a DirectMemberItemList
  Weak<Node> parent;        // the list container; its first child stays
  Weak<InputField> searchText;
  Weak<Button> searchButton;  // runs OnSearch
  LoadData data_;

  void Populate();
  // Shows the rows whose member id contains the search text (exact case) and hides the others; an empty search
  // text changes nothing. Children without a row component (the column heads) are left as they are.
  void OnSearch();

  void OnEnable() override;
  void OnDisable() override;

 private:
  ButtonBindings bindings_;
};

class Downline : public Component {
 public:
  struct Data {
    std::string userID, name, regDate, activeDate, sponserID, status, Date, level;
    void Map(JsonFields& f) {
      f("userID", userID), f("name", name), f("regDate", regDate), f("activeDate", activeDate);
      f("sponserID", sponserID), f("status", status), f("Date", Date), f("level", level);
    }
  };
  struct LoadData {
    std::vector<Data> l;
    void Map(JsonFields& f) { f("l", l); }
  };

  RowTemplate rowTemplate;  // a hidden row carrying a DownlineItemList
  Weak<Node> parent;
  LoadData data_;

  void Populate();
  void OnEnable() override;
};

class LevelCount : public Component {
 public:
  struct Data {
    std::string uid, Level1, Level2, Level3, Level4, Level5, Level6, Level7, Level8, Level9, Level10;
    void Map(JsonFields& f) {
      f("uid", uid), f("Level1", Level1), f("Level2", Level2), f("Level3", Level3), f("Level4", Level4);
      f("Level5", Level5), f("Level6", Level6), f("Level7", Level7), f("Level8", Level8), f("Level9", Level9);
      f("Level10", Level10);
    }
  };
  struct LoadData {
    std::vector<Data> m;
    void Map(JsonFields& f) { f("m", m); }
  };

  RowTemplate rowTemplate;  // a hidden row carrying a LevelCountItemList
  Weak<Node> parent;
  LoadData data_;

  // The member id and the counts of the first five levels.
  void Populate();
  void OnEnable() override;
};

class LevelIncome : public Component {
 public:
  struct Data {
    std::string userID, name, income, level, fromId, fromName, edate;
    void Map(JsonFields& f) {
      f("userID", userID), f("name", name), f("income", income), f("level", level), f("fromId", fromId);
      f("fromName", fromName), f("edate", edate);
    }
  };
  struct LoadData {
    std::vector<Data> m;
    void Map(JsonFields& f) { f("m", m); }
  };

  RowTemplate rowTemplate;  // a hidden row carrying a LevelIncomeitemList
  Weak<Node> parent;
  LoadData data;

  void PopulateData();
  void OnEnable() override;
};

class GameDetails : public Component {
 public:
  struct Data {
    std::string RowNo, id, uid, user_id, name, StartDate, EndDatev, edate, Status, Pool;
    void Map(JsonFields& f) {
      f("RowNo", RowNo), f("id", id), f("uid", uid), f("user_id", user_id), f("name", name);
      f("StartDate", StartDate), f("EndDatev", EndDatev), f("edate", edate), f("Status", Status), f("Pool", Pool);
    }
  };
  struct LoadData {
    std::vector<Data> m;
    void Map(JsonFields& f) { f("m", m); }
  };

  RowTemplate rowTemplate;  // a hidden row carrying a GameDetailItemList
  Weak<Node> parent;
  LoadData data;

  // Rows carry the service's own row numbers.
  void PopulateData();
  void OnEnable() override;
};

}  // namespace ludo
