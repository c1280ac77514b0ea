// The update check of the real program against the local HTTPS server that scripts/test starts
// (certificate for "localhost", trusted only for the run). The test build of the program takes
// the manifest address from its environment; each answer is set before the program starts.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

// Control id of the main window's status text, read after each check to see what the program
// announced.
constexpr int kStatusId = 1001;

// An unset variable reads as an empty string, which SetUp treats as a missing server.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The server's control folder, seen through Wine's Z: drive.
std::filesystem::path control_dir() {
    // A POSIX path such as /tmp/ctl becomes Z:\tmp\ctl, the same folder as Wine maps it.
    std::wstring path = L"Z:" + widen(environment("RELAYDESK_E2E_UPDATE_CONTROL"));
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

// Wraps text as a JSON string, putting a backslash before each quote and backslash: a"b becomes
// "a\"b".
std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// How the server answers the next request; repeat_body repeats the body that many times, so a body
// of about 100 bytes repeated 100000 times is some ten megabytes.
struct Answer {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    double delay_seconds = 0;
    std::string location;
    int repeat_body = 1;
};

class UpdateCheckE2E : public ::testing::Test {
protected:
    // Every test needs the server's base address; without it the test fails here rather than on a
    // missing answer.
    void SetUp() override {
        base = environment("RELAYDESK_E2E_UPDATE_BASE");
        ASSERT_FALSE(base.empty()) << "scripts/test starts the update test server";
    }
    // The optional location key is added only when set. Removing the old request log means
    // requests() shows only what the next program start asked for.
    void serve(const Answer& a) {
        std::string json = "{\"status\": " + std::to_string(a.status) + ", \"body\": " + json_string(a.body) +
                           ", \"content_type\": " + json_string(a.content_type) +
                           ", \"delay_seconds\": " + std::to_string(a.delay_seconds) +
                           ", \"repeat_body\": " + std::to_string(a.repeat_body);
        if (!a.location.empty()) json += ", \"location\": " + json_string(a.location);
        ASSERT_TRUE(write_file(control_dir() / L"response.json", json + "}"));
        std::filesystem::remove(control_dir() / L"requests.log");
    }
    // Starts the test build and waits until the check has written its timestamp.
    void start_and_wait_for_the_check() {
        // A fresh app object per call, so a test can run several checks one after another, each
        // with its own data folder.
        app_ = std::make_unique<RelaydeskApp>("update");
        RelaydeskApp& app = *app_;
        ASSERT_TRUE(app.ready()) << app.error();
        std::error_code ec;
        // The update test build replaces the program in the app's folder before it starts.
        std::filesystem::copy_file(e2e_dir() / L"update-test-build" / L"Relaydesk.exe", app.exe(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        ASSERT_FALSE(ec) << ec.message();
        // The addresses are set only around start(), so the program launched there sees them and
        // later launches in this process do not.
        SetEnvironmentVariableW(L"RELAYDESK_TEST_MANIFEST_URL", widen(base + "/version.json").c_str());
        SetEnvironmentVariableW(L"RELAYDESK_TEST_UPDATE_PAGE_URL", widen(base + "/download").c_str());
        const bool started = app.start();
        SetEnvironmentVariableW(L"RELAYDESK_TEST_MANIFEST_URL", nullptr);
        SetEnvironmentVariableW(L"RELAYDESK_TEST_UPDATE_PAGE_URL", nullptr);
        ASSERT_TRUE(started) << app.error();
        status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
        ASSERT_TRUE(status);
        // Read at once after start, the file holds no check time yet.
        ASSERT_EQ(last_check(), "") << "nothing before the 5 s delay";
        // The window keeps answering while the request runs on its own thread (a slow server too).
        bool stopped_answering = false;
        // Polls every 50 ms for up to 25 s; on each poll a WM_NULL that gets no reply within 1 s
        // marks the window as having stopped answering, even if the check is written later.
        const bool checked = wait_until(
            [&] {
                DWORD_PTR answer = 0;
                if (SendMessageTimeoutW(app.main_window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer) == 0)
                    stopped_answering = true;
                return !last_check().empty();
            },
            25s, 50ms);
        EXPECT_FALSE(stopped_answering) << "the window stopped answering during the check";
        ASSERT_TRUE(checked) << "no last_update_check written";
    }
    // The value after the key up to the next CRLF, so "last_update_check = X\r\n" gives "X"; an
    // empty string means no check was written.
    std::string last_check() const {
        const std::string ini = app_->read_data_file("Relaydesk.ini").value_or("");
        const std::string key = "last_update_check = ";
        const std::size_t at = ini.find(key);
        if (at == std::string::npos) return "";
        return ini.substr(at + key.size(), ini.find("\r\n", at) - at - key.size());
    }
    std::string requests() const { return read_file(control_dir() / L"requests.log").value_or(""); }

    std::string base;
    // Held by pointer so start_and_wait_for_the_check can make a new app for each case.
    std::unique_ptr<RelaydeskApp> app_;
    HWND status = nullptr;
};

TEST_F(UpdateCheckE2E, ANewerVersionIsAnnouncedAfterAVerifiedHttpsRequest) {
    serve(Answer{.body = R"({"version": "1.9.3"})"});
    start_and_wait_for_the_check();
    std::string last;
    EXPECT_TRUE(wait_for_text(status, "A new version is available: 1.9.3", 5s, &last)) << last;
    const std::string log = requests();
    EXPECT_NE(log.find("\"path\": \"/version.json\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"Accept\": \"application/json\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"User-Agent\": \"Relaydesk-update-check\""), std::string::npos) << log;
    // An ISO 8601 UTC time.
    EXPECT_NE(last_check().find("+00:00"), std::string::npos) << last_check();
    // The program ends with exit code 0 after the announcement.
    EXPECT_EQ(app_->close(), 0u);
}

// Each case starts its own program against a new answer; none may change the status text from
// Ready, yet every one must have asked for the manifest and written the check time.
TEST_F(UpdateCheckE2E, EveryOtherAnswerIsSilentAndStillRecordsTheCheck) {
    const std::pair<const char*, Answer> cases[] = {
        {"same version", Answer{.body = R"({"version": "1.9.2"})"}},
        {"not found", Answer{.status = 404, .body = R"({"version": "1.9.3"})"}},
        {"html", Answer{.body = "<html><body>Error</body></html>", .content_type = "text/html"}},
        {"redirect to http", Answer{.status = 302, .body = "", .location = "http://localhost/version.json"}},
        {"ten megabytes", Answer{.body = R"({"version": "1.9.3", "pad": "                                                                                           "})",
                                 .repeat_body = 100000}},
        // The answer comes 8 s late: the 5 s time-outs give up before it, so the newer version
        // it names is never announced.
        {"time-out", Answer{.body = R"({"version": "1.9.3"})", .delay_seconds = 8}},
    };
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        serve(answer);
        start_and_wait_for_the_check();
        // Ready is the status text when nothing was announced.
        EXPECT_EQ(window_text(status).value_or(""), "Ready");
        EXPECT_NE(requests().find("/version.json"), std::string::npos);
        EXPECT_EQ(app_->close(), 0u);
    }
}

}  // namespace
}  // namespace relaydesk::e2e
