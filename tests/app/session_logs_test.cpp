// The session logs on their own: a prompt waits for the next captured response, and clearing or
// dropping touches only what it names.
#include <gtest/gtest.h>

#include "app/session_logs.hpp"

namespace relaydesk {
namespace {

const datetime::LocalDateTime T1{2026, 12, 16, 9, 0, 0};
const datetime::LocalDateTime T2{2026, 12, 16, 9, 5, 30};

logs::SendLogEntry sent(std::string text) { return logs::SendLogEntry{T1, "TAB_1", 0, std::move(text)}; }

TEST(SessionLogs, APromptIsPairedWithTheNextResponseOnly) {
    SessionLogs session;
    EXPECT_FALSE(session.record_response(T1, {"no prompt yet"}));
    session.record_send(sent("first"), true);
    session.record_send(sent("second"), true);  // replaces the prompt that got no answer
    session.record_send(sent("to everyone"), false);  // a broadcast neither sets nor clears it
    EXPECT_EQ(session.pending_prompt(), "second");

    EXPECT_TRUE(session.record_response(T2, {"line 1", "", "line 3"}));
    EXPECT_FALSE(session.record_response(T2, {"again"})) << "a second capture without a send records nothing";
    EXPECT_FALSE(session.pending_prompt());
    ASSERT_EQ(session.pairs().size(), 1u);
    EXPECT_EQ(session.pairs()[0], (logs::PromptResponsePair{T2, "second", "line 1\n\nline 3"}));
    EXPECT_EQ(session.sends().size(), 3u) << "every delivery is in the send log";
    EXPECT_EQ(session.sends()[2].text, "to everyone");
}

TEST(SessionLogs, ClearingAndDroppingTouchOnlyWhatTheyName) {
    SessionLogs session;
    session.record_send(sent("p1"), true);
    ASSERT_TRUE(session.record_response(T1, {"r1"}));
    session.record_send(sent("p2"), true);

    EXPECT_EQ(session.clear_pairs(), 1u);
    EXPECT_TRUE(session.pairs().empty());
    EXPECT_EQ(session.pending_prompt(), "p2") << "clearing the pairs keeps the prompt waiting";
    EXPECT_EQ(session.sends().size(), 2u) << "the send log has no clear";
    EXPECT_EQ(session.clear_pairs(), 0u);

    ASSERT_TRUE(session.record_response(T1, {"r2"}));
    session.record_send(sent("p3"), true);
    session.drop_pending_prompt();
    EXPECT_FALSE(session.record_response(T2, {"r3"}));
    EXPECT_EQ(session.pairs().size(), 1u) << "switching pairing off keeps what was recorded";
}

}  // namespace
}  // namespace relaydesk
