#include "win32/preset_manager_dialog.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/window/preset_grid_layout.hpp"
#include "win32/dialog_support.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {

constexpr const wchar_t* MANAGER_CLASS = L"RelaydeskPresetManager";
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD DIALOG_EX_STYLE = WS_EX_DLGMODALFRAME;
// Row i's Edit button has the id FIRST_ROW_ID + 2i, its Delete button the next one.
constexpr int FIRST_ROW_ID = 1000;

enum class ActionKind { edit, remove };

struct Action {
    ActionKind kind = ActionKind::edit;
    std::size_t row = 0;
};

struct ManagerState {
    HFONT font = nullptr;
    double scale = 1.0;
    std::wstring default_tag;
    std::wstring edit;
    std::wstring remove;
    std::wstring close;
    std::vector<PresetRow> presets;
    std::vector<HWND> row_controls;  // destroyed and made anew on every rebuild
    std::vector<HWND> edit_buttons;  // per row; null for a built-in
    std::vector<HWND> remove_buttons;
    HWND close_button = nullptr;
    std::optional<Action> pending;  // run by the dialog's loop, outside the click's handling
    bool done = false;
};

std::optional<Action> action_for(int id, const ManagerState& s) {
    if (id < FIRST_ROW_ID) return std::nullopt;
    const auto offset = static_cast<std::size_t>(id - FIRST_ROW_ID);
    const std::size_t row = offset / 2;
    if (row >= s.presets.size() || s.presets[row].builtin) return std::nullopt;
    return Action{offset % 2 == 0 ? ActionKind::edit : ActionKind::remove, row};
}

LRESULT CALLBACK manager_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        auto* s = dialog_state<ManagerState>(hwnd, msg, lp);
        if (s == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
        switch (msg) {
            case WM_COMMAND: {
                const int id = LOWORD(wp);
                if (id == IDCANCEL) {
                    s->done = true;
                    return 0;
                }
                if (HIWORD(wp) == BN_CLICKED && !s->pending) {
                    s->pending = action_for(id, *s);
                    return 0;
                }
                break;
            }
            case WM_CLOSE:
                s->done = true;
                return 0;
            case WM_DESTROY:
                s->done = true;  // also when the owner goes first
                SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
                break;
            default:
                break;
        }
    } catch (...) {
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void rebuild(HWND dialog, ManagerState& s, std::vector<PresetRow> presets) {
    for (const HWND h : s.row_controls) DestroyWindow(h);
    s.row_controls.clear();
    s.presets = std::move(presets);
    s.edit_buttons.assign(s.presets.size(), nullptr);
    s.remove_buttons.assign(s.presets.size(), nullptr);

    const FontMetrics metrics = font_metrics(s.font);
    layout::PresetGridInput in;
    in.scale = s.scale;
    in.line_height = metrics.line_height;
    in.average_char_width = metrics.average_char_width;
    std::vector<std::wstring> texts;
    texts.reserve(s.presets.size());
    for (const PresetRow& row : s.presets) {
        texts.push_back(to_wide(row.text));
        in.entries.push_back({text_width(s.font, texts.back()), row.builtin});
    }
    in.tag_width = text_width(s.font, s.default_tag);
    in.edit_text_width = text_width(s.font, s.edit);
    in.remove_text_width = text_width(s.font, s.remove);
    in.close_text_width = text_width(s.font, s.close);
    const layout::PresetGridLayout l = layout::compute_preset_grid_layout(in);

    constexpr DWORD LABEL_STYLE = SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE;
    for (std::size_t i = 0; i < s.presets.size(); ++i) {
        const layout::PresetGridRow& r = l.rows[i];
        s.row_controls.push_back(make_control(dialog, L"STATIC", texts[i], LABEL_STYLE, 0, -1, s.font, r.text));
        if (s.presets[i].builtin) {
            s.row_controls.push_back(make_control(dialog, L"STATIC", s.default_tag, LABEL_STYLE, 0, -1, s.font, r.tag));
            continue;
        }
        const int id = FIRST_ROW_ID + static_cast<int>(2 * i);
        s.edit_buttons[i] = make_control(dialog, L"BUTTON", s.edit, BS_PUSHBUTTON | WS_TABSTOP, 0, id, s.font, r.edit);
        s.remove_buttons[i] =
            make_control(dialog, L"BUTTON", s.remove, BS_PUSHBUTTON | WS_TABSTOP, 0, id + 1, s.font, r.remove);
        s.row_controls.push_back(s.edit_buttons[i]);
        s.row_controls.push_back(s.remove_buttons[i]);
    }
    move_control(s.close_button, l.close);
    // Tab order follows the z-order: the rows' buttons first, Close last.
    SetWindowPos(s.close_button, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const SIZE outer = outer_size(l.client, DIALOG_STYLE, DIALOG_EX_STYLE);
    SetWindowPos(dialog, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(dialog, nullptr, TRUE);
}

// After a rebuild the focus goes to the same button of the same row, else to the nearest row
// that still has one, else to Close.
void restore_focus(const ManagerState& s, const Action& last) {
    const auto& buttons = last.kind == ActionKind::edit ? s.edit_buttons : s.remove_buttons;
    const std::size_t n = buttons.size();
    for (std::size_t d = 0; d < n + 1; ++d) {
        if (last.row + d < n && buttons[last.row + d] != nullptr) {
            SetFocus(buttons[last.row + d]);
            return;
        }
        if (d <= last.row && last.row - d < n && buttons[last.row - d] != nullptr) {
            SetFocus(buttons[last.row - d]);
            return;
        }
    }
    SetFocus(s.close_button);
}

// Windows of this thread that take input while the manager is open (the main window, an open
// broadcast dialog); disabled for the manager's lifetime.
std::vector<HWND> windows_to_block(HWND owner) {
    struct Search {
        HWND owner;
        std::vector<HWND> found;
    } search{owner, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto& sr = *reinterpret_cast<Search*>(lp);
            if (IsWindowEnabled(hwnd) && (hwnd == sr.owner || IsWindowVisible(hwnd))) sr.found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void set_enabled(const std::vector<HWND>& windows, bool enabled) {
    for (const HWND h : windows)
        if (IsWindow(h)) EnableWindow(h, enabled ? TRUE : FALSE);
}

bool is_key_for(HWND dialog, const MSG& msg) {
    return msg.message == WM_KEYDOWN && (msg.hwnd == dialog || IsChild(dialog, msg.hwnd));
}

}  // namespace

void manage_paste_shortcuts_dialog(HWND owner, HFONT font, double scale, const ManagePresetsTexts& texts,
                                   const std::function<std::vector<PresetRow>()>& rows,
                                   const std::function<void(const std::string&)>& on_edit,
                                   const std::function<void(const std::string&)>& on_delete) {
    if (owner == nullptr) return;
    register_dialog_class(MANAGER_CLASS, manager_proc);
    ManagerState s;
    s.font = font;
    s.scale = scale;
    s.default_tag = to_wide(texts.default_tag);
    s.edit = to_wide(texts.edit);
    s.remove = to_wide(texts.remove);
    s.close = to_wide(texts.close);

    HWND dialog = CreateWindowExW(DIALOG_EX_STYLE, MANAGER_CLASS, to_wide(texts.title).c_str(), DIALOG_STYLE, 0, 0,
                                  0, 0, owner, nullptr, GetModuleHandleW(nullptr), &s);
    if (dialog == nullptr) return;
    s.close_button = make_control(dialog, L"BUTTON", s.close, BS_PUSHBUTTON | WS_TABSTOP, 0, IDCANCEL, font, {});
    std::vector<PresetRow> initial;
    try {
        if (rows) initial = rows();
    } catch (...) {
        // Shown empty rather than not at all.
    }
    rebuild(dialog, s, std::move(initial));
    RECT placed{};
    GetWindowRect(dialog, &placed);
    const POINT at = position_near_root(owner, {placed.right - placed.left, placed.bottom - placed.top}, scale);
    SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    const std::vector<HWND> blocked = windows_to_block(owner);
    set_enabled(blocked, false);
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    SetFocus(s.close_button);  // Enter or Space at once only closes

    MSG msg;
    while (!s.done && IsWindow(dialog)) {
        const BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the main loop
            break;
        }
        if (r == -1) break;
        if (is_key_for(dialog, msg) && msg.wParam == VK_ESCAPE) {
            s.done = true;
            continue;
        }
        if (is_key_for(dialog, msg) && msg.wParam == VK_RETURN) {
            // Enter presses the focused button; every control here that takes focus is one.
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(dialog, focus))
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                             reinterpret_cast<LPARAM>(focus));
        } else if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!s.pending || s.done) continue;

        const Action action = *std::exchange(s.pending, std::nullopt);
        const std::string text = s.presets[action.row].text;
        // Inert below whatever the callback opens; a nested modal dialog re-enables the main
        // window when it closes, so the blocking is restored afterwards.
        EnableWindow(dialog, FALSE);
        try {
            const auto& callback = action.kind == ActionKind::edit ? on_edit : on_delete;
            if (callback) callback(text);
        } catch (...) {
            // The rows are shown as they now are.
        }
        if (!IsWindow(dialog)) break;
        set_enabled(blocked, false);
        EnableWindow(dialog, TRUE);
        std::vector<PresetRow> next;
        try {
            next = rows ? rows() : std::vector<PresetRow>{};
        } catch (...) {
            next = s.presets;  // the last rows known
        }
        rebuild(dialog, s, std::move(next));
        SetActiveWindow(dialog);
        restore_focus(s, action);
    }
    // The owner is enabled before the dialog goes, so the activation returns to it.
    set_enabled(blocked, true);
    if (IsWindow(dialog)) {
        SetWindowLongPtrW(dialog, GWLP_USERDATA, 0);
        DestroyWindow(dialog);
    }
    if (IsWindow(owner)) SetActiveWindow(owner);
}

}  // namespace relaydesk::win32
