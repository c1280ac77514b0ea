#include "win32/save_file_dialog.hpp"

#include <cderr.h>
#include <commdlg.h>

#include <string>

#include "core/window/file_dialog_filter.hpp"
#include "win32/com_scope.hpp"
#include "win32/system_dll.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {

// Room for the longest path Windows accepts (\\?\ paths), not just MAX_PATH.
constexpr std::size_t PATH_BUFFER_CHARS = 32768;

using GetSaveFileNameFn = BOOL(WINAPI*)(LPOPENFILENAMEW);
using GetOpenFileNameFn = BOOL(WINAPI*)(LPOPENFILENAMEW);
using CommDlgExtendedErrorFn = DWORD(WINAPI*)();

// What both file dialogs share: owner, file types (the first one chosen), the path buffer and the
// folder to start in, with the current directory left alone.
OPENFILENAMEW file_dialog_fields(HWND owner, const std::wstring& filter, std::wstring& buffer,
                                 const std::wstring& initial_dir) {
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = initial_dir.empty() ? nullptr : initial_dir.c_str();
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    return ofn;
}

// The chosen path out of the dialog's buffer; none when the dialog left it empty.
std::optional<std::filesystem::path> chosen_path(std::wstring& buffer) {
    if (const auto end = buffer.find(L'\0'); end != std::wstring::npos) buffer.resize(end);
    if (buffer.empty()) return std::nullopt;
    return std::filesystem::path(buffer);
}

}  // namespace

std::optional<std::filesystem::path> ask_save_path_dialog(HWND owner, const SaveFileRequest& request) {
    static const auto get_save_file_name = system_function<GetSaveFileNameFn>(L"comdlg32", "GetSaveFileNameW");
    static const auto extended_error = system_function<CommDlgExtendedErrorFn>(L"comdlg32", "CommDlgExtendedError");
    if (get_save_file_name == nullptr) return std::nullopt;

    const std::wstring filter = to_wide(layout::file_dialog_filter(request.file_types));
    const std::wstring extension = to_wide(layout::file_dialog_default_extension(request.default_extension));
    std::wstring initial = to_wide(request.initial_name);
    const std::wstring initial_dir = request.initial_dir.wstring();
    if (initial.size() >= PATH_BUFFER_CHARS) initial.resize(PATH_BUFFER_CHARS - 1);

    const ComScope com;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::wstring buffer(PATH_BUFFER_CHARS, L'\0');
        initial.copy(buffer.data(), initial.size());
        OPENFILENAMEW ofn = file_dialog_fields(owner, filter, buffer, initial_dir);
        ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
        ofn.Flags |= OFN_OVERWRITEPROMPT;
        if (get_save_file_name(&ofn)) return chosen_path(buffer);
        // An initial name the dialog rejects (reserved characters) must not make saving
        // impossible: ask once more with an empty name. Anything else is a Cancel.
        const DWORD error = extended_error != nullptr ? extended_error() : 0;
        if (error != FNERR_INVALIDFILENAME || initial.empty()) return std::nullopt;
        initial.clear();
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> ask_open_path_dialog(HWND owner, const OpenFileRequest& request) {
    static const auto get_open_file_name = system_function<GetOpenFileNameFn>(L"comdlg32", "GetOpenFileNameW");
    if (get_open_file_name == nullptr) return std::nullopt;
    const std::wstring filter = to_wide(layout::file_dialog_filter(request.file_types));
    const std::wstring initial_dir = request.initial_dir.wstring();
    const ComScope com;
    std::wstring buffer(PATH_BUFFER_CHARS, L'\0');
    OPENFILENAMEW ofn = file_dialog_fields(owner, filter, buffer, initial_dir);
    ofn.Flags |= OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!get_open_file_name(&ofn)) return std::nullopt;
    return chosen_path(buffer);
}

}  // namespace relaydesk::win32
