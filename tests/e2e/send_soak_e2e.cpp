// The long continuous send: 2,000 rows typed one after another at the shortest interval into the
// test target. Every row must arrive once and in order, the pace must not drift, and the program's
// private memory at the end must be within a few MiB of what it was once the run had settled.
// Opt-in (about ten minutes under Wine): scripts/test --soak.
#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
constexpr int kContinuousSendId = 1017;
constexpr double kMiB = 1024.0 * 1024.0;

std::string row_text(int i) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "<%04d>", i);
    return buffer;
}

int count_from_environment(const wchar_t* name, int fallback) {
    wchar_t value[16] = {};
    if (GetEnvironmentVariableW(name, value, 16) == 0) return fallback;
    const int n = _wtoi(value);
    return n > 0 ? n : fallback;
}

// The program's private memory in bytes. Windows reports it as PrivateUsage; Wine leaves that 0 for
// other processes, so there the Linux process's resident anonymous memory (RssAnon in
// /proc/<pid>/status, found by the program's unique folder in its command line) stands in for it.
struct PrivateMemory {
    double mib = 0;
    const char* source = "";
};

std::optional<double> wine_rss_anon_mib(const std::filesystem::path& folder) {
    const std::string tag = narrow(folder.filename().wstring());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(L"Z:\\proc", ec)) {
        const std::wstring name = entry.path().filename().wstring();
        if (name.empty() || name.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
        const std::optional<std::string> cmdline = read_file(entry.path() / L"cmdline");
        if (!cmdline || cmdline->find(tag) == std::string::npos || cmdline->find("Relaydesk.exe") == std::string::npos)
            continue;
        const std::optional<std::string> status = read_file(entry.path() / L"status");
        if (!status) continue;
        const std::size_t at = status->find("RssAnon:");
        if (at == std::string::npos) continue;
        return std::strtod(status->c_str() + at + 8, nullptr) / 1024.0;
    }
    return std::nullopt;
}

std::optional<PrivateMemory> private_memory(HANDLE process, const std::filesystem::path& folder) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (K32GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters) &&
        counters.PrivateUsage != 0)
        return PrivateMemory{static_cast<double>(counters.PrivateUsage) / kMiB, "PrivateUsage"};
    if (const auto rss = wine_rss_anon_mib(folder)) return PrivateMemory{*rss, "RssAnon of the Wine process"};
    return std::nullopt;
}

double seconds_between(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

TEST(SendSoakE2E, DISABLED_TwoThousandRowsTypedAtTheShortestIntervalArriveOnceAndInOrder) {
    // RELAYDESK_E2E_SOAK_ROWS shortens the run while working on the test.
    const int kRows = count_from_environment(L"RELAYDESK_E2E_SOAK_ROWS", 2000);
    const int step = std::max(1, kRows / 20);        // arrival times are kept every `step` rows
    const int kSettleRows = std::max(1, kRows / 40);  // memory is measured from here: caches and the log are warm
    RelaydeskApp app("soak");
    ASSERT_TRUE(app.ready()) << app.error();
    std::vector<std::string> rows;
    std::string expected;
    for (int i = 0; i < kRows; ++i) {
        rows.push_back(row_text(i));
        expected += rows.back();
    }
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state_with_rows(rows)));
    ASSERT_TRUE(app.write_data_file(
        "Relaydesk.ini", "[typing]\nmethod = typing\ndelay_ms = 0\n[behavior]\ncontinuous_send_interval_ms = 200\n"));
    ASSERT_TRUE(app.start()) << app.error();
    HWND status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
    ASSERT_TRUE(status);
    TargetApp target;
    ASSERT_TRUE(target.start(TargetStart{.title = "Soak target"})) << target.error();
    ASSERT_TRUE(target.focus());
    ASSERT_TRUE(wait_for_target(app.main_window(), "Soak target"));

    HWND button = find_child(app.main_window(), L"Button", kContinuousSendId);
    ASSERT_TRUE(button);
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    ASSERT_TRUE(click_window(button).ok());

    // Arrival times of every `step`th row, from the text box as it grows; any text that is not a
    // prefix of the rows in order fails at once.
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::chrono::steady_clock::time_point> arrivals;
    std::optional<PrivateMemory> settled_memory;
    std::string text;
    const auto deadline = t0 + std::chrono::minutes(30);
    while (std::chrono::steady_clock::now() < deadline) {
        text = target.text().value_or("");
        ASSERT_EQ(expected.compare(0, text.size(), text), 0)
            << "out of order or repeated after " << text.size() / 6 << " rows: ..."
            << text.substr(text.size() > 60 ? text.size() - 60 : 0);
        const int complete = static_cast<int>(text.size() / 6);
        while (static_cast<int>(arrivals.size()) * step < complete) arrivals.push_back(std::chrono::steady_clock::now());
        if (!settled_memory && complete >= kSettleRows) settled_memory = private_memory(app.process().handle(), app.folder());
        if (complete == kRows) break;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(text, expected) << "only " << text.size() / 6 << " rows arrived";
    std::string last;
    EXPECT_TRUE(wait_for_text(status, "Continuous send finished.", 15s, &last)) << last;
    const std::optional<PrivateMemory> end_memory = private_memory(app.process().handle(), app.folder());
    ASSERT_TRUE(settled_memory && end_memory);

    // The pace: seconds per `step` rows over the first and the last quarter of the run.
    const double total = seconds_between(t0, arrivals.back());
    const double first = seconds_between(arrivals[0], arrivals[5]) / 5;
    const double final = seconds_between(arrivals[arrivals.size() - 6], arrivals.back()) / 5;
    const double grown_mib = end_memory->mib - settled_memory->mib;
    std::printf("[soak] %d rows in %.1f s (%.1f ms a row); %d rows took %.2f s at the start, %.2f s at the end; "
                "private memory (%s) %.1f MiB after %d rows, %.1f MiB at the end (%+.2f MiB)\n",
                kRows, total, total * 1000 / kRows, step, first, final, end_memory->source, settled_memory->mib,
                kSettleRows, end_memory->mib, grown_mib);
    EXPECT_LT(final, first * 1.25) << "the send slowed down as it went";
    EXPECT_LT(grown_mib, 4.0) << "private memory grew during the run";
    EXPECT_TRUE(wait_until([&] { return first_tab_sent(app.read_data_file("Relaydesk.dat").value_or("")).size() ==
                                        static_cast<std::size_t>(kRows); },
                           10s))
        << "not every row is marked sent";
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
