// The help desk: a member's support tickets with the operator's replies, on any connection to the member database.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ludo::server::store {

struct HelpDeskTicket {
  std::int64_t id = 0;
  std::string query;
  std::string file_name;
  std::string reply_message;  // empty before a reply
  std::string reply_date;     // UTC text, empty before a reply
  std::string created_at;     // UTC text
  bool answered() const { return !reply_date.empty(); }
};

// A ticket still waiting for the operator's reply, with the member who sent it.
struct OpenTicket {
  std::int64_t id = 0;
  std::string username;
  std::string created_at;  // UTC text
  std::string query;
};

enum class ReplyOutcome { kDone, kAlreadyAnswered, kNotFound };

// Tickets share the table of the lobby's support queries: one list per member, whichever way it came.
//
// Stores the ticket unless the member already has `limit` tickets stored at or after since_text; false
// when refused. Check and insert are one statement, whoever else writes at the same time.
bool AddTicket(sqlite3* db, std::int64_t member, std::string_view query, std::string_view file_name,
               std::string_view now_text, std::string_view since_text, std::int32_t limit);
// The member's latest tickets, newest first.
std::vector<HelpDeskTicket> Tickets(sqlite3* db, std::int64_t member, std::int32_t limit);
// Every ticket not answered yet, oldest first.
std::vector<OpenTicket> OpenTickets(sqlite3* db);
// Stores the operator's reply and its time on the ticket unless it has one already: each is answered once,
// checked in the statement that writes, whoever else replies at the same time.
ReplyOutcome ReplyToTicket(sqlite3* db, std::int64_t id, std::string_view reply, std::string_view now_text);

}  // namespace ludo::server::store
