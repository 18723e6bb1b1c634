// The team reports' requests, their differences (empty answers, numbering) and the direct members' search.
#include "client/account/team_reports.h"

#include "client/account/account_list.h"
#include "client/account/account_paths.h"
#include "client/account/report_fetch.h"
#include "client/account/team_rows.h"

namespace ludo {

using account::FetchReport;
using account::FillList;
using account::ReportRules;

// Runs five report screens on one pattern: OnEnable starts a named routine around FetchReport,
// giving it a path, the report's rules, the record to fill and the member of that record holding
// the list. The callback passed along then calls the screen's populate method, which hands the
// list to FillList with a function that copies one element into one row component. The populate
// methods read only the stored record, so they depend on the fetch having filled it. The direct
// members' screen also has a search, which works on the rows already listed and sends no request.
void DirectMember::OnEnable() {
  StartRoutine("GetDirectMember",
               FetchReport(account::paths::kDirectMembers, ReportRules{"direct members", "m", true}, data_, &LoadData::m,
                           [this] { Populate(); }));
  // The button is bound without waiting for the answer, so a search can run while the list still
  // has no rows.
  bindings_.Bind(searchButton.get(), [this] { OnSearch(); });
}

// Undoes the binding made in OnEnable, which binds the button again at the next showing.
void DirectMember::OnDisable() { bindings_.Clear(); }

void DirectMember::Populate() {
  FillList<DirectMemberItemList>(rowTemplate, parent.get(), data_.m, "direct members",
                                 [](DirectMemberItemList& row, const Data& d, int position) {
                                   // Each call stores the text in the row and shows it in the
                                   // label, if there is one; position is a number and has to
                                   // become text first.
                                   row.index(std::to_string(position));
                                   row.uId(d.uid);
                                   row.usrId(d.user_id);
                                   row.sponserId(d.sponser_id);
                                   row.directId(d.direct_upid);
                                   row.position(d.position);
                                   row.name(d.name);
                                   row.edate(d.edate);
                                   row.package(d.package);
                                   row.topUpdates(d.top_updates);
                                   row.mobile(d.mobile);
                                   row.topupAmount(d.topupamount);
                                 });
}

void DirectMember::OnSearch() {
  InputField* field = searchText.get();
  Node* container = parent.get();
  // With no field, no container or no search text there is nothing to filter by, and the rows keep
  // their present visibility.
  if (field == nullptr || container == nullptr || field->text().empty()) return;
  for (std::size_t i = 0; i < container->childCount(); ++i) {
    Node* child = container->child(i);
    auto* row = child->GetComponent<DirectMemberItemList>();
    if (row == nullptr) continue;  // the column heads carry no member id
    // Matches anywhere in the id: searching "12" keeps "0123" and hides "102". Hidden rows are
    // tested too, so a new search starts from the whole list and can bring back rows an earlier
    // one hid.
    child->SetActive(row->usrId().find(field->text()) != std::string::npos);
  }
}

void Downline::OnEnable() {
  StartRoutine("GetDownline",
               FetchReport(account::paths::kDownline, ReportRules{"downline", "l", false}, data_, &LoadData::l, [this] { Populate(); }));
}

// The list sits under "l" in this answer, unlike the other reports here, which use "m"; the rules
// and the member pointer in OnEnable both follow that.
void Downline::Populate() {
  FillList<DownlineItemList>(rowTemplate, parent.get(), data_.l, "downline",
                             [](DownlineItemList& row, const Data& d, int position) {
                               row.index(std::to_string(position));
                               row.userId(d.userID);
                               row.name(d.name);
                               row.regDate(d.regDate);
                               row.activeDate(d.activeDate);
                               row.sponserID(d.sponserID);
                               row.status(d.status);
                               row.Date(d.Date);
                               row.level(d.level);
                             });
}

void LevelCount::OnEnable() {
  StartRoutine("GetDirectMember",
               FetchReport(account::paths::kLevelCounts, ReportRules{"level counts", "m", false, true}, data_,
                           &LoadData::m, [this] { Populate(); }));
}

void LevelCount::Populate() {
  FillList<LevelCountItemList>(rowTemplate, parent.get(), data_.m, "level counts",
                               [](LevelCountItemList& row, const Data& d, int position) {
                                 row.index(std::to_string(position));
                                 row.uid(d.uid);
                                 // The record also reads Level6 to Level10, but the row has
                                 // properties for five levels only; showing more needs new labels
                                 // and properties in LevelCountItemList first.
                                 row.level1(d.Level1);
                                 row.level2(d.Level2);
                                 row.level3(d.Level3);
                                 row.level4(d.Level4);
                                 row.level5(d.Level5);
                               });
}

void LevelIncome::OnEnable() {
  StartRoutine("GetIncome", FetchReport(account::paths::kDirectMembers, ReportRules{"level income", "m", true}, data, &LoadData::m,
                                        [this] { PopulateData(); }));
}

// Data here is LevelIncome's own nested type; each screen has a different one, so a row function
// cannot be moved between screens unchanged.
void LevelIncome::PopulateData() {
  FillList<LevelIncomeitemList>(rowTemplate, parent.get(), data.m, "level income",
                                [](LevelIncomeitemList& row, const Data& d, int position) {
                                  row.index(std::to_string(position));
                                  row.userId(d.userID);
                                  row.name(d.name);
                                  row.income(d.income);
                                  row.level(d.level);
                                  row.fromId(d.fromId);
                                  row.fromName(d.fromName);
                                  // The record's edate goes to the property called date; the names
                                  // differ between record and row.
                                  row.date(d.edate);
                                });
}

void GameDetails::OnEnable() {
  StartRoutine("GetGameDetails",
               FetchReport(account::paths::kGameDetails, ReportRules{"game details", "m", true}, data,
                           &LoadData::m, [this] { PopulateData(); }));
}

// The position argument is left unnamed because the number shown comes from RowNo in the answer,
// and the row's index is never set here.
void GameDetails::PopulateData() {
  FillList<GameDetailItemList>(rowTemplate, parent.get(), data.m, "game details",
                               [](GameDetailItemList& row, const Data& d, int) {
                                 row.rowNum(d.RowNo);
                                 row.id(d.id);
                                 row.uId(d.uid);
                                 row.userid(d.user_id);
                                 row.name(d.name);
                                 row.startDate(d.StartDate);
                                 // EndDatev is spelled as the key the record is read by, so
                                 // renaming the key in Map would leave this text unfilled.
                                 row.endDate(d.EndDatev);
                                 row.eDate(d.edate);
                                 row.status(d.Status);
                                 row.pool(d.Pool);
                               });
}

}  // namespace ludo
