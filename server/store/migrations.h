// The schema of the member database as an ordered list of migrations; version N is migrations[N-1].
#pragma once

#include <array>

namespace ludo::server::store {

// Never edit a released migration: add a new one at the end.
inline constexpr std::array<const char*, 9> kMigrations = {
    // 1: members, pending one-time passwords, session tokens, the money ledger.
    R"sql(
CREATE TABLE members (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  username TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  email TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  profile TEXT NOT NULL DEFAULT '',
  device_type TEXT NOT NULL DEFAULT '',
  device_id TEXT NOT NULL DEFAULT '',
  last_login_time TEXT NOT NULL DEFAULT '',
  sign_up_date_time TEXT NOT NULL,
  sign_up_date INTEGER NOT NULL,
  amount INTEGER NOT NULL DEFAULT 0 CHECK (amount >= 0),
  total_games INTEGER NOT NULL DEFAULT 0,
  game_won INTEGER NOT NULL DEFAULT 0,
  active_status INTEGER NOT NULL DEFAULT 1,
  bonus_collect_time TEXT NOT NULL DEFAULT '',
  otp_verified INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE otps (
  member_id INTEGER PRIMARY KEY REFERENCES members(id) ON DELETE CASCADE,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  tries_left INTEGER NOT NULL
);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  member_id INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
);
CREATE INDEX sessions_member ON sessions(member_id);
CREATE TABLE ledger (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL REFERENCES members(id),
  delta INTEGER NOT NULL,
  balance_after INTEGER NOT NULL,
  reason TEXT NOT NULL,
  reference TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now'))
);
CREATE INDEX ledger_member ON ledger(member_id);
)sql",
    // 2: support queries of members; the ranking order of the leaderboard.
    R"sql(
CREATE TABLE support_queries (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
  query TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX support_queries_member ON support_queries(member_id, created_at);
CREATE INDEX members_ranking ON members(amount DESC, game_won DESC, id);
)sql",
    // 3: user names unique without regard to letter case. Of names that differ only in case, the oldest
    // account keeps its name; a younger one is deleted when it was never confirmed (it holds no money and
    // no games), and otherwise renamed to its first 16 characters, "-" and its id (still a valid name).
    R"sql(
DELETE FROM members WHERE otp_verified = 0
  AND NOT EXISTS (SELECT 1 FROM ledger WHERE ledger.member_id = members.id)
  AND EXISTS (SELECT 1 FROM members older WHERE older.username = members.username COLLATE NOCASE AND older.id < members.id);
UPDATE members SET username = substr(username, 1, 16) || '-' || id
  WHERE EXISTS (SELECT 1 FROM members older WHERE older.username = members.username COLLATE NOCASE AND older.id < members.id);
CREATE UNIQUE INDEX members_username_nocase ON members(username COLLATE NOCASE);
)sql",
    // 4: pruning expired session tokens and unconfirmed accounts; one-time passwords keyed with the
    // server's secret (codes stored under the old plain hash cannot be checked: a new one is sent).
    R"sql(
CREATE INDEX sessions_expiry ON sessions(expires_at);
CREATE INDEX members_unverified ON members(otp_verified, sign_up_date_time);
DELETE FROM otps;
)sql",
    // 5: the escrow of a match's entry fees, its seats, the house's commission; ledger rows name their escrow.
    R"sql(
CREATE TABLE escrows (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  match_name TEXT NOT NULL,
  state TEXT NOT NULL DEFAULT 'open' CHECK (state IN ('open', 'settled', 'refunded')),
  opened_at TEXT NOT NULL,
  closed_at TEXT NOT NULL DEFAULT ''
);
CREATE INDEX escrows_open ON escrows(id) WHERE state = 'open';
CREATE TABLE escrow_seats (
  escrow_id INTEGER NOT NULL REFERENCES escrows(id),
  member_id INTEGER NOT NULL REFERENCES members(id),
  fee INTEGER NOT NULL CHECK (fee >= 0),
  PRIMARY KEY (escrow_id, member_id)
) WITHOUT ROWID;
CREATE TABLE house_commission (
  escrow_id INTEGER PRIMARY KEY REFERENCES escrows(id),
  amount INTEGER NOT NULL CHECK (amount >= 0),
  created_at TEXT NOT NULL
);
ALTER TABLE ledger ADD COLUMN escrow_id INTEGER REFERENCES escrows(id);
CREATE INDEX ledger_escrow ON ledger(escrow_id) WHERE escrow_id IS NOT NULL;
)sql",
    // 6: a member's identity details and bank account for the member area; the ledger by member and
    // reason, which the wallet figures add up.
    R"sql(
CREATE TABLE member_details (
  member_id INTEGER PRIMARY KEY REFERENCES members(id) ON DELETE CASCADE,
  aadharno TEXT NOT NULL DEFAULT '',
  mobile TEXT NOT NULL DEFAULT '',
  dob TEXT NOT NULL DEFAULT '',
  panno TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  cityname TEXT NOT NULL DEFAULT '',
  districtname TEXT NOT NULL DEFAULT '',
  statename TEXT NOT NULL DEFAULT '',
  pincode TEXT NOT NULL DEFAULT ''
);
CREATE TABLE bank_details (
  member_id INTEGER PRIMARY KEY REFERENCES members(id) ON DELETE CASCADE,
  account_number TEXT NOT NULL,
  holder_name TEXT NOT NULL,
  ifsc TEXT NOT NULL,
  bank_name TEXT NOT NULL,
  branch_name TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX ledger_member_reason ON ledger(member_id, reason);
)sql",
    // 7: withdrawals (their reserve and closing ledger rows), e-pins with their purchases and the operator's
    // transfers, and activations.
    R"sql(
CREATE TABLE withdrawals (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL REFERENCES members(id),
  amount INTEGER NOT NULL CHECK (amount > 0),
  state TEXT NOT NULL DEFAULT 'pending' CHECK (state IN ('pending', 'paid', 'rejected')),
  requested_at TEXT NOT NULL,
  decided_at TEXT NOT NULL DEFAULT '',
  reserve_ledger_id INTEGER NOT NULL UNIQUE REFERENCES ledger(id),
  close_ledger_id INTEGER UNIQUE REFERENCES ledger(id)
);
CREATE INDEX withdrawals_member ON withdrawals(member_id, requested_at);
CREATE INDEX withdrawals_pending ON withdrawals(id) WHERE state = 'pending';
CREATE TABLE pin_purchases (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL REFERENCES members(id),
  plan_id INTEGER NOT NULL,
  count INTEGER NOT NULL CHECK (count > 0),
  price INTEGER NOT NULL CHECK (price >= 0),
  created_ms INTEGER NOT NULL,
  ledger_id INTEGER UNIQUE REFERENCES ledger(id)
);
CREATE INDEX pin_purchases_member ON pin_purchases(member_id, created_ms);
CREATE TABLE pin_transfers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
  plan_id INTEGER NOT NULL,
  plan_name TEXT NOT NULL,
  count INTEGER NOT NULL CHECK (count > 0),
  amount INTEGER NOT NULL CHECK (amount >= 0),
  remark TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX pin_transfers_member ON pin_transfers(member_id, id);
CREATE TABLE epins (
  code TEXT PRIMARY KEY,
  member_id INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
  plan_id INTEGER NOT NULL,
  price INTEGER NOT NULL,
  purchase_id INTEGER REFERENCES pin_purchases(id),
  transfer_id INTEGER REFERENCES pin_transfers(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL
) WITHOUT ROWID;
CREATE INDEX epins_member ON epins(member_id);
CREATE TABLE activations (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
  plan_name TEXT NOT NULL,
  remark TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX activations_member ON activations(member_id, id);
)sql",
    // 8: sponsors and the level income they earn from their team's entry fees; help desk tickets (the
    // support queries) with their attachment name and the operator's reply.
    R"sql(
ALTER TABLE members ADD COLUMN sponsor_id INTEGER REFERENCES members(id);
CREATE INDEX members_sponsor ON members(sponsor_id, id) WHERE sponsor_id IS NOT NULL;
CREATE TABLE level_income (
  escrow_id INTEGER NOT NULL REFERENCES escrows(id),
  payer_id INTEGER NOT NULL REFERENCES members(id),
  level INTEGER NOT NULL CHECK (level >= 1),
  earner_id INTEGER NOT NULL REFERENCES members(id),
  via_id INTEGER NOT NULL REFERENCES members(id),
  amount INTEGER NOT NULL CHECK (amount > 0),
  created_at TEXT NOT NULL,
  PRIMARY KEY (escrow_id, payer_id, level)
) WITHOUT ROWID;
CREATE INDEX level_income_earner ON level_income(earner_id, via_id);
CREATE INDEX escrow_seats_member ON escrow_seats(member_id);
ALTER TABLE support_queries ADD COLUMN file_name TEXT NOT NULL DEFAULT '';
ALTER TABLE support_queries ADD COLUMN reply_message TEXT NOT NULL DEFAULT '';
ALTER TABLE support_queries ADD COLUMN reply_date TEXT NOT NULL DEFAULT '';
)sql",
    // 9: a member's sums by reason (withdrawn, level income) read from the index alone, however long the
    // member's ledger has grown.
    R"sql(
DROP INDEX ledger_member_reason;
CREATE INDEX ledger_member_reason ON ledger(member_id, reason, delta);
)sql",
};

}  // namespace ludo::server::store
