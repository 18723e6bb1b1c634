// The account service's money on the database: one group-commit writer with the withdrawal and e-pin stores over it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "server/account/account_reply.h"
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

  // Queues work(db) in the writer's next batch and returns at once; once that batch is on disk the reply
  // gets answer(result), or the failure when work threw (its writes undone) or the batch was not stored.
  // No thread waits meanwhile, so the batch groups every write that arrived while the last one committed.
  template <class Work, class Answer>
  void WriteThenReply(AccountReply reply, Work work, Answer answer) {
    using Result = std::invoke_result_t<Work&, store::SqliteConnection&>;
    auto result = std::make_shared<std::optional<Result>>();
    writer_.Enqueue([work = std::move(work), result](store::SqliteConnection& db) { result->emplace(work(db)); },
                    [reply = std::move(reply), answer = std::move(answer), result](std::exception_ptr failure) {
                      if (failure) return reply.Fail(failure);
                      try {
                        reply(answer(std::move(**result)));
                      } catch (...) {
                        reply.Fail(std::current_exception());
                      }
                    });
  }

 private:
  MoneySettings settings_;
  store::GroupCommitWriter writer_;
  store::WithdrawalStore withdrawals_;
  store::PinStore pins_;
};

}  // namespace ludo::server::account
