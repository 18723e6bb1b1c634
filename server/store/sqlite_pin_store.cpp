// PinStore on SQLite: purchases with their ledger rows and pins, the operator's transfers, activations and the lists.
#include <sqlite3.h>

#include <string>

#include "server/store/ledger_writes.h"
#include "server/store/pin_store.h"
#include "server/store/sqlite_statement.h"

namespace ludo::server::store {

namespace {

// Makes `count` pins of the plan for the member; each code is 16 hex digits from SQLite's randomness
// (seeded by the system), unique by the table's key.
void MakePins(SqliteConnection& db, std::int64_t member, const PinPlan& plan, std::int32_t count,
              const char* source_column, std::int64_t source_id, std::string_view now_text) {
  // A column name cannot be bound as a parameter, so it is joined into the text; callers pass a
  // literal, purchase_id or transfer_id. That makes two texts, and the connection keeps one
  // prepared statement for each.
  const std::string sql = std::string("INSERT INTO epins (code, member_id, plan_id, price, ") + source_column +
                          ", created_at) VALUES (hex(randomblob(8)), ?1, ?2, ?3, ?4, ?5)";
  auto pin = db.Prepared(sql.c_str());
  for (std::int32_t i = 0; i < count; ++i) {
    pin.Bind(1, member).Bind(2, plan.id).Bind(3, plan.price).Bind(4, source_id).Bind(5, now_text).Step();
    // SQLite refuses to bind to a statement that has been stepped and not reset, so without this
    // the second pin would throw.
    pin.Reset();
  }
}

// Ignores the case of ASCII letters, as FindMember does, so an operator may type a username in
// either case.
std::optional<std::int64_t> MemberNamed(SqliteConnection& db, std::string_view username) {
  auto s = db.Prepared("SELECT id FROM members WHERE username = ?1 COLLATE NOCASE");
  s.Bind(1, username);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

}  // namespace

// Runs BuyIn through the writer and hands back its outcome; the purchase logic is all in BuyIn,
// which works on whichever connection it is given.
PinPurchase PinStore::Buy(std::int64_t member, const PinPlan& plan, std::int32_t count, std::int64_t now_ms,
                          std::int64_t repeat_window_ms, std::string_view now_text) {
  return writer_.Write(
      [&](SqliteConnection& db) { return BuyIn(db, member, plan, count, now_ms, repeat_window_ms, now_text); });
}

// Looks for a recent identical purchase, then debits, records the purchase and makes the pins, in
// that order because the purchase row needs the ledger id and the pins need the purchase id. It
// opens no transaction itself, so the caller has to provide one for the steps to stand or fall
// together.
PinPurchase PinStore::BuyIn(SqliteConnection& db, std::int64_t member, const PinPlan& plan, std::int32_t count,
                            std::int64_t now_ms, std::int64_t repeat_window_ms, std::string_view now_text) {
  // The same member, plan and count inside the window is taken as a repeat of one request, and the
  // newest such purchase is reported without a new debit. The bound is exclusive: at now_ms 10000
  // with a window of 3000, a purchase made at 7001 is a repeat and one made at 7000 is not. The
  // balance reported is the one right after that purchase; a free purchase has no ledger row, so
  // the current balance stands in.
  auto earlier = db.Prepared(
      "SELECT p.id, p.count * p.price, COALESCE(l.balance_after, m.amount) FROM pin_purchases p "
      "JOIN members m ON m.id = p.member_id LEFT JOIN ledger l ON l.id = p.ledger_id "
      "WHERE p.member_id = ?1 AND p.plan_id = ?2 AND p.count = ?3 AND p.created_ms > ?4 "
      "ORDER BY p.id DESC LIMIT 1");
  earlier.Bind(1, member).Bind(2, plan.id).Bind(3, count).Bind(4, now_ms - repeat_window_ms);
  if (earlier.Step()) return {PinPurchaseOutcome::kRepeated, earlier.Int(0), earlier.Int(1), earlier.Int(2)};

  // Widened before multiplying, so a large count times the price does not overflow 32 bits.
  const std::int64_t total = std::int64_t{count} * plan.price;
  auto balance = db.Prepared("SELECT amount FROM members WHERE id = ?1");
  balance.Bind(1, member);
  if (!balance.Step()) return {PinPurchaseOutcome::kNoMember};
  std::optional<std::int64_t> ledger_id;
  std::int64_t left = balance.Int(0);
  // A free plan moves no money and gets no ledger row; ledger_id stays empty and the balance is
  // reported as read.
  if (total > 0) {
    const auto moved = MoveMemberMoney(db, member, -total, LedgerSource{kPinPurchaseReason, plan.name, 0, now_text});
    // Returns before anything is inserted, with purchase id 0, the price asked and the untouched
    // balance, so the caller can show both figures.
    if (!moved) return {PinPurchaseOutcome::kOverBalance, 0, total, left};
    ledger_id = moved->ledger_id;
    left = moved->balance_after;
  }
  auto insert = db.Prepared(
      "INSERT INTO pin_purchases (member_id, plan_id, count, price, created_ms, ledger_id) "
      "VALUES (?1, ?2, ?3, ?4, ?5, NULLIF(?6, 0))");
  insert.Bind(1, member).Bind(2, plan.id).Bind(3, count).Bind(4, plan.price).Bind(5, now_ms);
  // The missing ledger id of a free purchase is bound as 0, which the NULLIF in the insert stores
  // as NULL.
  insert.Bind(6, ledger_id.value_or(0)).Step();
  // Has to be read before MakePins, whose inserts change the last rowid.
  const std::int64_t id = sqlite3_last_insert_rowid(db.handle());
  MakePins(db, member, plan, count, "purchase_id", id, now_text);
  return {PinPurchaseOutcome::kBought, id, total, left};
}

// Gives pins without debiting the member: the amount is recorded on the transfer, but no balance
// or ledger row changes. Returns nullopt, with nothing written, when the username is unknown.
std::optional<PinTransferRecord> PinStore::Transfer(std::string_view username, const PinPlan& plan, std::int32_t count,
                                                    std::string_view remark, std::string_view now_text) {
  return writer_.Write([&](SqliteConnection& db) -> std::optional<PinTransferRecord> {
    const auto member = MemberNamed(db, username);
    if (!member) return std::nullopt;
    const std::int64_t amount = std::int64_t{count} * plan.price;
    auto insert = db.Prepared(
        "INSERT INTO pin_transfers (member_id, plan_id, plan_name, count, amount, remark, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.Bind(1, *member).Bind(2, plan.id).Bind(3, plan.name).Bind(4, count).Bind(5, amount).Bind(6, remark);
    insert.Bind(7, now_text).Step();
    const std::int64_t id = sqlite3_last_insert_rowid(db.handle());
    MakePins(db, *member, plan, count, "transfer_id", id, now_text);
    // The fourth field, the member's name, stays empty because only the id was looked up;
    // Transfers fills it from the members table. The username is the caller's spelling, which may
    // differ in case from the stored one.
    return PinTransferRecord{id,
                             *member,
                             std::string(username),
                             "",
                             plan.id,
                             plan.name,
                             count,
                             amount,
                             std::string(remark),
                             std::string(now_text)};
  });
}

// Adds a row to the activations list and nothing else: no pin is used up and the member's row is
// not changed. False means the username is unknown.
bool PinStore::RecordActivation(std::string_view username, std::string_view plan_name, std::string_view remark,
                                std::string_view now_text) {
  return writer_.Write([&](SqliteConnection& db) {
    const auto member = MemberNamed(db, username);
    if (!member) return false;
    auto insert =
        db.Prepared("INSERT INTO activations (member_id, plan_name, remark, created_at) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, *member).Bind(2, plan_name).Bind(3, remark).Bind(4, now_text).Step();
    return true;
  });
}

// The balance as the reader's connection sees it. Nullopt means there is no such member, which a
// caller must keep apart from a balance of 0.
std::optional<std::int64_t> PinStore::NetBalance(SqliteConnection& reader, std::int64_t member) {
  auto s = reader.Prepared("SELECT amount FROM members WHERE id = ?1");
  s.Bind(1, member);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

// Counts pins from purchases and transfers alike, since both are rows of epins. An unknown member
// gives 0.
std::int64_t PinStore::PinCount(SqliteConnection& reader, std::int64_t member) {
  auto s = reader.Prepared("SELECT count(*) FROM epins WHERE member_id = ?1");
  s.Bind(1, member);
  return s.Step() ? s.Int(0) : 0;
}

// Newest first by id, at most `limit` rows. The plan name and amount are those stored at the time
// of the transfer, while the username and name are the member's current ones.
std::vector<PinTransferRecord> PinStore::Transfers(SqliteConnection& reader, std::int64_t member, std::int32_t limit) {
  auto s = reader.Prepared(
      "SELECT t.id, t.member_id, m.username, m.name, t.plan_id, t.plan_name, t.count, t.amount, t.remark, "
      "t.created_at FROM pin_transfers t JOIN members m ON m.id = t.member_id WHERE t.member_id = ?1 "
      "ORDER BY t.id DESC LIMIT ?2");
  s.Bind(1, member).Bind(2, limit);
  std::vector<PinTransferRecord> rows;
  while (s.Step())
    rows.push_back(PinTransferRecord{s.Int(0), s.Int(1), s.Text(2), s.Text(3), static_cast<std::int32_t>(s.Int(4)),
                                     s.Text(5), static_cast<std::int32_t>(s.Int(6)), s.Int(7), s.Text(8), s.Text(9)});
  return rows;
}

std::vector<ActivationRecord> PinStore::Activations(SqliteConnection& reader, std::int64_t member, std::int32_t limit) {
  auto s = reader.Prepared(
      "SELECT m.name, a.created_at, a.plan_name, a.remark FROM activations a JOIN members m ON m.id = a.member_id "
      "WHERE a.member_id = ?1 ORDER BY a.id DESC LIMIT ?2");
  s.Bind(1, member).Bind(2, limit);
  // The fields are filled by position, so the order of the SELECT list must stay that of
  // ActivationRecord.
  std::vector<ActivationRecord> rows;
  while (s.Step()) rows.push_back(ActivationRecord{s.Text(0), s.Text(1), s.Text(2), s.Text(3)});
  return rows;
}

}  // namespace ludo::server::store
