// Masking and the danger check when a pattern's search cannot finish (the engine's limits): no
// path sends a row that masking could not finish, and a row the check cannot decide on counts
// as dangerous.
#include <functional>

#include "core/i18n/translator.hpp"
#include "sim/app_fixture.hpp"
#include "support/source_tree.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;

// Nested repetition: on a long run of "x" that is not followed by "y" the search backtracks
// until the engine's match limit stops it (the letters a match needs must be in the row, or the
// engine does not even begin).
const std::string RUNAWAY_SECRET = R"((?:x+x+)+yTOKEN\d+)";
const std::string RUNAWAY_DANGER = R"((?:x+x+)+y)";
const std::string LEAKY_ROW = std::string(32, 'x') + " xyTOKEN918273";

class FailClosed : public AppFixture {
protected:
    // The rows and a target, with the user's secret pattern file holding `pattern`.
    TrellyApp& masking_with(const std::string& pattern, Rows rows) {
        write("secret_patterns.txt", "AKIA[A-Z0-9]{16}\n" + pattern + "\n");
        TrellyApp& a = start_with_target(std::move(rows));
        a.settings_for_testing().secret_masking_enabled = true;
        return a;
    }
};

TEST_F(FailClosed, ARowMaskingCannotFinishIsSentByNoPath) {
    const std::string named = "the pattern " + RUNAWAY_SECRET + " hit";
    struct Path {
        const char* name;
        std::function<void(TrellyApp&)> send;
    };
    const Path paths[] = {
        {"send button, paste", [](TrellyApp& a) { a.run_command(Command::send); }},
        {"send, typing",
         [](TrellyApp& a) {
             a.settings_for_testing().send_method = SendMethod::typing;
             a.send_selected();
         }},
        {"send hotkey",
         [this](TrellyApp&) {
             ASSERT_TRUE(desktop.press_hotkey(MOD_CONTROL | MOD_ALT, 'V'));
             scheduler.advance(HOTKEY_POLL_MS);
         }},
        {"continuous send",
         [this](TrellyApp& a) {
             ui.press(Command::continuous_send);
             scheduler.advance(5000);
             EXPECT_FALSE(a.continuous_sending());
         }},
        {"broadcast",
         [this](TrellyApp& a) {
             a._open_broadcast_dialog();
             ui.broadcast_choose({0});
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        reset_world();
        TrellyApp& a = masking_with(RUNAWAY_SECRET, {LEAKY_ROW + " AKIAABCDEFGHIJKLMNOP", "next"});
        desktop.set_clipboard("the user's copy");
        const std::uint32_t clipboard_seq = desktop.clipboard_seq;
        path.send(a);
        EXPECT_EQ(typed(), "");
        EXPECT_EQ(desktop.clipboard_seq, clipboard_seq) << "the row never went onto the clipboard";
        EXPECT_TRUE(desktop.injected.empty());
        EXPECT_NE(ui.status().find(named), std::string::npos) << ui.status();
        EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
        EXPECT_TRUE(a.session_logs().sends().empty());
        EXPECT_TRUE(a.secret_masker().mapping().empty()) << "the first pattern's placeholder is given back";
    }
}

TEST_F(FailClosed, MaskingFailsOnlyOnTheRowThatHitsTheLimit) {
    TrellyApp& a = masking_with(RUNAWAY_SECRET, {"xxxxyTOKEN12", LEAKY_ROW, "AKIAABCDEFGHIJKLMNOP"});
    EXPECT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "[MASKED-1]");
    EXPECT_FALSE(a.send_selected());
    EXPECT_EQ(ui.status(),
              "Not sent: secret masking could not finish this row, because the pattern " + RUNAWAY_SECRET +
                  " hit the regular-expression engine's limit. Simplify the pattern or shorten the row.");
    ui.click_rows({2});
    EXPECT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "[MASKED-1][MASKED-2]") << "numbering goes on where it was";
}

TEST_F(FailClosed, TheStatusIsTranslated) {
    write("Relaydesk.ini", "[behavior]\nlanguage = de\n");
    std::filesystem::create_directories(dir / "lang");
    std::filesystem::copy_file(tests::source_tree() / "lang" / "de.json", dir / "lang" / "de.json");
    set_program_dir(dir);
    write("secret_patterns.txt", RUNAWAY_SECRET + "\n");
    TrellyApp& a = start_with_target({LEAKY_ROW});
    a.settings_for_testing().secret_masking_enabled = true;
    EXPECT_FALSE(a.send_selected());
    EXPECT_EQ(ui.status().rfind("Nicht gesendet:", 0), 0u) << ui.status();
    EXPECT_NE(ui.status().find(RUNAWAY_SECRET), std::string::npos);
    app.reset();
    set_language("en");  // the catalogue is the process's: the next test starts in English
}

TEST_F(FailClosed, ARowTheDangerCheckCannotDecideOnIsAskedAboutNamingThePattern) {
    write("danger_patterns.txt", RUNAWAY_DANGER + "\n");
    const std::string row = std::string(32, 'x') + " y";
    TrellyApp& a = start_with_target({row, row});
    ui.yes_no_answer = false;
    EXPECT_FALSE(a.send_selected());
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "Send a potentially dangerous command?|The danger check could not decide on this row: the pattern " +
                                   RUNAWAY_DANGER + " hit the regular-expression engine's limit.\n\n" + row +
                                   "\n\nSend it anyway?");
    EXPECT_EQ(ui.status(), "Send cancelled — the row looked potentially dangerous.");
    EXPECT_EQ(typed(), "");

    ui.yes_no_answer = true;
    EXPECT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), row);

    // A broadcast asks the same question.
    ui.yes_no_answer = false;
    ui.questions.clear();
    ui.click_rows({1});
    a._open_broadcast_dialog();
    ui.broadcast_choose({0});
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_NE(ui.questions[0].find(RUNAWAY_DANGER), std::string::npos);
    EXPECT_EQ(typed(), row);
}

TEST_F(FailClosed, ContinuousSendStopsAtARowTheCheckCannotDecideOn) {
    write("danger_patterns.txt", RUNAWAY_DANGER + "\n");
    const std::string row = std::string(32, 'x') + " y";
    TrellyApp& a = start_with_target({"ls", row, "pwd"});
    ui.press(Command::continuous_send);
    scheduler.advance(5000);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ui.status(), "Continuous send stopped — the danger check could not decide on a row (pattern " +
                               RUNAWAY_DANGER + "): " + row);
    EXPECT_EQ(typed(), "ls");
    EXPECT_FALSE(a.continuous_sending());
}

}  // namespace
}  // namespace relaydesk::sim
