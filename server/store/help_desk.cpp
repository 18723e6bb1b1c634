// The help desk's tickets in the support queries table: limited per member and day, answered once, each in one
// statement.
#include "server/store/help_desk.h"

#include "server/store/sqlite_statement.h"

namespace ludo::server::store {

// Times are compared as text, so created_at and since_text must share one format that sorts by
// time. With limit 3 and three tickets since since_text, 3 < 3 is false, the SELECT yields no row
// and nothing is inserted.
bool AddTicket(sqlite3* db, std::int64_t member, std::string_view query, std::string_view file_name,
               std::string_view now_text, std::string_view since_text, std::int32_t limit) {
  // Count and insert are one statement, so tickets sent at once on two connections cannot both pass.
  Statement s(db,
              "INSERT INTO support_queries (member_id, query, file_name, created_at) SELECT ?1, ?2, ?3, ?4 "
              "WHERE (SELECT count(*) FROM support_queries WHERE member_id = ?1 AND created_at >= ?5) < ?6");
  s.Bind(1, member).Bind(2, query).Bind(3, file_name).Bind(4, now_text).Bind(5, since_text).Bind(6, limit).Step();
  // The count is the connection's latest write, so read it before anything else writes on db.
  return sqlite3_changes(db) == 1;
}

std::vector<HelpDeskTicket> Tickets(sqlite3* db, std::int64_t member, std::int32_t limit) {
  // The id breaks ties between tickets stored with the same time text; a negative limit means no
  // limit in SQLite.
  Statement s(db,
              "SELECT id, query, file_name, reply_message, reply_date, created_at FROM support_queries "
              "WHERE member_id = ?1 ORDER BY created_at DESC, id DESC LIMIT ?2");
  s.Bind(1, member).Bind(2, limit);
  std::vector<HelpDeskTicket> rows;
  while (s.Step()) rows.push_back({s.Int(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5)});
  return rows;
}

std::vector<OpenTicket> OpenTickets(sqlite3* db) {
  // The inner join leaves out a ticket whose member row is missing.
  Statement s(
      db,
      "SELECT q.id, m.username, q.created_at, q.query FROM support_queries q JOIN members m ON m.id = q.member_id "
      "WHERE q.reply_date = '' ORDER BY q.created_at, q.id");
  std::vector<OpenTicket> rows;
  while (s.Step()) rows.push_back({s.Int(0), s.Text(1), s.Text(2), s.Text(3)});
  return rows;
}

ReplyOutcome ReplyToTicket(sqlite3* db, std::int64_t id, std::string_view reply, std::string_view now_text) {
  // An empty reply_date marks a ticket as open, so now_text must not be empty, or the ticket could
  // be answered again.
  Statement write(db,
                  "UPDATE support_queries SET reply_message = ?2, reply_date = ?3 WHERE id = ?1 AND reply_date = ''");
  write.Bind(1, id).Bind(2, reply).Bind(3, now_text).Step();
  if (sqlite3_changes(db) == 1) return ReplyOutcome::kDone;
  // No row changed means either an unknown id or an earlier reply; this lookup tells them apart.
  Statement known(db, "SELECT 1 FROM support_queries WHERE id = ?1");
  known.Bind(1, id);
  return known.Step() ? ReplyOutcome::kAlreadyAnswered : ReplyOutcome::kNotFound;
}

}  // namespace ludo::server::store
