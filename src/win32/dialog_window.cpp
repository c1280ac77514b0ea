#include "win32/dialog_window.hpp"

#include <array>
#include <utility>

namespace relaydesk::win32 {

namespace {
// Marks a top-level window as one of our dialogs, so keys can find their dialog.
constexpr const wchar_t* DIALOG_PROPERTY = L"RelaydeskDialog";

bool is_key_down(const MSG& msg) { return msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN; }

bool is_keyboard_message(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

bool is_push_button(HWND control) {
    std::array<wchar_t, 16> cls{};
    if (GetClassNameW(control, cls.data(), static_cast<int>(cls.size())) == 0) return false;
    if (lstrcmpiW(cls.data(), L"Button") != 0) return false;
    const auto type = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}
}  // namespace

DialogWindow::~DialogWindow() {
    // The owner and focus come back even when the object goes with the dialog still open.
    if (is_open()) close();
}

DialogWindow* DialogWindow::of(HWND window) noexcept {
    if (window == nullptr) return nullptr;
    const HWND root = GetAncestor(window, GA_ROOT);
    return root != nullptr ? static_cast<DialogWindow*>(GetPropW(root, DIALOG_PROPERTY)) : nullptr;
}

bool DialogWindow::create_dialog(const DialogHost& host, const WindowSpec& desc) {
    if (is_open()) close();
    owner_ = host.owner;
    if (!create_window(desc)) return false;
    SetPropW(hwnd(), DIALOG_PROPERTY, this);
    return true;
}

void DialogWindow::show(HWND focus) {
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    SetFocus(focus != nullptr ? focus : hwnd());
}

void DialogWindow::begin_modal(HWND focus) {
    if (!is_open()) return;
    modal_ = std::make_unique<ModalSession>(owner_);
    // The session disabled this dialog too when it was visible; it never is at this point.
    EnableWindow(hwnd(), TRUE);
    show(focus);
}

void DialogWindow::run_modal(const DialogHost& host, HWND focus) {
    begin_modal(focus);
    run_modal_loop([this] { return !is_open(); }, host.filter);
    if (is_open()) close();  // the program is quitting or its queue failed: as Cancel
}

void DialogWindow::show_modeless(HWND focus) {
    if (is_open()) show(focus);
}

void DialogWindow::close() {
    std::unique_ptr<ModalSession> modal = std::move(modal_);
    const HWND dialog = hwnd();
    // The owner is enabled and activated before the dialog goes, so the activation returns to
    // it and not to whatever lies below.
    if (modal) modal->end();
    else if (dialog != nullptr && owner_ != nullptr && GetActiveWindow() == dialog) SetActiveWindow(owner_);
    destroy_window();
    if (modal) modal->restore_focus();
    owner_ = nullptr;
}

void DialogWindow::on_destroyed() {
    // Destroyed with its owner: nothing is left to give back but the disabled windows.
    if (modal_) modal_->end();
    modal_.reset();
    owner_ = nullptr;
}

bool DialogWindow::translate_message(MSG& msg, const std::function<bool(const MSG&)>& shortcuts) {
    const HWND dialog = hwnd();
    if (dialog == nullptr || (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd))) return false;
    if (is_keyboard_message(msg.message) && on_key(msg)) return true;
    if (!is_open()) return true;  // the key closed the dialog
    if (is_key_down(msg) && wants_application_shortcuts() && shortcuts && shortcuts(msg)) return true;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(dialog, focus) && is_push_button(focus))
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                         reinterpret_cast<LPARAM>(focus));
        else
            on_ok();
        return true;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        on_cancel();
        return true;
    }
    return IsDialogMessageW(dialog, &msg) != FALSE;
}

LRESULT DialogWindow::on_message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND: {
            const int id = LOWORD(wp);
            if (id == IDOK && (lp == 0 || HIWORD(wp) == BN_CLICKED)) {
                on_ok();
                return 0;
            }
            if (id == IDCANCEL) {
                on_cancel();
                return 0;
            }
            if (on_command(id, HIWORD(wp), reinterpret_cast<HWND>(lp))) return 0;
            break;
        }
        case WM_CLOSE:  // the close box and Alt+F4
            on_cancel();
            return 0;
        case WM_NCDESTROY:
            RemovePropW(hwnd(), DIALOG_PROPERTY);
            break;
        default:
            break;
    }
    return on_dialog_message(msg, wp, lp);
}

bool translate_dialog_message(MSG& msg, const std::function<bool(const MSG&)>& shortcuts) {
    DialogWindow* dialog = DialogWindow::of(msg.hwnd);
    return dialog != nullptr && dialog->translate_message(msg, shortcuts);
}

}  // namespace relaydesk::win32
