/*
 * Reads, writes and deletes named text values under the current user's Run key, converting names
 * and data between UTF-8 and UTF-16 and holding each opened key in a UniqueRegistryKey. A read
 * gives back nothing on any failure, on a value that is not a string type, or on one larger than
 * MAX_VALUE_BYTES. Writes and deletes report a failure with the system's error text. A missing key
 * or value counts as already deleted.
 */
#include "win32/run_key.hpp"

#include <windows.h>

#include "win32/handles.hpp"
#include "win32/system_error_text.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {

constexpr wchar_t RUN_KEY_PATH[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// A start command is a quoted path: far below this, but a longer value is no reason to fail.
constexpr DWORD MAX_VALUE_BYTES = 64 * 1024;

// A success is the default RegistryResult, returned as {}; a failure carries the status's system
// text.
RegistryResult failure(LSTATUS status) { return RegistryResult{false, system_error_text(static_cast<DWORD>(status))}; }

}  // namespace

std::optional<std::string> Win32StartupEntry::read_run_value(const std::string& name) {
    UniqueRegistryKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_QUERY_VALUE, key.receive()) != ERROR_SUCCESS)
        return std::nullopt;
    const std::wstring value_name = to_wide(name);
    DWORD type = 0;
    DWORD bytes = 0;
    // With no buffer, this query only reports the value's type and its size in bytes.
    if (RegQueryValueExW(key.get(), value_name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // REG_EXPAND_SZ data is returned as stored, without expanding it.
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || bytes > MAX_VALUE_BYTES) return std::nullopt;
    // Room for a terminator the stored data may lack.
    std::wstring data(bytes / sizeof(wchar_t) + 1, L'\0');
    // The byte size goes in and the bytes written come back; a 40-byte value gets a 21-character
    // buffer, so 42 bytes are offered.
    DWORD got = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.get(), value_name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // Trims to the bytes written, then cuts at the first NUL, which drops a stored terminator and
    // anything after it.
    data.resize(got / sizeof(wchar_t));
    if (const auto end = data.find(L'\0'); end != std::wstring::npos) data.resize(end);
    return to_utf8(data);
}

RegistryResult Win32StartupEntry::write_run_value(const std::string& name, const std::string& data) {
    UniqueRegistryKey key;
    // Created when missing: a fresh profile may not have it yet.
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, key.receive(), nullptr);
    if (status != ERROR_SUCCESS) return failure(status);
    const std::wstring value_name = to_wide(name);
    const std::wstring text = to_wide(data);
    // The size counts the terminating NUL, so "abc" writes 8 bytes.
    status = RegSetValueExW(key.get(), value_name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) return failure(status);
    return {};
}

RegistryResult Win32StartupEntry::delete_run_value(const std::string& name) {
    UniqueRegistryKey key;
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_SET_VALUE, key.receive());
    // A missing key has no value to delete, so this is success.
    if (status == ERROR_FILE_NOT_FOUND) return {};
    if (status != ERROR_SUCCESS) return failure(status);
    status = RegDeleteValueW(key.get(), to_wide(name).c_str());
    // A value that is already gone is also success, so deleting twice is harmless.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return failure(status);
    return {};
}

}  // namespace relaydesk::win32
