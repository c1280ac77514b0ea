// The update check on the virtual clock: when it asks, what it sends, how each answer ends, and
// that only the UI thread's callback changes the program.
#include "core/settings/settings_file.hpp"
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

// Both addresses are https; the second is the page the entry opens when the answer gives no page
// address it accepts, as the cases in ANewerVersionRelabelsEnablesAndOpensItsPage show.
const UpdateEndpoints ENDPOINTS{"https://updates.example/version.json", "https://updates.example/download"};

// A finished exchange (first field true) with this status and body and no error text; the time-out
// case below instead builds one with false, status 0 and an error message.
HttpsResponse answer(int status, std::string body) { return HttpsResponse{true, status, std::move(body), {}}; }

class UpdateCheck : public AppFixture {
protected:
    // Builds a new app on each call and replaces any earlier one in app; with no lines the
    // settings file is removed, so the app starts from defaults with no stored check time.
    TrellyApp& start_checking(const std::string& behavior_lines = "") {
        // Each start begins from its own settings: a check of an earlier case must not count.
        if (!behavior_lines.empty()) write("Relaydesk.ini", "[behavior]\n" + behavior_lines);
        else std::filesystem::remove(dir / "Relaydesk.ini");
        // The settings must be written before this line, because the check delay is counted from
        // here on the virtual scheduler.
        app = std::make_unique<TrellyApp>(AppPorts{ui, desktop.ports(), scheduler}, paths(), ENDPOINTS);
        return *app;
    }
    // The 5 s timer fires, the worker runs to its end and its result reaches the UI thread.
    void run_check() {
        // Advancing by exactly the delay fires the timer, which only queues the worker; no request
        // is made yet.
        scheduler.advance(UPDATE_CHECK_DELAY_MS);
        // Runs the queued worker, which sends its request to whatever https_server answers.
        desktop.finish_background_work();
        // One more millisecond lets the posted result run on the UI thread; without it the label,
        // status and settings stay as they were, as the first test shows.
        scheduler.advance(1);
    }
    // The lambda holds its own copy of the response, so every request gets the same answer.
    void serve(HttpsResponse response) {
        desktop.https_server = [response](const HttpsRequest&) { return response; };
    }
    // The update entry, found by the id the app gives Command::open_update_page; it is
    // dereferenced without a check, so the entry must be shown.
    MenuEntry& entry() { return *ui.shown_menu_entry(app->_menu_entry_id(Command::open_update_page)); }
    // Reads the file on disk rather than the app's memory, so a match proves the time was saved.
    std::string stored_last_check() { return load_settings(dir / "Relaydesk.ini", {}).last_update_check; }
};

TEST_F(UpdateCheck, AsksOnceFiveSecondsAfterStartOnAWorkerWithTheExpectedRequest) {
    serve(answer(200, R"({"version": "1.9.2"})"));
    start_checking();
    // One millisecond short of the delay, nothing has been queued yet.
    scheduler.advance(UPDATE_CHECK_DELAY_MS - 1);
    EXPECT_TRUE(desktop.background_work.empty());
    scheduler.advance(1);
    ASSERT_EQ(desktop.background_work.size(), 1u);
    EXPECT_EQ(desktop.background_work[0].first, "trelly-update-check");
    // Queuing the work sends nothing; the request shows up only once the worker runs.
    EXPECT_TRUE(desktop.https_requests.empty()) << "the request belongs on the worker";

    desktop.finish_background_work();
    ASSERT_EQ(desktop.https_requests.size(), 1u);
    const HttpsRequest& r = desktop.https_requests[0];
    EXPECT_EQ(r.url, "https://updates.example/version.json");
    using Header = std::pair<std::string, std::string>;
    // The headers compare as an ordered vector, so their order is checked too.
    EXPECT_EQ(r.headers, (std::vector<Header>{{"Accept", "application/json"}, {"User-Agent", "Relaydesk-update-check"}}));
    // A 5000 ms time-out and a body cap of 64 × 1024 = 65536 bytes.
    EXPECT_EQ(r.timeout_ms, 5000);
    EXPECT_EQ(r.max_body_bytes, 64u * 1024u);

    // The worker changed nothing: the timestamp arrives with the callback on the UI thread.
    EXPECT_EQ(app->settings().last_update_check, "");
    scheduler.advance(1);
    EXPECT_EQ(app->settings().last_update_check, "2026-12-16T09:00:05+00:00");
    EXPECT_EQ(stored_last_check(), app->settings().last_update_check);
    // No second check in the same run.
    scheduler.advance(48LL * 3600 * 1000);
    EXPECT_TRUE(desktop.background_work.empty());
}

TEST_F(UpdateCheck, ANewerVersionRelabelsEnablesAndOpensItsPage) {
    struct Case {
        std::string body;
        std::string version;
        std::string page;
    };
    // Each case gives the body, the version the label shows, and the page the entry opens. An
    // update_page_url is used only when it is a plain https address; an http one, or one with
    // spaces and quotes, falls back to the endpoint page. A leading v, a fourth part, a leading
    // zero, a two-digit part and extra fields all still count as newer than 1.9.2, which the
    // silent cases treat as the running version.
    const std::vector<Case> cases{
        {R"({"version": "1.9.3"})", "1.9.3", "https://updates.example/download"},
        {R"({"version": "v2.0", "update_page_url": "https://example.org/get"})", "v2.0", "https://example.org/get"},
        {R"({"version": "2.0", "update_page_url": "http://example.org/get"})", "2.0", "https://updates.example/download"},
        {R"({"version": "2.0", "update_page_url": "https://example.org/get \"x\" /c calc"})", "2.0",
         "https://updates.example/download"},
        {R"({"version": "1.9.2.0"})", "1.9.2.0", "https://updates.example/download"},
        {R"({"version": "1.10"})", "1.10", "https://updates.example/download"},
        {R"({"version": "01.9.3", "other": [1, 2]})", "01.9.3", "https://updates.example/download"},
        {"\xEF\xBB\xBF{\"version\": \"1.9.3\"}", "1.9.3", "https://updates.example/download"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The one-URL check below relies on each case starting from reset_world, so nothing opened
        // by an earlier case is counted.
        reset_world();
        serve(answer(200, c.body));
        start_checking();
        // Before any answer arrives, the entry is disabled and has its plain label.
        EXPECT_FALSE(entry().enabled);
        EXPECT_EQ(entry().label, "Check for updates");
        run_check();
        EXPECT_EQ(entry().label, "Update available: " + c.version + " (click to open)");
        EXPECT_TRUE(entry().enabled);
        EXPECT_EQ(ui.status(), "A new version is available: " + c.version);
        EXPECT_NE(stored_last_check(), "");
        ASSERT_TRUE(ui.choose_menu_entry(entry().id));
        EXPECT_EQ(desktop.opened_urls, std::vector<std::string>{c.page});
    }
}

TEST_F(UpdateCheck, EveryOtherAnswerIsSilentButStillRecordsTheCheck) {
    struct Case {
        const char* name;
        std::optional<HttpsResponse> response;  // absent: no network
    };
    // A suffixed version, a non-string version, a body that is not an object, invalid UTF-8, a
    // non-200 status, a time-out and no server at all are all handled the same way: nothing is
    // shown, but the check time is still saved.
    const std::vector<Case> cases{
        {"same version", answer(200, R"({"version": "1.9.2"})")},
        {"older", answer(200, R"({"version": "1.9.1"})")},
        {"pre-release tag", answer(200, R"({"version": "1.9.3-beta"})")},
        {"empty version", answer(200, R"({"version": ""})")},
        {"number", answer(200, R"({"version": 2})")},
        {"array", answer(200, R"(["1.9.3"])")},
        {"html", answer(200, "<html><body>Error</body></html>")},
        {"invalid utf-8", answer(200, "{\"version\": \"1.9.3\xFF\"}")},
        {"not found", answer(404, R"({"version": "1.9.3"})")},
        {"server error", answer(500, "")},
        {"time-out", HttpsResponse{false, 0, {}, "The operation timed out"}},
        {"no network", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        if (c.response) serve(*c.response);
        start_checking();
        const std::string status_before = ui.status();
        run_check();
        EXPECT_EQ(entry().label, "Check for updates");
        EXPECT_FALSE(entry().enabled);
        EXPECT_EQ(ui.status(), status_before);
        EXPECT_FALSE(stored_last_check().empty());
        // The saved time is the clock one millisecond before run_check ends, which is when the
        // timer fired and the worker ran, not when the result was handled.
        EXPECT_EQ(stored_last_check(), datetime::format_utc_iso(scheduler.utc_now() - std::chrono::milliseconds(1)));
        // A disabled entry cannot be chosen, so no URL is opened.
        EXPECT_FALSE(ui.choose_menu_entry(entry().id));
        EXPECT_TRUE(desktop.opened_urls.empty());
    }
}

TEST_F(UpdateCheck, AsksOnlyWhenADayHasPassedAndTheCheckIsOn) {
    struct Case {
        std::string lines;
        bool asks;
    };
    // The virtual clock reads 2026-12-16T09:00:05Z when the timer fires.
    const std::vector<Case> cases{
        {"last_update_check = 2026-12-15T10:00:05+00:00\n", false},  // 23 hours ago
        {"last_update_check = 2026-12-15T09:00:05+00:00\n", true},   // exactly 24 hours
        {"last_update_check = 2026-12-15T11:00:05+02:00\n", true},   // 24 hours, with an offset
        {"last_update_check = 2026-12-15T10:00:05\n", false},        // no offset: UTC
        {"last_update_check = 2027-01-01T00:00:00+00:00\n", false},  // in the future
        {"last_update_check = garbage\n", true},
        {"", true},
        {"update_check_enabled = false\nlast_update_check = 2020-01-01T00:00:00+00:00\n", false},
    };
    // An unreadable stamp counts as none and allows a check, and a disabled switch wins even over
    // a stamp years old.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        reset_world();
        serve(answer(200, R"({"version": "1.9.2"})"));
        // An empty case still writes a file with an unrelated key, so the behavior section exists
        // but holds no stamp; passing an empty string would delete the file instead.
        start_checking(c.lines.empty() ? "language = en\n" : c.lines);
        const std::string before = app->settings().last_update_check;
        run_check();
        EXPECT_EQ(desktop.https_requests.size(), c.asks ? 1u : 0u);
        // When no request is made, the stored stamp is left exactly as it was, even one in the
        // future.
        if (!c.asks) {
            EXPECT_EQ(app->settings().last_update_check, before);
        }
    }
}

TEST_F(UpdateCheck, SwitchingTheCheckOnLaterStartsNoCheckInThisRun) {
    serve(answer(200, R"({"version": "9.0"})"));
    start_checking("update_check_enabled = false\n");
    run_check();
    // Switching the check on after the timer has passed is saved to the file, but nothing new is
    // scheduled in this run.
    app->_set_switch(&AppSettings::update_check_enabled, true);
    EXPECT_TRUE(load_settings(dir / "Relaydesk.ini", {}).update_check_enabled);
    // A minute more on the clock and running any queued work still make no request.
    scheduler.advance(60 * 1000);
    desktop.finish_background_work();
    EXPECT_TRUE(desktop.https_requests.empty());
}

TEST_F(UpdateCheck, AResultArrivingAfterTheWindowClosedChangesNothing) {
    serve(answer(200, R"({"version": "9.0"})"));
    start_checking();
    scheduler.advance(UPDATE_CHECK_DELAY_MS);
    // Closed after the timer fired but before the worker ran; the worker's later result must not
    // touch the settings file.
    app->close();
    const std::string settings_after_close = read("Relaydesk.ini");
    desktop.finish_background_work();
    scheduler.advance(1);
    EXPECT_EQ(read("Relaydesk.ini"), settings_after_close);

    // And after the application object is gone, the posted result is dropped.
    reset_world();
    serve(answer(200, R"({"version": "9.0"})"));
    start_checking();
    scheduler.advance(UPDATE_CHECK_DELAY_MS);
    // The queued work is taken out before the app is destroyed and run after it; with no
    // expectations, the test passes if this neither crashes nor acts on the destroyed app.
    auto work = std::move(desktop.background_work);
    app.reset();
    for (auto& [name, fn] : work) fn();
    scheduler.advance(1);
}

TEST_F(UpdateCheck, ABrowserThatCannotOpenIsReported) {
    serve(answer(200, R"({"version": "9.0"})"));
    // The shell's open call fails, and the status names the address it tried.
    desktop.open_url_fails = true;
    start_checking();
    run_check();
    ASSERT_TRUE(ui.choose_menu_entry(entry().id));
    EXPECT_EQ(ui.status(), "Could not open the web browser for: https://updates.example/download");
}

// Whatever the page address came from, only one our parser takes as https reaches the shell.
TEST_F(UpdateCheck, AnUnsafePageAddressIsNeverOpened) {
    // Each address is passed as the page endpoint itself: one with a space, one with a control
    // character, and one with no host.
    for (const char* page : {"https://updates.example/down load", "https://updates.example/\x01", "https://"}) {
        SCOPED_TRACE(page);
        reset_world();
        std::filesystem::remove(dir / "Relaydesk.ini");
        serve(answer(200, R"({"version": "9.0"})"));
        // Built here instead of through start_checking because the page endpoint differs in each
        // case; the file removed above keeps the check due.
        app = std::make_unique<TrellyApp>(AppPorts{ui, desktop.ports(), scheduler}, paths(),
                                          UpdateEndpoints{"https://updates.example/version.json", page});
        run_check();
        // The entry can be chosen, but the address is refused before it reaches the shell.
        ASSERT_TRUE(ui.choose_menu_entry(entry().id));
        EXPECT_TRUE(desktop.opened_urls.empty());
        EXPECT_EQ(ui.status(), "The update page's address is not a plain https address, so it was not opened.");
    }
}

}  // namespace
}  // namespace relaydesk::sim
