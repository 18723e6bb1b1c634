// The settings of money matches: fees offered, turn clock, miss limit, commission, waits and tournament length.
#pragma once

#include <cstdint>

namespace ludo::server::match {

struct MatchSettings {
  // The fees offered: every step from the lowest to the highest (the client's fee stepper by default).
  std::int32_t entry_fee_min = 500;
  std::int32_t entry_fee_max = 10000;
  std::int32_t entry_fee_step = 500;
  std::int32_t turn_seconds = 15;  // the turn clock; a turn that runs out is missed
  // Missed turns after which a member is put out of the match (the client shows four marks of turns left).
  std::int32_t miss_limit = 4;
  std::int32_t commission_percent = 10;  // of the pool, kept by the house; the winner gets the rest
  // How long a seat given by "JoinTable" waits for its member to join the room.
  std::int32_t seat_hold_seconds = 30;
  // A public table whose member has found no opponent within this time sends it to a match against the
  // computer ("PlayCom") and closes.
  std::int32_t wait_limit_seconds = 60;
  // A private table whose creator is still alone after this time closes.
  std::int32_t private_wait_limit_seconds = 1800;
  // Wrong private-table codes one member may send in a minute; more are refused unread.
  std::int32_t private_code_tries_per_minute = 10;
  // How long a tournament's tables play before the points decide.
  std::int32_t tournament_seconds = 900;

  bool OffersFee(std::int32_t fee) const {
    return entry_fee_step > 0 && fee >= entry_fee_min && fee <= entry_fee_max && (fee - entry_fee_min) % entry_fee_step == 0;
  }
  // The house's share of a pool, rounded down; the winner's prize is the pool less this.
  std::int32_t Commission(std::int32_t pool) const {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(pool) * commission_percent / 100);
  }
};

}  // namespace ludo::server::match
