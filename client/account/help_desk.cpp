// The help desk's list of queries and the post of a new one.
#include "client/account/help_desk.h"

#include "client/account/account_list.h"
#include "client/account/account_paths.h"
#include "client/account/account_request.h"
#include "client/account/help_desk_item.h"
#include "client/account/report_fetch.h"
#include "client/lobby/message_manager.h"
#include "client/platform/http_await.h"

namespace ludo {

// Lists the member's support queries and posts new ones. Each time the screen is enabled the list
// is fetched into `data`, from which PopulateData fills the rows. The submit button starts
// HelpDeskPost, which shows its outcome as a notice but does not fetch again, so a new query can
// appear in the list only after the screen is next enabled.
void HelpDesk::OnEnable() {
  StartRoutine("HelpDeskGet", account::FetchReport(account::paths::kHelpDesk,
                                                   account::ReportRules{"help desk", "model", false}, data,
                                                   &HelpDeskResponse::model, [this] { PopulateData(); }));
  bindings_.Bind(uploadImageButton.get(), [this] { UploadImage(); });
  bindings_.Bind(submitButton.get(), [this] { SubmitClick(); });
}

// OnEnable binds both buttons anew at each showing, so the old bindings are dropped here.
void HelpDesk::OnDisable() { bindings_.Clear(); }

void HelpDesk::PopulateData() {
  account::FillList<HelpDeskItem>(rowTemplate, parent.get(), data.model, "help desk",
                                  [](HelpDeskItem& row, const HelpDeskResponseData& d, int position) {
                                    row.index(std::to_string(position));
                                    row.query(d.query);
                                    row.file_name(d.file_name);
                                    row.reply_message(d.reply_message);
                                    row.reply_date(d.reply_date);
                                  });
}

void HelpDesk::SubmitClick() { StartRoutine("HelpDeskPost", HelpDeskPost()); }

Routine HelpDesk::HelpDeskPost() {
  InputField* box = queryBoxText.get();
  // This path has no "userid=" ending, so the member is named in the form as "uid". A missing
  // query box is sent as an empty query.
  auto request = account::FormPost(account::Address(account::paths::kHelpDeskPost),
                                   {{"query", box ? box->text() : std::string()},
                                    {"file_name", ""},
                                    {"uid", account::MemberName()}});
  co_await Sent(request);
  // Only a network error gets the fixed text, since then there is no answer to show. An HTTP error
  // status still goes through NoticeText, so a refusal such as {"message":"Too long"} is shown as
  // "Too long".
  MessageManager::Show(request->isNetworkError ? kNotSent : account::NoticeText(request->text));
}

}  // namespace ludo
