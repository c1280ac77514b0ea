/*
 * Creates, keeps or removes the per-test temporary folders and copies a Relaydesk build into one.
 * A TempFolder makes a uniquely named directory under the system temporary directory when built.
 * It removes that directory with its contents when destroyed, unless keep() was called. An empty
 * path_ means no folder was made or it is already gone. copy_app_folder fills such a folder with
 * the exe plus its lang and trelly_app subfolders when they exist.
 */
#include "harness/temp_folder.hpp"

#include <windows.h>

#include <atomic>
#include <string>
#include <system_error>
#include <utility>

#include "harness/text.hpp"
#include "harness/wait.hpp"

namespace relaydesk::e2e {

namespace {

// Shared by every TempFolder in the process, so two folders made in the same millisecond with the
// same tag still get different names.
std::atomic<unsigned> g_counter{0};

// Letters, digits, - and _ are kept, anything else becomes _, and the result is capped at 48
// characters; "My test/1" becomes "My_test_1", and an empty tag becomes "test".
std::wstring safe_tag(std::string_view tag) {
    std::wstring out;
    for (wchar_t c : widen(tag)) {
        const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                           c == L'-' || c == L'_';
        out.push_back(plain ? c : L'_');
        if (out.size() >= 48) break;
    }
    return out.empty() ? L"test" : out;
}

}  // namespace

TempFolder::TempFolder(std::string_view tag) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    // Without a temporary directory, path_ stays empty and valid() is false.
    if (ec) return;
    // Up to 100 names are tried; create_directory returns false for an existing folder, so a clash
    // moves on to the next counter value, and if every try fails the folder stays invalid.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = L"relaydesk-e2e-" + safe_tag(tag) + L"-" + std::to_wstring(GetCurrentProcessId()) +
                                  L"-" + std::to_wstring(g_counter++) + L"-" + std::to_wstring(GetTickCount64() % 100000);
        std::filesystem::path candidate = base / name;
        if (std::filesystem::create_directory(candidate, ec) && !ec) {
            path_ = std::move(candidate);
            return;
        }
    }
}

TempFolder::~TempFolder() {
    if (!keep_) remove();
}

// The moved-from object gets an empty path, so its destructor removes nothing.
TempFolder::TempFolder(TempFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})), keep_(other.keep_) {}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
    if (this != &other) {
        // The folder currently held is removed first unless it was kept.
        if (!keep_) remove();
        path_ = std::exchange(other.path_, {});
        keep_ = other.keep_;
    }
    return *this;
}

bool TempFolder::remove() {
    if (path_.empty()) return true;
    // remove_all is retried every 50 ms for up to 3 seconds; on failure path_ is kept, so a later
    // call or the destructor tries again.
    const bool gone = wait_until(
        [&] {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
            return !std::filesystem::exists(path_, ec);
        },
        3s, 50ms);
    if (gone) path_.clear();
    return gone;
}

bool copy_app_folder(const std::filesystem::path& from, const std::filesystem::path& dest) {
    std::error_code ec;
    std::filesystem::create_directories(dest, ec);
    if (ec) return false;
    std::filesystem::copy_file(from / L"Relaydesk.exe", dest / L"Relaydesk.exe",
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return false;
    // A missing subfolder is skipped, but a copy error returns false and may leave a partial copy
    // in dest.
    for (const wchar_t* sub : {L"lang", L"trelly_app"}) {
        if (!std::filesystem::exists(from / sub, ec)) continue;
        std::filesystem::copy(from / sub, dest / sub,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              ec);
        if (ec) return false;
    }
    return true;
}

}  // namespace relaydesk::e2e
