// Every file operation a user action performs, failed one at a time: for each action, a first run
// counts the operations of each kind, then the action runs again once per operation with that one
// failing. After each failure: no crash, nothing of the user's files lost, cut short or replaced
// by defaults, a status text when the action did not happen, and the action succeeds once the
// fault is gone. The same for a start with each file absent, malformed or unreadable.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/settings/settings_file.hpp"
#include "core/send/delivery_profiles.hpp"
#include "core/snippets/snippets.hpp"
#include "core/tabs/tab_export.hpp"
#include "sim/app_fixture.hpp"
#include "sim/file_fault_plan.hpp"

namespace relaydesk::sim {
namespace {

using files::FileOp;

constexpr const char* OP_NAMES[] = {"open", "read", "short read", "write", "flush", "replace", "exists", "create directory"};
static_assert(std::size(OP_NAMES) == files::FILE_OP_COUNT);

// The user's files before the action, each with a text that must still be found in it (or in a
// copy kept beside it) whatever failed.
struct UserFile {
    std::string name;
    std::string bytes;
    std::string keeps;
};

std::vector<UserFile> user_files() {
    AppState state;
    state.tabs[0].items = {"alpha row", "beta row"};
    AppSettings settings;
    settings.typing_delay_ms = 37;
    return {
        {"Relaydesk.dat", state_to_bytes(state), "alpha row"},
        {"Relaydesk.ini", settings_to_bytes(settings), "delay_ms = 37"},
        {"RelaydeskSnippets.json", snippets_to_bytes(std::vector<Snippet>{{"kept snippet", {"one"}}}), "kept snippet"},
        {"RelaydeskProfiles.json",
         send::delivery_profiles_to_bytes(std::vector<send::DeliveryProfile>{{.name = "kept profile", .executable = "kept.exe"}}),
         "kept profile"},
        {"secret_patterns.txt", "KEEP-[0-9]+\r\n", "KEEP-"},
        {"danger_patterns.txt", "rm -rf mine\r\n", "rm -rf mine"},
    };
}

class FileFaults : public AppFixture {
public:
    // The table's actions reach the fixture through a reference.
    using AppFixture::active_tab;
    using AppFixture::app;
    using AppFixture::desktop;
    using AppFixture::dir;
    using AppFixture::focus_new_window;
    using AppFixture::read;
    using AppFixture::reset_world;
    using AppFixture::saved_state;
    using AppFixture::start;
    using AppFixture::target;
    using AppFixture::ui;
    using AppFixture::write;

    void seed(const std::vector<UserFile>& files) {
        for (const UserFile& f : files) write(f.name, f.bytes);
    }
    // The file itself or a copy beside it ("<name>.unreadable-...", "<name>.unsaved-...") holds `text`.
    bool kept(const std::string& name, const std::string& text) const {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string file = files::path_to_utf8(entry.path().filename());
            if ((file == name || file.starts_with(name + ".")) && !file.ends_with(".tmp") &&
                files::read_file(entry.path()).value_or("").find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    std::vector<std::string> leftovers() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".tmp") found.push_back(files::path_to_utf8(entry.path().filename()));
        return found;
    }
    bool active_rows_hold(const std::string& row) const {
        const auto& items = active_tab(*app).items;
        return std::find(items.begin(), items.end(), row) != items.end();
    }
};

// A user action: what is set up first (no faults), the action, and whether it happened.
struct Action {
    std::string name;
    std::function<void(FileFaults&)> setup;
    std::function<void(FileFaults&)> act;
    std::function<bool(FileFaults&)> done;
    std::string rewrites = {};  // the user file the action changes on purpose
};

TEST_F(FileFaults, EveryFailedOperationOfEveryActionLosesNothingAndIsSaidAndRetried) {
    const std::vector<UserFile> originals = user_files();
    const auto started = [](FileFaults& f) {
        f.seed(user_files());
        f.start();
    };
    const auto fresh_start = [](FileFaults& f) {
        f.reset_world();
        f.start();
    };
    std::vector<Action> actions = {
        {"start", [](FileFaults& f) { f.seed(user_files()); }, [](FileFaults& f) { f.start(); },
         [](FileFaults& f) {
             return f.app && f.active_rows_hold("alpha row") && f.app->settings().typing_delay_ms == 37 &&
                    f.app->snippets().size() == 1;
         }},
        {"save after an edit", started,
         [](FileFaults& f) {
             f.desktop.set_clipboard("gamma row");
             f.app->insert_clipboard_at_cursor();
         },
         [](FileFaults& f) {
             const auto items = f.saved_state().tabs[0].items;
             return std::count(items.begin(), items.end(), "gamma row") > 0 &&
                    std::count(items.begin(), items.end(), "alpha row") > 0;
         }},
        {"close after a save that failed",
         [](FileFaults& f) {
             f.seed(user_files());
             f.start();
             FileFaultPlan held;
             held.arm(FileOp::replace, 1, true, "Relaydesk.dat");
             f.desktop.set_clipboard("gamma row");
             f.app->insert_clipboard_at_cursor();
         },
         [](FileFaults& f) { f.app->close(); },
         [](FileFaults& f) {
             return f.kept("Relaydesk.dat", "gamma row");
         }},
        {"settings export", started,
         [&](FileFaults& f) {
             f.ui.save_answer = f.dir / "profile.ini";
             f.app->_save_settings_to_file();
         },
         [](FileFaults& f) { return f.read("profile.ini").find("delay_ms = 37") != std::string::npos; }},
        {"settings import",
         [](FileFaults& f) {
             f.seed(user_files());
             AppSettings other;
             other.typing_delay_ms = 55;
             f.write("import.ini", settings_to_bytes(other));
             f.start();
         },
         [](FileFaults& f) {
             f.ui.open_answer = f.dir / "import.ini";
             f.app->_load_settings_from_file();
         },
         [](FileFaults& f) {
             return f.app->settings().typing_delay_ms == 55 &&
                    f.read("Relaydesk.ini").find("delay_ms = 55") != std::string::npos;
         },
         "Relaydesk.ini"},
        {"tab export", started,
         [](FileFaults& f) {
             f.ui.save_answer = f.dir / "tabs.json";
             f.app->export_all_tabs();
         },
         [](FileFaults& f) { return f.read("tabs.json").find("alpha row") != std::string::npos; }},
        {"tab import",
         [](FileFaults& f) {
             f.seed(user_files());
             f.write("rows.txt", "imported row\r\n");
             f.start();
         },
         [](FileFaults& f) {
             f.ui.open_answer = f.dir / "rows.txt";
             f.app->import_into_current_tab();
         },
         [](FileFaults& f) {
             const auto items = f.saved_state().tabs[0].items;
             return f.active_rows_hold("imported row") && std::count(items.begin(), items.end(), "imported row") > 0;
         },
         "Relaydesk.dat"},  // an import replaces the tab's rows
        {"snippet save", started,
         [](FileFaults& f) {
             f.ui.text_answers.push_back("new snippet");
             f.app->_save_current_tab_as_snippet();
         },
         [](FileFaults& f) {
             const std::vector<Snippet> saved = load_snippets(f.dir / "RelaydeskSnippets.json");
             const auto named = [&](const char* name) {
                 return std::any_of(saved.begin(), saved.end(), [&](const Snippet& s) { return s.name == name; });
             };
             return named("kept snippet") && named("new snippet");
         }},
        {"delivery profile add", started,
         [](FileFaults& f) {
             f.target = f.focus_new_window("Target");
             f.ui.profile_manager_presses = {{ProfileAction::add_for_target, std::nullopt}};
             f.ui.profile_editor_answers.push_back([](const ProfileForm& shown) {
                 ProfileForm named = shown;
                 named.name = "new profile";
                 return std::optional<ProfileForm>(named);
             });
             f.app->manage_delivery_profiles();
         },
         [](FileFaults& f) {
             const auto saved = send::load_delivery_profiles_file(f.dir / "RelaydeskProfiles.json").profiles;
             const auto named = [&](const char* name) {
                 return std::any_of(saved.begin(), saved.end(), [&](const send::DeliveryProfile& p) { return p.name == name; });
             };
             return named("kept profile") && named("new profile");
         }},
        {"log export",
         [](FileFaults& f) {
             f.seed(user_files());
             f.start();
             f.target = f.focus_new_window("Target");
             ASSERT_TRUE(f.app->send_selected());
         },
         [](FileFaults& f) {
             f.ui.save_answer = f.dir / "log.csv";
             f.app->export_send_log();
         },
         [](FileFaults& f) { return f.read("log.csv").find("alpha row") != std::string::npos; }},
    };
    // Retrying: the same action, except that a start or a close is followed by a new start.
    const auto retry = [&](const Action& action, FileFaults& f) {
        if (action.name == "start" || action.name.starts_with("close"))
            fresh_start(f);
        else
            action.act(f);
    };
    const auto retried_ok = [&](const Action& action, FileFaults& f) {
        if (action.name.starts_with("close")) return f.active_rows_hold("gamma row");
        return action.done(f);
    };

    for (const Action& action : actions) {
        // The operations the action performs, each kind counted.
        std::array<int, files::FILE_OP_COUNT> counts{};
        {
            reset_world();
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            action.setup(*this);
            FileFaultPlan plan;
            action.act(*this);
            counts = plan.counts();
            ASSERT_TRUE(action.done(*this)) << action.name << " does not succeed without faults";
        }
        int total = 0;
        for (std::size_t op = 0; op < files::FILE_OP_COUNT; ++op) {
            total += counts[op];
            for (int nth = 1; nth <= counts[op]; ++nth) {
                const std::string where = action.name + ", " + OP_NAMES[op] + " #" + std::to_string(nth);
                reset_world();
                std::filesystem::remove_all(dir);
                std::filesystem::create_directories(dir);
                action.setup(*this);
                const std::size_t statuses_before = ui.statuses.size();
                bool done = false;
                {
                    FileFaultPlan plan;
                    plan.arm(static_cast<FileOp>(op), nth);
                    ASSERT_NO_THROW(action.act(*this)) << where;
                    EXPECT_EQ(plan.fired(), 1) << where;
                }
                done = action.done(*this);
                for (const UserFile& f : originals)
                    if (f.name != action.rewrites) {
                        EXPECT_TRUE(kept(f.name, f.keeps)) << where << ": " << f.name << " lost";
                    }
                EXPECT_EQ(leftovers(), std::vector<std::string>{}) << where;
                if (!done) {
                    // Said, with the system's reason or as a file that could not be read.
                    const bool said = std::any_of(ui.statuses.begin() + static_cast<std::ptrdiff_t>(statuses_before),
                                                  ui.statuses.end(), [](const std::string& text) {
                                                      return text.find("Injected I/O error") != std::string::npos ||
                                                             text.find("could not be read") != std::string::npos;
                                                  });
                    EXPECT_TRUE(said) << where << ": nothing said; last: " << ui.status();
                }
                // Once the fault is gone, the action goes through.
                retry(action, *this);
                EXPECT_TRUE(retried_ok(action, *this)) << where << ": the retry did not succeed";
            }
        }
        EXPECT_GT(total, 0) << action.name << " touched no file";
    }
}

// A start with each user file absent, malformed or unreadable (every read of it failing): the
// program starts, keeps every file (the broken one aside before it is replaced), says what it
// could not read, and reads it again at the next start once it is readable.
TEST_F(FileFaults, AStartWithEachFileAbsentMalformedOrUnreadableLosesNothing) {
    enum class Condition { absent, malformed, unreadable };
    for (const UserFile& broken : user_files()) {
        for (const Condition condition : {Condition::absent, Condition::malformed, Condition::unreadable}) {
            const std::string where = broken.name + (condition == Condition::absent      ? " absent"
                                                     : condition == Condition::malformed ? " malformed"
                                                                                         : " unreadable");
            reset_world();
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            std::vector<UserFile> present = user_files();
            for (UserFile& f : present) {
                if (f.name != broken.name) continue;
                if (condition == Condition::malformed) f = {f.name, "\xFF{not mine", "{not mine"};
            }
            seed(present);
            if (condition == Condition::absent) std::filesystem::remove(dir / broken.name);
            {
                FileFaultPlan plan;
                if (condition == Condition::unreadable) plan.arm(FileOp::read, 1, true, broken.name);
                ASSERT_NO_THROW(start()) << where;
                ASSERT_NO_THROW(app->close()) << where;
            }
            for (const UserFile& f : present)
                if (f.name != broken.name || condition != Condition::absent) {
                    EXPECT_TRUE(kept(f.name, f.keeps)) << where << ": " << f.name << " lost";
                }
            EXPECT_EQ(leftovers(), std::vector<std::string>{}) << where;
            const bool said = std::any_of(ui.statuses.begin(), ui.statuses.end(), [](const std::string& s) {
                return s.find("could not be read") != std::string::npos;
            });
            // The pattern files hold no content of the program's own: a malformed one is the
            // built-in list's business; every other broken file is said.
            const bool must_say = condition == Condition::unreadable ||
                                  (condition == Condition::malformed && !broken.name.ends_with("patterns.txt"));
            if (must_say) {
                EXPECT_TRUE(said) << where;
            }
            if (condition == Condition::absent) {
                EXPECT_FALSE(said) << where;
            }
        }
    }
}


// A pattern file that cannot be read stops every send while its check is on, saying why, rather
// than masking or checking with the built-in list in place of the user's; once the file can be
// read again the next send reads it and goes through with the user's patterns.
TEST_F(FileFaults, AnUnreadablePatternFileStopsSendsOnlyWhileItsCheckIsOn) {
    struct Case {
        std::string file;
        std::string says;
        std::function<void(AppSettings&, bool)> check_on;
    };
    const Case cases[] = {
        {"secret_patterns.txt", "secret patterns file could not be read",
         [](AppSettings& s, bool on) { s.secret_masking_enabled = on; }},
        {"danger_patterns.txt", "danger patterns file could not be read",
         [](AppSettings& s, bool on) { s.danger_check_enabled = on; }},
    };
    for (const Case& c : cases) {
        reset_world();
        write("secret_patterns.txt", "pin-\\d{4}\n");
        write("danger_patterns.txt", "deploy\\s+prod\n");
        {
            FileFaultPlan plan;
            plan.arm(FileOp::read, 1, true, c.file);
            TrellyApp& a = start_with_target({"my pin-1234", "rm -rf /"});
            EXPECT_NE(ui.status().find(c.says), std::string::npos) << c.file << ": " << ui.status();
            c.check_on(a.settings_for_testing(), true);
            EXPECT_FALSE(a.send_selected()) << c.file;
            EXPECT_NE(ui.status().find(c.says), std::string::npos) << c.file << ": " << ui.status();
            EXPECT_EQ(typed(), "") << c.file;
            c.check_on(a.settings_for_testing(), false);
            EXPECT_TRUE(a.send_selected()) << c.file << ": a check that is off stops nothing";
            c.check_on(a.settings_for_testing(), true);
        }
        // Readable again: the user's patterns apply (the pin is masked; "rm -rf /" is not one of
        // the user's danger patterns, so it goes without a question).
        app->settings_for_testing().secret_masking_enabled = true;
        app->settings_for_testing().danger_check_enabled = true;
        ui.click_rows({0});
        EXPECT_TRUE(app->send_selected()) << c.file << ": " << ui.status();
        ui.click_rows({1});
        EXPECT_TRUE(app->send_selected()) << c.file << ": " << ui.status();
        EXPECT_TRUE(ui.questions.empty()) << c.file;
        EXPECT_NE(typed().find("my [MASKED-1]"), std::string::npos) << c.file << ": " << typed();
    }
}

// A start whose state or settings file cannot be read says so, leaves the file exactly as it
// is, and reads it at the next start; a change made meanwhile keeps the old file aside first.
TEST_F(FileFaults, AnUnreadableStateOrSettingsFileIsLeftAsItIsUntilAChange) {
    for (const std::string name : {"Relaydesk.dat", "Relaydesk.ini"}) {
        reset_world();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        seed(user_files());
        const std::string before = read(name);
        {
            FileFaultPlan plan;
            plan.arm(FileOp::open, 1, true, name);
            start();
            EXPECT_NE(ui.status().find("could not be read (Injected I/O error"), std::string::npos) << ui.status();
            app->close();
        }
        EXPECT_EQ(read(name), before) << name << " was touched";
        reset_world();
        start();
        EXPECT_EQ(active_tab(*app).items, (std::vector<std::string>{"alpha row", "beta row"})) << name;
        EXPECT_EQ(app->settings().typing_delay_ms, 37) << name;
    }
    // Unreadable, then changed: the old file goes aside before the new content replaces it.
    reset_world();
    {
        FileFaultPlan plan;
        plan.arm(FileOp::open, 1, true, "Relaydesk.dat");
        start();
        plan.disarm();
        desktop.set_clipboard("new row");
        app->insert_clipboard_at_cursor();
    }
    EXPECT_EQ(saved_state().tabs[0].items, std::vector<std::string>{"new row"});
    EXPECT_TRUE(kept("Relaydesk.dat", "alpha row"));
}


// A file still held when the program closes: the last change goes beside it under a name that
// says so, and the next start (only that one) says where; the same for the snippets.
TEST_F(FileFaults, ALastChangeThatCannotBeWrittenAtCloseIsPutBesideAndTheNextStartSaysWhere) {
    for (const std::string name : {"Relaydesk.dat", "RelaydeskSnippets.json"}) {
        reset_world();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        seed(user_files());
        {
            FileFaultPlan held;
            held.arm(FileOp::replace, 1, true, name);
            start();
            ui.text_answers.push_back("last snippet");
            app->_save_current_tab_as_snippet();
            desktop.set_clipboard("last row");
            app->insert_clipboard_at_cursor();
            app->close();
        }
        const std::string change = name == "Relaydesk.dat" ? "last row" : "last snippet";
        EXPECT_EQ(read(name).find(change), std::string::npos) << name << ": the hold did not keep it off";
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (files::path_to_utf8(entry.path().filename()).starts_with(name + ".unsaved-"))
                copies.push_back(files::path_to_utf8(entry.path()));
        ASSERT_EQ(copies.size(), 1u) << name;
        EXPECT_NE(read(std::filesystem::path(copies[0]).filename().string()).find(change), std::string::npos) << name;

        const auto told = [&] {
            return std::any_of(ui.statuses.begin(), ui.statuses.end(), [&](const std::string& text) {
                return text.find("could not be saved when the program closed") != std::string::npos &&
                       text.find(copies[0]) != std::string::npos;
            });
        };
        reset_world();
        start();
        EXPECT_TRUE(told()) << name << ": " << ui.status();
        if (name == "RelaydeskSnippets.json") {
            // Snippets are written only when they change: the copy stays newer until then.
            ui.text_answers.push_back("another");
            app->_save_current_tab_as_snippet();
        }
        reset_world();
        start();
        EXPECT_FALSE(told()) << name << ": said again after the file was saved";
    }
}

}  // namespace
}  // namespace relaydesk::sim
