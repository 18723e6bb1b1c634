// HelpDesk: the member's support queries with the operator's replies, and the form that sends a new one.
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
#include "client/platform/routine.h"

namespace ludo {

class HelpDesk : public Component {
 public:
  struct HelpDeskResponseData {
    std::string row, query, uid, fileupload, file_name, status, reply_message, reply_date, edate;
    void Map(JsonFields& f) {
      f("row", row), f("query", query), f("uid", uid), f("fileupload", fileupload), f("file_name", file_name);
      f("status", status), f("reply_message", reply_message), f("reply_date", reply_date), f("edate", edate);
    }
  };
  struct HelpDeskResponse {
    std::string message;
    std::vector<HelpDeskResponseData> model;
    void Map(JsonFields& f) { f("message", message), f("model", model); }
  };

  static constexpr const char* kNotSent = "Your query could not be sent. Check your connection and try again.";

  RowTemplate rowTemplate;  // a hidden row carrying a HelpDeskItem
  Weak<Node> parent;
  Weak<InputField> queryBoxText;
  Weak<Button> uploadImageButton;  // attaching a file is not offered yet: the press does nothing
  Weak<Button> submitButton;
  HelpDeskResponse data;

  // Sends the query box's text as a new query (an empty one too); the answer is shown as a notice.
  void SubmitClick();
  void UploadImage() {}

  void OnEnable() override;
  void OnDisable() override;

 private:
  void PopulateData();
  Routine HelpDeskPost();
  ButtonBindings bindings_;
};

}  // namespace ludo
