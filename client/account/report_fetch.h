// The member area's report routine: one GET, the answer read into its record and its list filled, in the common
// order of answer handling (a failed, unreadable or listless answer shows NoRecordFound).
#pragma once

#include <string>
#include <vector>

#include "client/account/account_request.h"
#include "client/account/no_record_found.h"
#include "client/platform/http_await.h"
#include "client/platform/routine.h"

namespace ludo::account {

// How a report differs from the others.
struct ReportRules {
  const char* what;           // the report's name in log lines
  const char* arrayKey;       // the answer's list ("Items" for an answer that is a bare array)
  bool noticeWhenEmpty;       // an empty list shows NoRecordFound and keeps the rows; else it empties the list
  bool readBeforeOutcome = false;  // the body is read before the status is looked at: an unreadable body (a
                                   // network failure's empty one too) ends the routine with no notice
};

template <class LoadData>
bool ReadReport(const std::string& body, LoadData& answer, const ReportRules& rules) {
  return ReadList(body, answer, rules.what, rules.arrayKey);
}
template <class Row>
bool ReadReport(const std::string& body, Wrapped<Row>& answer, const ReportRules& rules) {
  return ReadWrapped(body, answer, rules.what);
}

// GETs `path` + the member name; the answer replaces `store` and `fill` shows it. `list` is the answer's array
// within `store`. The owner keeps `store` and `fill`'s target alive while the routine runs (a routine of the
// owner stops when the owner is hidden).
template <class LoadData, class Row, class Fill>
Routine FetchReport(std::string path, ReportRules rules, LoadData& store, std::vector<Row> LoadData::*list,
                    Fill fill) {
  auto request = MemberGet(path);
  co_await Sent(request);
  LoadData answer;
  if (rules.readBeforeOutcome) {
    nlohmann::json tree;
    if (!ParseAnswer(request->text, tree, rules.what)) co_return;
  }
  if (Failed(*request) || !ReadReport(request->text, answer, rules)) {
    NoRecordFound::Show();
    co_return;
  }
  store = std::move(answer);
  if ((store.*list).empty() && rules.noticeWhenEmpty) {
    NoRecordFound::Show();
    co_return;
  }
  fill();
}

}  // namespace ludo::account
