/*
 * Wraps whole-file reading, presence checks and atomic writes around the standard filesystem
 * library, with UTF-8 path conversion. It turns system errors into FileRead and FilePresence
 * outcomes or into FileError exceptions that name the file. Before several operations it asks the
 * optional process-wide FileFaults seam, and any reason the seam returns fails that operation as
 * the system would. write_file_atomic hands the write and replace to
 * system_half::write_and_replace, whose failures the system_half helpers here build. keep_aside
 * and the unsaved-copy functions choose names beside a target from a local time stamp and a
 * counter, so a file that cannot be used or written is kept rather than replaced.
 */
#include "core/files/file_io.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <new>
#include <thread>

#include "core/files/file_io_system.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk::files {

std::filesystem::path path_from_utf8(std::string_view utf8) {
    // Going through u8string makes the bytes be read as UTF-8 on every platform, not in the native
    // narrow encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string path_to_utf8(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

namespace {

// The installed seam, or null for real operations only. It is atomic, so installing it and reading
// it from another thread do not race.
std::atomic<FileFaults*> g_faults{nullptr};

// Every reported reason ends with the file's UTF-8 path in parentheses.
std::string with_path(const std::string& reason, const std::filesystem::path& path) {
    return reason + " (" + path_to_utf8(path) + ")";
}

}  // namespace

namespace system_half {

std::optional<std::string> injected(FileOp op, const std::filesystem::path& path) {
    FileFaults* faults = g_faults.load();
    return faults == nullptr ? std::nullopt : faults->inject(op, path);
}

FileRead read_failure(const std::string& reason, const std::filesystem::path& path) {
    return FileRead{FileRead::Outcome::failed, {}, with_path(reason, path)};
}

std::string cut_short_reason() { return tr("file_error_read_cut_short"); }

void fail(const std::filesystem::path& path, const std::string& reason) { throw FileError(with_path(reason, path)); }

}  // namespace system_half

using system_half::fail;
using system_half::injected;

void set_file_faults(FileFaults* faults) noexcept { g_faults.store(faults); }

FilePresence probe_file(const std::filesystem::path& path) {
    // An injected fault on the existence check is reported as unknown, just like a real failed
    // check.
    if (auto reason = injected(FileOp::exists, path)) return {FilePresence::Outcome::unknown, with_path(*reason, path)};
    std::error_code ec;
    const bool there = std::filesystem::exists(path, ec);
    // A failed check becomes unknown, never absent.
    if (ec) return {FilePresence::Outcome::unknown, with_path(ec.message(), path)};
    return {there ? FilePresence::Outcome::present : FilePresence::Outcome::absent, {}};
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
    FileRead read = read_whole_file(path);
    // Both an absent file and a failed read give an empty result here.
    if (!read.ok()) return std::nullopt;
    return std::move(read.bytes);
}

FileRead read_file_retrying(const std::filesystem::path& path) {
    constexpr int READ_ATTEMPTS = 4;
    constexpr std::chrono::milliseconds FIRST_PAUSE{50};
    FileRead read = read_whole_file(path);
    // Retries only a failed read, not an absent file. The pauses are 50, 100 and 200 ms, so there
    // are at most four reads with 350 ms of waiting.
    for (int attempt = 1; attempt < READ_ATTEMPTS && read.failed(); ++attempt) {
        const auto pause = FIRST_PAUSE * (1 << (attempt - 1));
        // With a seam installed, the pause goes to it instead of sleeping.
        if (FileFaults* faults = g_faults.load())
            faults->pause(pause);
        else
            std::this_thread::sleep_for(pause);
        read = read_whole_file(path);
    }
    return read;
}

std::string_view strip_utf8_bom(std::string_view bytes) noexcept {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return bytes;
}

void write_file_atomic(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path parent = path.parent_path();
    // A bare file name has an empty parent, so there is no directory to create.
    if (!parent.empty()) {
        if (auto reason = injected(FileOp::create_directory, parent)) fail(parent, *reason);
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) fail(parent, ec.message());
    }
    std::filesystem::path tmp = path;
    // The temporary file sits beside the target, e.g. "notes.json" gives "notes.json.tmp".
    tmp += ".tmp";
    system_half::write_and_replace(path, tmp, bytes);
}

namespace {

std::string time_stamp() {
    // Local time in whole seconds. Two calls within the same second give the same stamp, which is
    // why names also carry a counter.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// "<path>.<tag>-<stamp>", or with "-<n>" after it when that name is taken; empty when a hundred are.
std::optional<std::filesystem::path> free_name_beside(const std::filesystem::path& path, std::string_view tag) {
    const std::string stamp = time_stamp();
    // n = 0 has no counter and n = 1..99 append "-n". A candidate whose existence check fails
    // counts as taken.
    for (int n = 0; n < 100; ++n) {
        std::filesystem::path candidate = path;
        std::string suffix = ".";
        suffix += tag;
        suffix += '-';
        suffix += stamp;
        if (n > 0) {
            suffix += '-';
            suffix += std::to_string(n);
        }
        candidate += suffix;
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
    }
    return std::nullopt;
}

constexpr std::string_view UNSAVED_TAG = "unsaved";

}  // namespace

std::optional<std::filesystem::path> keep_aside(const std::filesystem::path& path) {
    // Only a present regular file is moved. An absent or unknown file, or a folder, yields
    // nothing.
    if (probe_file(path).outcome != FilePresence::Outcome::present) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const std::optional<std::filesystem::path> aside = free_name_beside(path, "unreadable");
    if (!aside) return std::nullopt;
    // An injected replace fault skips the rename and goes straight to the copy.
    if (!injected(FileOp::replace, path)) {
        std::filesystem::rename(path, *aside, ec);
        if (!ec) return aside;
    }
    // Renaming can fail (the file is open elsewhere): fall back to a copy.
    if (injected(FileOp::write, *aside)) return std::nullopt;
    // copy_file with default options does not overwrite, and the name was checked free just
    // before.
    if (std::filesystem::copy_file(path, *aside, ec) && !ec) return aside;
    std::filesystem::remove(*aside, ec);  // no partial copy is left to look like the user's file
    return std::nullopt;
}

void keep_aside_before_replacing(const std::filesystem::path& path) {
    if (keep_aside(path)) return;
    // Only a file known to be absent may be written without a copy of the old one.
    const FilePresence presence = probe_file(path);
    // An absent file has nothing to lose; an unknown one is treated like a held one and throws.
    if (presence.outcome == FilePresence::Outcome::absent) return;
    throw FileError("The existing file could not be read or moved aside, so it was left unchanged (" +
                    path_to_utf8(path) + ")");
}

std::filesystem::path unsaved_copy_path(const std::filesystem::path& path) {
    // The "-last" name is used only when all hundred counted names are taken.
    if (auto free = free_name_beside(path, UNSAVED_TAG)) return *free;
    std::string suffix = ".";
    suffix += UNSAVED_TAG;
    suffix += '-';
    suffix += time_stamp();
    suffix += "-last";
    std::filesystem::path fallback = path;
    fallback += suffix;
    return fallback;
}

std::vector<std::filesystem::path> newer_unsaved_copies(const std::filesystem::path& path) {
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
    std::error_code ec;
    const std::string prefix = path_to_utf8(path.filename()) + "." + std::string(UNSAVED_TAG) + "-";
    // When the target's time cannot be read (for example it is missing), every copy counts as
    // newer.
    std::filesystem::file_time_type target_time = std::filesystem::file_time_type::min();
    if (const auto t = std::filesystem::last_write_time(path, ec); !ec) target_time = t;
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return {};
    // Increments with an error code; an error ends the scan and keeps what was found so far.
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        if (!path_to_utf8(it->path().filename()).starts_with(prefix)) continue;
        std::error_code time_ec;
        const auto t = it->last_write_time(time_ec);
        // Copies whose time cannot be read are skipped; a copy with a time equal to the target's
        // counts as newer.
        if (!time_ec && t >= target_time) found.emplace_back(t, it->path());
    }
    // Newest first, by last write time.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::filesystem::path> paths;
    for (auto& [time, p] : found) paths.push_back(std::move(p));
    return paths;
}

}  // namespace relaydesk::files
