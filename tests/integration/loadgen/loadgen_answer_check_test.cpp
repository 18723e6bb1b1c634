// ludo-loadgen against a server that answers one connection wrongly: a wrong seq, changed fields, answers
// withheld past the grace or a connection closed with a request in flight each make the run invalid, counted
// exactly, with the others' answers still paired rightly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/integration/loadgen/faulty_echo_server.h"
#include "tests/integration/loadgen/loadgen_run.h"

namespace ludo::testing {
namespace {

struct Case {
  const char* name;
  EchoFault fault;
  const char* flags;
  const char* count;  // the one count the fault raises
  double expected;    // its value; 0: any positive number
  const char* says;   // in the verdict
};

class LoadGenAnswerCheckTest : public ::testing::TestWithParam<Case> {};

TEST_P(LoadGenAnswerCheckTest, TheFaultIsCountedAndMakesTheRunInvalid) {
  const Case& c = GetParam();
  FaultyEchoServer server(c.fault);
  ASSERT_NE(server.port(), 0);
  const LoadGenRun run = RunLoadGen(server.port(), ::getpid(), 4, c.flags);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(run.Says(std::string("invalid run: ")) && run.Says(c.says)) << run.output;
  for (const char* count : {"late", "lost", "bad_replies"}) {
    const double n = run.Figure(count);
    if (std::string(count) != c.count) EXPECT_EQ(n, 0) << count << "\n" << run.output;
    else if (c.expected > 0) EXPECT_EQ(n, c.expected) << count << "\n" << run.output;
    else EXPECT_GT(n, 0) << count << "\n" << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadGenAnswerCheckTest,
    ::testing::Values(Case{"WrongSeq", EchoFault::kWrongSeq, "", "bad_replies", 1,
                           "1 bad replies (first: seq 3 where 2 was expected)"},
                      Case{"ChangedFields", EchoFault::kChangedFields, "", "bad_replies", 1,
                           "echo answer to seq 2 with other fields"},
                      // Closed loop: the one request in flight, sent in the warm-up, is still unanswered at the cutoff.
                      Case{"WithheldClosedLoop", EchoFault::kWithheld, "", "late", 1,
                           "1 late requests (unanswered 0.5 s after"},
                      Case{"WithheldOpenLoop", EchoFault::kWithheld, "--rate 20", "late", 0, "late requests"},
                      Case{"ClosedWithARequestInFlight", EchoFault::kClosed, "", "lost", 1,
                           "1 requests lost with their connections"}),
    [](const auto& test) { return std::string(test.param.name); });

// Requests of the window still unanswered at the cutoff enter the percentiles with their age then, at least
// the grace: the slowest answers are not dropped from the figures.
TEST(LoadGenAnswerCheckTest, WithheldAnswersCountInThePercentilesWithTheirAgeAtTheCutoff) {
  FaultyEchoServer server(EchoFault::kWithheld);
  ASSERT_NE(server.port(), 0);
  const LoadGenRun run = RunLoadGen(server.port(), ::getpid(), 4, "--rate 20 --grace 0.3");
  EXPECT_GE(run.Figure("latency_max_ms"), 300) << run.output;
  EXPECT_LT(run.Figure("requests_answered"), run.Figure("requests_in_window"));
}

}  // namespace
}  // namespace ludo::testing
