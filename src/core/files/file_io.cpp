#include "core/files/file_io.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <new>
#include <thread>

#include "core/i18n/translator.hpp"

#ifdef _WIN32
#include <windows.h>

#include "win32/handles.hpp"
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace relaydesk::files {

std::filesystem::path path_from_utf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string path_to_utf8(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

namespace {

std::atomic<FileFaults*> g_faults{nullptr};

std::optional<std::string> injected(FileOp op, const std::filesystem::path& path) {
    FileFaults* faults = g_faults.load();
    return faults == nullptr ? std::nullopt : faults->inject(op, path);
}

std::string with_path(const std::string& reason, const std::filesystem::path& path) {
    return reason + " (" + path_to_utf8(path) + ")";
}

FileRead read_failure(const std::string& reason, const std::filesystem::path& path) {
    return FileRead{FileRead::Outcome::failed, {}, with_path(reason, path)};
}

std::string cut_short_reason() { return tr("file_error_read_cut_short"); }

}  // namespace

void set_file_faults(FileFaults* faults) noexcept { g_faults.store(faults); }

FilePresence probe_file(const std::filesystem::path& path) {
    if (auto reason = injected(FileOp::exists, path)) return {FilePresence::Outcome::unknown, with_path(*reason, path)};
    std::error_code ec;
    const bool there = std::filesystem::exists(path, ec);
    if (ec) return {FilePresence::Outcome::unknown, with_path(ec.message(), path)};
    return {there ? FilePresence::Outcome::present : FilePresence::Outcome::absent, {}};
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
    FileRead read = read_whole_file(path);
    if (!read.ok()) return std::nullopt;
    return std::move(read.bytes);
}

FileRead read_file_retrying(const std::filesystem::path& path) {
    constexpr int READ_ATTEMPTS = 4;
    constexpr std::chrono::milliseconds FIRST_PAUSE{50};
    FileRead read = read_whole_file(path);
    for (int attempt = 1; attempt < READ_ATTEMPTS && read.failed(); ++attempt) {
        const auto pause = FIRST_PAUSE * (1 << (attempt - 1));
        if (FileFaults* faults = g_faults.load())
            faults->pause(pause);
        else
            std::this_thread::sleep_for(pause);
        read = read_whole_file(path);
    }
    return read;
}

#ifdef _WIN32
namespace {
std::string system_message(DWORD code);
}  // namespace

FileRead read_whole_file(const std::filesystem::path& path) {
    try {
        if (auto reason = injected(FileOp::open, path)) return read_failure(*reason, path);
        // Others may go on reading, writing, renaming or deleting it meanwhile: a reader of ours
        // must never be the program that holds a file.
        const win32::UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            const DWORD code = GetLastError();
            if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return FileRead{};
            return read_failure(system_message(code), path);  // a folder gives access denied
        }
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file.get(), &size)) return read_failure(system_message(GetLastError()), path);
        FileRead read{FileRead::Outcome::bytes, {}, {}};
        read.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
        const std::size_t expected = static_cast<std::size_t>(size.QuadPart);
        char chunk[64 * 1024];
        for (;;) {
            if (auto reason = injected(FileOp::read, path)) return read_failure(*reason, path);
            DWORD got = 0;
            if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr))
                return read_failure(system_message(GetLastError()), path);
            if (got == 0 || injected(FileOp::short_read, path)) break;
            read.bytes.append(chunk, got);
        }
        // A file that ends before the size it had when opened was cut short by the system (a
        // placeholder fetched in part, a drive that went away): not the file.
        if (read.bytes.size() < expected) return read_failure(cut_short_reason(), path);
        return read;
    } catch (const std::bad_alloc&) {
        return read_failure("not enough memory", path);
    }
}
#else
FileRead read_whole_file(const std::filesystem::path& path) {
    try {
        if (auto reason = injected(FileOp::open, path)) return read_failure(*reason, path);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int code = errno;
            if (code == ENOENT || code == ENOTDIR) return FileRead{};
            return read_failure(std::strerror(code), path);
        }
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        struct stat info {};
        if (::fstat(fd, &info) != 0) return read_failure(std::strerror(errno), path);
        if (S_ISDIR(info.st_mode)) return read_failure(std::strerror(EISDIR), path);
        const std::size_t expected = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
        FileRead read{FileRead::Outcome::bytes, {}, {}};
        read.bytes.reserve(expected);
        char chunk[64 * 1024];
        for (;;) {
            if (auto reason = injected(FileOp::read, path)) return read_failure(*reason, path);
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0) {
                if (errno == EINTR) continue;
                return read_failure(std::strerror(errno), path);
            }
            if (got == 0 || injected(FileOp::short_read, path)) break;
            read.bytes.append(chunk, static_cast<std::size_t>(got));
        }
        if (read.bytes.size() < expected) return read_failure(cut_short_reason(), path);
        return read;
    } catch (const std::bad_alloc&) {
        return read_failure("not enough memory", path);
    }
}
#endif

std::string_view strip_utf8_bom(std::string_view bytes) noexcept {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return bytes;
}

namespace {

#ifdef _WIN32
std::string system_message(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (n != 0 && buffer != nullptr) {
        std::wstring w(buffer, n);
        while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n' || w.back() == L' ')) w.pop_back();
        text = path_to_utf8(std::filesystem::path(w));
    }
    if (buffer != nullptr) LocalFree(buffer);
    if (text.empty()) text = "Windows error " + std::to_string(code);
    return text;
}

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& reason) {
    throw FileError(with_path(reason, path));
}

// Writes and flushes the temporary file; the reason of the first failure, else empty.
std::optional<std::string> write_temporary(const std::filesystem::path& tmp, std::string_view bytes) {
    if (auto reason = injected(FileOp::open, tmp)) return reason;
    const win32::UniqueFileHandle file(
        CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return system_message(GetLastError());
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (auto reason = injected(FileOp::write, tmp)) return reason;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr)) return system_message(GetLastError());
        done += written;
    }
    if (auto reason = injected(FileOp::flush, tmp)) return reason;
    if (!FlushFileBuffers(file.get())) return system_message(GetLastError());
    return std::nullopt;
}

void write_and_replace(const std::filesystem::path& target, const std::filesystem::path& tmp,
                       std::string_view bytes) {
    if (const auto error = write_temporary(tmp, bytes)) {
        DeleteFileW(tmp.c_str());  // a full disk leaves no half-written copy behind
        fail(tmp, *error);
    }
    if (auto reason = injected(FileOp::replace, target)) {
        DeleteFileW(tmp.c_str());
        fail(target, *reason);
    }
    // Another program that has the file open for a moment (a virus scanner, a backup tool, an
    // editor reading it) makes the replace fail with a sharing error: try again briefly before
    // reporting, so a save is not lost to a passing reader.
    constexpr int REPLACE_ATTEMPTS = 10;
    constexpr DWORD REPLACE_RETRY_MS = 20;
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < REPLACE_ATTEMPTS; ++attempt) {
        if (MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return;
        error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION) break;
        Sleep(REPLACE_RETRY_MS);
    }
    DeleteFileW(tmp.c_str());  // the old file stays as it was; no half-written copy is left behind
    fail(target, system_message(error));
}
#else
[[noreturn]] void fail(const std::filesystem::path& path, const std::string& reason) {
    throw FileError(with_path(reason, path));
}

[[noreturn]] void close_and_fail(int fd, const std::filesystem::path& path, const std::string& reason) {
    ::close(fd);
    fail(path, reason);
}

void write_temporary(const std::filesystem::path& tmp, std::string_view bytes) {
    if (auto reason = injected(FileOp::open, tmp)) fail(tmp, *reason);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail(tmp, std::strerror(errno));
    const auto fail_open = [&](const std::string& reason) { close_and_fail(fd, tmp, reason); };
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (auto reason = injected(FileOp::write, tmp)) fail_open(*reason);
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            close_and_fail(fd, tmp, std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
    }
    if (auto reason = injected(FileOp::flush, tmp)) fail_open(*reason);
    if (::fsync(fd) != 0) fail_open(std::strerror(errno));
    if (::close(fd) != 0) fail(tmp, std::strerror(errno));
}

void write_and_replace(const std::filesystem::path& target, const std::filesystem::path& tmp,
                       std::string_view bytes) {
    try {
        write_temporary(tmp, bytes);
        if (auto reason = injected(FileOp::replace, target)) fail(target, *reason);
        if (::rename(tmp.c_str(), target.c_str()) != 0) fail(target, std::strerror(errno));
    } catch (const FileError&) {
        ::unlink(tmp.c_str());  // the old file stays as it was; no half-written copy is left behind
        throw;
    }
}
#endif

}  // namespace

void write_file_atomic(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path parent = path.parent_path();
    if (!parent.empty()) {
        if (auto reason = injected(FileOp::create_directory, parent)) fail(parent, *reason);
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) fail(parent, ec.message());
    }
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    write_and_replace(path, tmp, bytes);
}

namespace {

std::string time_stamp() {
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
    if (probe_file(path).outcome != FilePresence::Outcome::present) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const std::optional<std::filesystem::path> aside = free_name_beside(path, "unreadable");
    if (!aside) return std::nullopt;
    if (!injected(FileOp::replace, path)) {
        std::filesystem::rename(path, *aside, ec);
        if (!ec) return aside;
    }
    // Renaming can fail (the file is open elsewhere): fall back to a copy.
    if (injected(FileOp::write, *aside)) return std::nullopt;
    if (std::filesystem::copy_file(path, *aside, ec) && !ec) return aside;
    std::filesystem::remove(*aside, ec);  // no partial copy is left to look like the user's file
    return std::nullopt;
}

void keep_aside_before_replacing(const std::filesystem::path& path) {
    if (keep_aside(path)) return;
    // Only a file known to be absent may be written without a copy of the old one.
    const FilePresence presence = probe_file(path);
    if (presence.outcome == FilePresence::Outcome::absent) return;
    throw FileError("The existing file could not be read or moved aside, so it was left unchanged (" +
                    path_to_utf8(path) + ")");
}

std::filesystem::path unsaved_copy_path(const std::filesystem::path& path) {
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
    std::filesystem::file_time_type target_time = std::filesystem::file_time_type::min();
    if (const auto t = std::filesystem::last_write_time(path, ec); !ec) target_time = t;
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return {};
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        if (!path_to_utf8(it->path().filename()).starts_with(prefix)) continue;
        std::error_code time_ec;
        const auto t = it->last_write_time(time_ec);
        if (!time_ec && t >= target_time) found.emplace_back(t, it->path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::filesystem::path> paths;
    for (auto& [time, p] : found) paths.push_back(std::move(p));
    return paths;
}

}  // namespace relaydesk::files
