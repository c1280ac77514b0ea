#include "core/files/file_io.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>

#include "win32/handles.hpp"
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(buffer).str();
}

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

[[noreturn]] void fail(const std::filesystem::path& path, DWORD code) {
    throw FileError(system_message(code) + " (" + path_to_utf8(path) + ")");
}

// Writes and flushes the temporary file; the error code of the first failure, else 0.
DWORD write_temporary(const std::filesystem::path& tmp, std::string_view bytes) {
    const win32::UniqueFileHandle file(
        CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr)) return GetLastError();
        done += written;
    }
    if (!FlushFileBuffers(file.get())) return GetLastError();
    return ERROR_SUCCESS;
}

void write_and_replace(const std::filesystem::path& target, const std::filesystem::path& tmp,
                       std::string_view bytes) {
    if (const DWORD error = write_temporary(tmp, bytes); error != ERROR_SUCCESS) {
        DeleteFileW(tmp.c_str());  // a full disk leaves no half-written copy behind
        fail(tmp, error);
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
    fail(target, error);
}
#else
[[noreturn]] void fail(const std::filesystem::path& path, int code) {
    throw FileError(std::string(std::strerror(code)) + " (" + path_to_utf8(path) + ")");
}

void write_and_replace(const std::filesystem::path& target, const std::filesystem::path& tmp,
                       std::string_view bytes) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail(tmp, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            ::close(fd);
            fail(tmp, code);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        fail(tmp, code);
    }
    if (::close(fd) != 0) fail(tmp, errno);
    if (::rename(tmp.c_str(), target.c_str()) != 0) fail(target, errno);
}
#endif

}  // namespace

void write_file_atomic(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path parent = path.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) throw FileError(ec.message() + " (" + path_to_utf8(parent) + ")");
    }
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    write_and_replace(path, tmp, bytes);
}

std::optional<std::filesystem::path> keep_aside(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 0; n < 100; ++n) {
        std::filesystem::path aside = path;
        std::string suffix = ".unreadable-";
        suffix += stamp;
        if (n > 0) {
            suffix += '-';
            suffix += std::to_string(n);
        }
        aside += suffix;
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(path, aside, ec);
        if (!ec) return aside;
        // Renaming can fail (the file is open elsewhere): fall back to a copy.
        if (std::filesystem::copy_file(path, aside, ec) && !ec) return aside;
        return std::nullopt;
    }
    return std::nullopt;
}

void keep_aside_before_replacing(const std::filesystem::path& path) {
    std::error_code ec;
    if (keep_aside(path) || !std::filesystem::exists(path, ec)) return;
    throw FileError("The existing file could not be read or moved aside, so it was left unchanged (" +
                    path_to_utf8(path) + ")");
}

}  // namespace relaydesk::files
