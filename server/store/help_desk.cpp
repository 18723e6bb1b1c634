// The help desk's tickets in the support queries table, limited per member and day in one statement.
#include "server/store/help_desk.h"

#include "server/store/sqlite_statement.h"

namespace ludo::server::store {

bool AddTicket(sqlite3* db, std::int64_t member, std::string_view query, std::string_view file_name,
               std::string_view now_text, std::string_view since_text, std::int32_t limit) {
  // Count and insert are one statement, so tickets sent at once on two connections cannot both pass.
  Statement s(db,
              "INSERT INTO support_queries (member_id, query, file_name, created_at) SELECT ?1, ?2, ?3, ?4 "
              "WHERE (SELECT count(*) FROM support_queries WHERE member_id = ?1 AND created_at >= ?5) < ?6");
  s.Bind(1, member).Bind(2, query).Bind(3, file_name).Bind(4, now_text).Bind(5, since_text).Bind(6, limit).Step();
  return sqlite3_changes(db) == 1;
}

std::vector<HelpDeskTicket> Tickets(sqlite3* db, std::int64_t member, std::int32_t limit) {
  Statement s(db,
              "SELECT id, query, file_name, reply_message, reply_date, created_at FROM support_queries "
              "WHERE member_id = ?1 ORDER BY created_at DESC, id DESC LIMIT ?2");
  s.Bind(1, member).Bind(2, limit);
  std::vector<HelpDeskTicket> rows;
  while (s.Step()) rows.push_back({s.Int(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5)});
  return rows;
}

}  // namespace ludo::server::store
