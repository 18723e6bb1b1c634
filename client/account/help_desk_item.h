// HelpDeskItem: one row of the help desk: the member's query, its file name and the operator's reply.
#pragma once

#include "client/account/text_property.h"
#include "client/platform/component.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

class HelpDeskItem : public Component {
 public:
  Weak<Text> indexText, queryText, filetext, adminreplyText, dateText;
  TextProperty index{indexText};
  TextProperty query{queryText};
  TextProperty file_name{filetext};
  TextProperty reply_message{adminreplyText};
  TextProperty reply_date{dateText};
};

}  // namespace ludo
