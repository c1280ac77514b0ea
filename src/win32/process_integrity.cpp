/*
 * Queries other processes through limited-information handles: their mandatory integrity level
 * from the token, their creation time and image path, plus a window's class name.
 * process_integrity_level and own_integrity_level both read the level through integrity_of, which
 * opens the token for query and hands it to token_integrity_level. window_above_our_integrity
 * compares the two levels through send::input_blocked_by_integrity. Each public function returns
 * an empty result when a handle, token or query fails.
 */
#include "win32/process_integrity.hpp"

#include <windows.h>

#include <vector>

#include "core/send/integrity_level.hpp"
#include "win32/handles.hpp"
#include "win32/wide.hpp"
#include "win32/window_queries.hpp"

namespace relaydesk::win32 {

namespace {

std::optional<std::uint32_t> token_integrity_level(HANDLE token) {
    // The first call passes no buffer only to learn the size. It is expected to fail with
    // ERROR_INSUFFICIENT_BUFFER, and any other error ends the query.
    DWORD needed = 0;
    if (GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &needed) == FALSE &&
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return std::nullopt;
    if (needed < sizeof(TOKEN_MANDATORY_LABEL)) return std::nullopt;
    // DWORD elements keep the label and its SID suitably aligned.
    std::vector<DWORD> buffer((needed + sizeof(DWORD) - 1) / sizeof(DWORD));
    if (GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), needed, &needed) == FALSE) return std::nullopt;
    const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
    PSID sid = label->Label.Sid;
    if (sid == nullptr || IsValidSid(sid) == FALSE) return std::nullopt;
    const UCHAR* count = GetSidSubAuthorityCount(sid);
    if (count == nullptr || *count == 0) return std::nullopt;
    // The level is the SID's last sub-authority, so the count is checked above zero before count -
    // 1 is used.
    const DWORD* level = GetSidSubAuthority(sid, static_cast<DWORD>(*count - 1));
    if (level == nullptr) return std::nullopt;
    return static_cast<std::uint32_t>(*level);
}

std::optional<std::uint32_t> integrity_of(HANDLE process) {
    HANDLE raw_token = nullptr;
    if (OpenProcessToken(process, TOKEN_QUERY, &raw_token) == FALSE) return std::nullopt;
    // The handle owner closes the token on every return path.
    const UniqueKernelHandle token(raw_token);
    return token_integrity_level(token.get());
}

}  // namespace

std::optional<std::uint32_t> process_integrity_level(std::uint32_t process_id) noexcept {
    try {
        if (process_id == 0) return std::nullopt;
        const UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
        if (!process) return std::nullopt;
        return integrity_of(process.get());
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::uint32_t> own_integrity_level() noexcept {
    // Initialised once even if several threads ask; a failed read stays absent for the life of the
    // process.
    static const std::optional<std::uint32_t> level = [] {
        try {
            // GetCurrentProcess gives a pseudo-handle, which needs no closing, so it is not
            // wrapped.
            return integrity_of(GetCurrentProcess());
        } catch (...) {
            return std::optional<std::uint32_t>();
        }
    }();
    return level;
}

bool Win32Windows::window_above_our_integrity(WindowHandle window) noexcept {
    const std::uint32_t pid = window_process_id(window);
    // Our own windows need no token query.
    if (pid != 0 && pid == own_process_id()) return false;
    return send::input_blocked_by_integrity(process_integrity_level(pid), own_integrity_level());
}

std::optional<std::uint64_t> Win32Windows::process_start_time(std::uint32_t process_id) noexcept {
    if (process_id == 0) return std::nullopt;
    const UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
    if (!process) return std::nullopt;
    FILETIME created{}, exited{}, kernel{}, user{};
    if (GetProcessTimes(process.get(), &created, &exited, &kernel, &user) == FALSE) return std::nullopt;
    // FILETIME splits the creation time into two 32-bit halves; joined, they form one 64-bit count
    // of 100-nanosecond intervals.
    return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::string Win32Windows::process_image_name(std::uint32_t process_id) noexcept {
    try {
        if (process_id == 0) return {};
        const UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
        if (!process) return {};
        std::wstring path(1024, L'\0');
        // size goes in as the buffer's capacity and comes back as the characters written, without
        // the terminating null, so the resize trims the string to the path.
        DWORD size = static_cast<DWORD>(path.size());
        if (QueryFullProcessImageNameW(process.get(), 0, path.data(), &size) == FALSE) return {};
        path.resize(size);
        return to_utf8(path);
    } catch (...) {
        return {};
    }
}

std::string Win32Windows::window_class_name(WindowHandle window) noexcept {
    try {
        wchar_t name[256];
        const int length = GetClassNameW(reinterpret_cast<HWND>(window), name, static_cast<int>(std::size(name)));
        // The length counts the characters copied; zero means the handle gave no class name.
        if (length <= 0) return {};
        return to_utf8(std::wstring_view(name, static_cast<std::size_t>(length)));
    } catch (...) {
        return {};
    }
}

}  // namespace relaydesk::win32
