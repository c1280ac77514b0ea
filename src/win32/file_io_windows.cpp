// The Windows half of the file layer: one whole-file read that never holds the file against
// others, and the write-then-replace with write-through. The common part is core/files/file_io.cpp.
#include <windows.h>

#include <algorithm>
#include <new>

#include "core/files/file_io.hpp"
#include "core/files/file_io_system.hpp"
#include "win32/handles.hpp"
#include "win32/system_error_text.hpp"

namespace relaydesk::files {

using system_half::cut_short_reason;
using system_half::fail;
using system_half::injected;
using system_half::read_failure;
using win32::system_error_text;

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
            return read_failure(system_error_text(code), path);  // a folder gives access denied
        }
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file.get(), &size)) return read_failure(system_error_text(GetLastError()), path);
        FileRead read{FileRead::Outcome::bytes, {}, {}};
        read.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
        const std::size_t expected = static_cast<std::size_t>(size.QuadPart);
        char chunk[64 * 1024];
        for (;;) {
            if (auto reason = injected(FileOp::read, path)) return read_failure(*reason, path);
            DWORD got = 0;
            if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr))
                return read_failure(system_error_text(GetLastError()), path);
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

namespace {

// Writes and flushes the temporary file; the reason of the first failure, else empty.
std::optional<std::string> write_temporary(const std::filesystem::path& tmp, std::string_view bytes) {
    if (auto reason = injected(FileOp::open, tmp)) return reason;
    const win32::UniqueFileHandle file(
        CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return system_error_text(GetLastError());
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (auto reason = injected(FileOp::write, tmp)) return reason;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr)) return system_error_text(GetLastError());
        done += written;
    }
    if (auto reason = injected(FileOp::flush, tmp)) return reason;
    if (!FlushFileBuffers(file.get())) return system_error_text(GetLastError());
    return std::nullopt;
}

}  // namespace

namespace system_half {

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
    fail(target, system_error_text(error));
}

}  // namespace system_half

}  // namespace relaydesk::files
