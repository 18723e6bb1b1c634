// The account service's money on the database: one group-commit writer with the withdrawal and e-pin stores over it.
#pragma once

#include <string>

#include "server/account/money_settings.h"
#include "server/core/log.h"
#include "server/store/group_commit_writer.h"
#include "server/store/pin_store.h"
#include "server/store/withdrawal_store.h"

namespace ludo::server::account {

class AccountMoney {
 public:
  // The file must hold the schema already (the server's store migrates it first). Throws store::StoreError.
  AccountMoney(const std::string& db_path, const MoneySettings& settings)
      : settings_(settings),
        writer_(db_path, store::GroupCommitOptions{settings.durable_writes}),
        withdrawals_(writer_),
        pins_(writer_) {}
  // The figure that says how well the writes were grouped.
  ~AccountMoney() {
    LogLine("account writes: " + std::to_string(writer_.committed_writes()) + " in " +
            std::to_string(writer_.committed_batches()) + " transactions");
  }
  AccountMoney(const AccountMoney&) = delete;
  AccountMoney& operator=(const AccountMoney&) = delete;

  const MoneySettings& settings() const { return settings_; }
  store::WithdrawalStore& withdrawals() { return withdrawals_; }
  store::PinStore& pins() { return pins_; }
  store::WithdrawalLimits withdrawal_limits() const {
    return {settings_.withdrawal_minimum, settings_.withdrawal_daily_maximum};
  }

 private:
  MoneySettings settings_;
  store::GroupCommitWriter writer_;
  store::WithdrawalStore withdrawals_;
  store::PinStore pins_;
};

}  // namespace ludo::server::account
