#include "win32/dialog_window.hpp"

#include <array>
#include <utility>

#include "core/window/window_placement.hpp"
#include "win32/dialog_support.hpp"
#include "win32/dpi.hpp"
#include "win32/ime.hpp"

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
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || is_recoloured_push_button(control);
}
bool is_edit(HWND control) {
    std::array<wchar_t, 16> cls{};
    return GetClassNameW(control, cls.data(), static_cast<int>(cls.size())) != 0 && lstrcmpiW(cls.data(), L"Edit") == 0;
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
    rescaled_fonts_.clear();  // their controls went with the last window
    access_keys_given_ = false;
    owner_ = host.owner;
    dpi_ = host.dpi == 0 ? 96 : host.dpi;
    theme_ = host.theme;
    if (!create_window(desc)) return false;
    SetPropW(hwnd(), DIALOG_PROPERTY, this);
    return true;
}

const window::Palette& DialogWindow::palette() const noexcept {
    static const window::Palette light = window::light_palette();
    return theme_ != nullptr ? theme_->palette() : light;
}

void DialogWindow::show(HWND focus) {
    // Its controls exist by now: they take the palette's colours before anything is drawn.
    if (theme_ != nullptr) theme_->apply_to_window(hwnd());
    if (!access_keys_given_) give_access_keys(hwnd());
    access_keys_given_ = true;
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
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORDLG:
            if (const auto own = on_control_colour(msg, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp))) return *own;
            if (theme_ != nullptr)
                if (const auto brush = theme_->control_colour(msg, wp, lp)) return *brush;
            break;
        case WM_ERASEBKGND:
            if (theme_ != nullptr && theme_->erase_background(hwnd(), reinterpret_cast<HDC>(wp))) return 1;
            break;
        case WM_DRAWITEM:
            if (theme_ != nullptr && theme_->draw_button(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp))) return TRUE;
            break;
        case WM_DPICHANGED:
            apply_dpi_change(LOWORD(wp), *reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_NCDESTROY:
            RemovePropW(hwnd(), DIALOG_PROPERTY);
            break;
        default:
            break;
    }
    return on_dialog_message(msg, wp, lp);
}

HFONT DialogWindow::current_font(HFONT original) const noexcept {
    // A font replaced twice (there and back) is found through the chain.
    for (const auto& [replaced, now] : rescaled_fonts_)
        if (replaced == original) return current_font(now.get());
    return original;
}

void DialogWindow::apply_dpi_change(UINT new_dpi, const RECT& suggested) {
    const UINT old_dpi = dpi_;
    if (new_dpi == 0 || new_dpi == old_dpi) {
        SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    dpi_ = new_dpi;
    // Every direct child keeps its place in the layout, scaled by its corners, and gets its font
    // at the new size (one new font per old one, shared like the old one was).
    std::vector<HWND> children;
    for (HWND child = GetWindow(hwnd(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (const HWND child : children) {
        RECT r{};
        if (GetWindowRect(child, &r) && MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2) != 0) {
            const layout::Rect at = layout::scaled_for_dpi({r.left, r.top, r.right - r.left, r.bottom - r.top},
                                                           static_cast<int>(old_dpi), static_cast<int>(new_dpi));
            MoveWindow(child, at.x, at.y, at.width, at.height, FALSE);
        }
        const auto old_font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        if (old_font == nullptr) continue;
        HFONT new_font = nullptr;
        for (const auto& [replaced, now] : rescaled_fonts_)
            if (replaced == old_font) new_font = now.get();
        if (new_font == nullptr) {
            UniqueFont made = rescaled_font(old_font, old_dpi, new_dpi);
            if (!made) continue;
            new_font = made.get();
            rescaled_fonts_.emplace_back(old_font, std::move(made));
        }
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(new_font), FALSE);
        if (is_edit(child)) apply_ime_composition_font(child, new_font);
    }
    on_dpi_changed(old_dpi);
    SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd(), nullptr, TRUE);
}

bool translate_dialog_message(MSG& msg, const std::function<bool(const MSG&)>& shortcuts) {
    DialogWindow* dialog = DialogWindow::of(msg.hwnd);
    return dialog != nullptr && dialog->translate_message(msg, shortcuts);
}

}  // namespace relaydesk::win32
