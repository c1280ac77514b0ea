/*
 * Reads and writes whole files through Win32 handles, and polls a file until its content passes a
 * check. read_file opens the file with full sharing and reads it in 64 KiB pieces until end of
 * file. write_file creates the parent folders, creates or truncates the file and writes it in
 * pieces of at most 1 MiB. wait_for_file repeats read_file inside wait_until and keeps the last
 * content read.
 */
#include "harness/files.hpp"

#include <windows.h>

#include <algorithm>
#include <system_error>

namespace relaydesk::e2e {

std::optional<std::string> read_file(const std::filesystem::path& path) {
    // Full sharing, so that reading never stands in the way of the program's own writes and renames.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    // ReadFile succeeding with zero bytes read marks the end of the file.
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    CloseHandle(file);
    // A read that fails partway returns nothing rather than a partial content.
    if (!ok) return std::nullopt;
    return bytes;
}

bool write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    // Errors while creating folders are ignored here; if a folder is still missing, CreateFileW
    // fails and the function returns false.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Share mode 0 keeps other handles out while the file is written, and CREATE_ALWAYS truncates
    // an existing file.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        // Each chunk is at most 1 MiB so its size fits in a DWORD; for example, 2.5 MiB goes out
        // as 1 MiB, 1 MiB and 0.5 MiB.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        // A call that succeeds but writes nothing would loop forever, so it counts as a failure.
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            ok = false;
            break;
        }
        done += written;
    }
    // CloseHandle runs even after a failed write, and its own failure also yields false.
    return CloseHandle(file) && ok;
}

std::optional<std::string> wait_for_file(const std::filesystem::path& path, Millis timeout,
                                         const std::function<bool(const std::string&)>& accept) {
    std::optional<std::string> seen;
    const bool found = wait_until(
        [&] {
            seen = read_file(path);
            // With no accept function, any readable content ends the wait.
            return seen && (!accept || accept(*seen));
        },
        timeout);
    // On timeout the last content read is dropped, even if the file existed.
    if (!found) return std::nullopt;
    return seen;
}

}  // namespace relaydesk::e2e
