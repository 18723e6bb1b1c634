// Layout of the help desk panel: the new query form above the member's earlier queries and their replies.
#include "client/account/help_desk.h"
#include "client/account/help_desk_item.h"
#include "client/scenes/menu_kit.h"
#include "client/scenes/report_row.h"
#include "client/scenes/ui_kit.h"

namespace ludo {

namespace {

// The operator's reply is what the member opened the panel for: it gets the row's width and lines to wrap on.
constexpr int kReplyLines = 2;

Node* BuildHelpDeskRow(Node* list) {
  using R = HelpDeskItem;
  return report_ui::ReportRow<R>(list, "HelpDeskRow", {&R::indexText, &R::queryText, nullptr},
                                 {{"Reply", &R::adminreplyText, "ReplyText", kReplyLines},
                                  {"Replied", &R::dateText, "ReplyDateText"},
                                  {"File", &R::filetext, "FileText"}});
}

}  // namespace

void BuildHelpDeskPanel(Node* panel) {
  using namespace menu_ui;
  Node* card = Card(panel, "HelpDeskCard", 24, 300, "Ask the help desk");
  InputField* query = ui::TextField(card, "QueryBox", 28, 72, kContentWidth - 56, 110, "Describe your question");
  Button* attach = ui::RoundButton(card, "UploadImageButton", 28, 198, 250, 80, "Attach image", ui::colors::kPanelEdge,
                                   ui::colors::kText, 26);
  attach->interactable(false);  // attaching a file is not offered yet
  Button* submit = ui::RoundButton(card, "SubmitButton", 298, 198, kContentWidth - 326, 80, "Send");
  Node* list = List(panel, "HelpDesk", 344, 790, {{24, "Your queries"}});
  auto* screen = panel->AddComponent<HelpDesk>();
  screen->rowTemplate = BuildHelpDeskRow;
  screen->parent = list;
  screen->queryBoxText = query;
  screen->uploadImageButton = attach;
  screen->submitButton = submit;
}

}  // namespace ludo
