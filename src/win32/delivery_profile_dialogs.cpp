/*
 * Builds the two modal delivery-profile windows from child controls: a manager that lists profiles
 * beside action buttons, and a form that edits one profile. Both measure the font and label
 * widths, get rectangles from the pure layout functions, create controls in Tab order at those
 * rectangles, then size and place the window near the owner and run a modal loop. The manager
 * turns clicks, Enter, double clicks and Alt+arrows into queued actions that carry the selected
 * line, hands each to the handlers and refills the list. The editor reads its controls back into a
 * ProfileForm and closes on OK only when the check finds no problem.
 */
#include "win32/delivery_profile_dialogs.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>
#include <utility>

#include "core/window/edit_dialog_layout.hpp"
#include "core/window/snippet_manager_layout.hpp"
#include "win32/dialog_support.hpp"
#include "win32/manager_dialog.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {

// A popup with a caption and system menu but no sizing border, so the computed layout is never
// stretched by the user.
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD DIALOG_EX_STYLE = WS_EX_DLGMODALFRAME;

// Reads a control's text as UTF-8; an empty control or a failed read gives an empty string.
std::string window_text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // One extra character is allocated for the terminator GetWindowTextW writes.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // The buffer is cut to the count actually copied; a negative or zero result becomes an empty
    // string.
    text.resize(static_cast<std::size_t>(std::max(0, GetWindowTextW(window, text.data(), length + 1))));
    return to_utf8(text);
}

// The line an action acted on, kept for the selection after it.
struct ManagerAction {
    // The queued request: which action, and the list line that was selected when it was asked for.
    ProfileAction action = ProfileAction::edit;
    // Empty when no line was selected at request time.
    std::optional<std::size_t> line;
};

// Modal list of profiles; run_action records where the selection should land and after_action
// refills the list from the handlers and selects that line.
class ProfileManager final : public ManagerDialog<ManagerAction> {
public:
    ProfileManager(const DialogHost& host, const ProfileManagerHandlers& handlers)
        : ManagerDialog(DialogKind::delivery_profile_manager), host_(host), handlers_(handlers) {}

    void run(const ProfileManagerTexts& texts) {
        if (!create_dialog(host_, {.class_name = PROFILE_MANAGER_CLASS,
                                   .style = DIALOG_STYLE,
                                   .ex_style = DIALOG_EX_STYLE,
                                   .title = to_wide(texts.title),
                                   .owner = host_.owner}))
            return;
        const HWND dialog = hwnd();
        const HFONT font = host_.font;
        // Creation order is the Tab order: the list, then the buttons top to bottom.
        list_ = create_control(dialog, {.cls = L"LISTBOX",
                                        .id = IDC_PROFILE_LIST,
                                        .style = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                                        .ex_style = WS_EX_CLIENTEDGE,
                                        .font = font});
        // In ProfileAction's order, then Close.
        const std::array<std::wstring, 8> labels{to_wide(texts.add),     to_wide(texts.add_for_target),
                                                 to_wide(texts.edit),    to_wide(texts.copy),
                                                 to_wide(texts.move_up), to_wide(texts.move_down),
                                                 to_wide(texts.remove),  to_wide(texts.close)};
        const FontMetrics metrics = font_metrics(font);
        layout::SnippetManagerLayoutInput in;
        in.scale = host_.scale();
        in.line_height = metrics.line_height;
        in.average_char_width = metrics.average_char_width;
        // The list's real item height is preferred; if the list failed to be created or reports
        // LB_ERR, the font's line height stands in.
        const LRESULT item_height = list_ != nullptr ? SendMessageW(list_, LB_GETITEMHEIGHT, 0, 0) : LB_ERR;
        in.item_height = item_height > 0 ? static_cast<int>(item_height) : metrics.line_height;
        // The list's frame width covers a vertical scroll bar plus a sunken edge on each side; its
        // frame height covers only the two edges.
        in.list_frame_width = system_metric(SM_CXVSCROLL, host_.dpi) + 2 * system_metric(SM_CXEDGE, host_.dpi);
        in.list_frame_height = 2 * system_metric(SM_CYEDGE, host_.dpi);
        std::array<int, 8> widths{};
        for (std::size_t i = 0; i < labels.size(); ++i) widths[i] = text_width(font, labels[i]);
        layout::ListButtonsLayout l = layout::compute_list_buttons_layout(in, widths);
        // The lines name a program and a class besides the profile: a wider list.
        const int extra = l.list.width / 2;
        // For a computed list 200 wide, extra is 100: the list becomes 300, every button moves 100
        // right and the client area grows by 100.
        l.list.width += extra;
        for (layout::Rect& r : l.buttons) r.x += extra;
        l.client.width += extra;
        move_control(list_, l.list);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // Every label but the last gets an id counting up from IDC_PROFILE_FIRST_BUTTON (Edit,
            // the third, is 3203); Close gets IDCANCEL so it runs the dialog's cancel path.
            const int id = i + 1 == labels.size() ? IDCANCEL : IDC_PROFILE_FIRST_BUTTON + static_cast<int>(i);
            create_control(dialog, {.cls = L"BUTTON",
                                    .text = labels[i],
                                    .id = id,
                                    .style = BS_PUSHBUTTON | WS_TABSTOP,
                                    .at = l.buttons[i],
                                    .font = font});
        }
        std::exception_ptr failure;
        try {
            fill(handlers_.lines ? handlers_.lines() : std::vector<std::string>{}, 0);
        } catch (...) {
            failure = std::current_exception();  // shown empty rather than not at all
        }
        const SIZE outer = outer_size(l.client, DIALOG_STYLE, DIALOG_EX_STYLE, host_.dpi);
        const POINT at = position_near_root(host_.owner, outer, host_.dpi);
        SetWindowPos(dialog, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        // The failure is reported only after the dialog is sized and placed.
        if (failure) report(failure);
        // Focus starts on the list.
        run_modal(host_, list_);
    }

private:
    // Replaces every line of the list and then selects `selected`, clamped to the last line: 5
    // with three lines selects index 2. An empty list or an empty `selected` leaves nothing
    // selected.
    void fill(const std::vector<std::string>& lines, std::optional<std::size_t> selected) {
        // Redraw stays off while the lines are added so the list paints once, after the
        // InvalidateRect.
        SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
        SendMessageW(list_, LB_RESETCONTENT, 0, 0);
        for (const std::string& line : lines)
            SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(line).c_str()));
        SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list_, nullptr, TRUE);
        if (selected && !lines.empty())
            SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(std::min(*selected, lines.size() - 1)), 0);
    }

    // The list's current selection, or empty when nothing is selected.
    std::optional<std::size_t> selected() const {
        const LRESULT index = SendMessageW(list_, LB_GETCURSEL, 0, 0);
        if (index == LB_ERR || index < 0) return std::nullopt;
        return static_cast<std::size_t>(index);
    }

    // Enter in the list, and a double click, edit the selected profile.
    void on_ok() override { queue(ProfileAction::edit); }

    // Alt+Up and Alt+Down in the list move the selected profile, as the buttons do.
    bool on_key(const MSG& msg) override {
        // Only Alt+Up and Alt+Down aimed at the list are taken; every other key goes on to the
        // default handling.
        if (msg.hwnd != list_ || msg.message != WM_SYSKEYDOWN || (msg.wParam != VK_UP && msg.wParam != VK_DOWN))
            return false;
        queue(msg.wParam == VK_UP ? ProfileAction::move_up : ProfileAction::move_down);
        return true;
    }

    // List notifications are consumed here, but only a double click acts.
    bool on_command(int id, int code, HWND) override {
        if (id == IDC_PROFILE_LIST) {
            if (code == LBN_DBLCLK) queue(ProfileAction::edit);
            return true;
        }
        const int button = id - IDC_PROFILE_FIRST_BUTTON;
        // The offset from the first button is cast straight to ProfileAction, so the buttons must
        // be created in that enum's order starting at zero; offsets past remove, and any
        // notification other than a click, are left to the base class.
        if (code != BN_CLICKED || button < 0 || button > static_cast<int>(ProfileAction::remove)) return false;
        queue(static_cast<ProfileAction>(button));
        return true;
    }

    // The selection is captured now, when the action is asked for, not when it runs.
    void queue(ProfileAction action) { ManagerDialog::queue({action, selected()}); }

    void run_action(const ManagerAction& a) override {
        // A moved or edited profile stays selected where it is now; otherwise the selection stays
        // (a new profile is the last of the user's).
        select_after_ = a.line;
        if (handlers_.on_action) {
            // A line index returned by the handler overrides the remembered one.
            if (const std::optional<std::size_t> now = handlers_.on_action(a.action, a.line)) select_after_ = now;
        }
    }

    // Focus goes back to the list, and its lines are read again because the action may have added,
    // removed or reordered profiles.
    void after_action(const ManagerAction&) override {
        SetFocus(list_);
        fill(handlers_.lines ? handlers_.lines() : std::vector<std::string>{}, select_after_);
    }

    // The list handle is dropped with the window so no later message reaches a destroyed control.
    void on_destroyed() override {
        DialogWindow::on_destroyed();
        list_ = nullptr;
    }

    DialogHost host_;
    // A reference to the caller's handlers, which must outlive the dialog;
    // manage_delivery_profiles_dialog keeps them alive for the whole of run.
    const ProfileManagerHandlers& handlers_;
    HWND list_ = nullptr;
    // Set by run_action and read by the refill in after_action.
    std::optional<std::size_t> select_after_;
};

// Which of the form's fields are lists, and their choices.
struct FieldKind {
    bool list = false;
    // Points into the editor texts when `list` is true, and is null otherwise.
    const std::vector<std::string>* choices = nullptr;
};

// Modal form for one profile; ask builds the controls from `initial` and returns the accepted
// form, or nothing on Cancel.
class ProfileEditor final : public DialogWindow {
public:
    ProfileEditor(const ProfileEditorTexts& texts, const ProfileFormCheck& check)
        : DialogWindow(DialogKind::delivery_profile_editor), texts_(texts), check_(check) {}

    std::optional<ProfileForm> ask(const DialogHost& host, const ProfileForm& initial) {
        if (!create_dialog(host, {.class_name = PROFILE_EDITOR_CLASS,
                                  .style = DIALOG_STYLE,
                                  .ex_style = DIALOG_EX_STYLE,
                                  .title = to_wide(texts_.title),
                                  .owner = host.owner}))
            return std::nullopt;
        const HWND dialog = hwnd();
        const HFONT font = host.font;
        // Fields 3, 5, 7 and 10 (method, line break, key mode, after-send key) are drop-down
        // lists; the others are text entries.
        const std::array<FieldKind, PROFILE_FORM_FIELDS> kinds{{
            {}, {}, {}, {true, &texts_.methods}, {}, {true, &texts_.line_breaks}, {}, {true, &texts_.key_modes},
            {}, {}, {true, &texts_.after_send_keys},
        }};
        // Entries at list positions are empty, since those fields take a pick instead of text.
        const std::array<std::string, PROFILE_FORM_FIELDS> texts{
            initial.name, initial.executable, initial.window_class, {}, initial.paste_shortcut, {},
            initial.typing_pace_ms, {}, initial.clipboard_read_wait_ms, initial.activation_settle_ms, {}};
        // Only the list positions use these indices; the zeros at entry positions are never read.
        const std::array<std::size_t, PROFILE_FORM_FIELDS> picks{
            0, 0, 0, initial.method, 0, initial.line_break, 0, initial.key_mode, 0, 0, initial.after_send_key};

        const FontMetrics metrics = font_metrics(font);
        layout::FormLayoutInput in;
        in.scale = host.scale();
        in.line_height = metrics.line_height;
        in.average_char_width = metrics.average_char_width;
        in.entry_chars = 36;
        // An entry is one text line tall plus host.px(8) for its border and padding.
        in.entry_height = metrics.line_height + host.px(8);
        std::vector<std::wstring> labels;
        for (const std::string& label : texts_.labels) {
            labels.push_back(to_wide(label));
            // Each label is measured at least 1 wide, so the layout never gets a zero width.
            in.label_widths.push_back(std::max(1, text_width(font, labels.back())));
        }
        const std::wstring check = to_wide(texts_.ask_before_multiline);
        in.check_width = std::max(1, text_width(font, check));
        in.message_line = true;
        const std::wstring ok = to_wide(texts_.ok);
        const std::wstring cancel = to_wide(texts_.cancel);
        in.left_button_text_width = text_width(font, ok);
        in.right_button_text_width = text_width(font, cancel);
        const layout::FormLayout l = layout::compute_form_layout(in);

        // Creation order is the Tab order: each label before its field (so a screen reader
        // names the field by it), the check box, OK, Cancel.
        for (std::size_t n = 0; n < PROFILE_FORM_FIELDS; ++n) {
            create_control(dialog, {.text = labels[n], .style = SS_LEFT | SS_NOPREFIX, .at = l.labels[n], .font = font});
            const int id = IDC_PROFILE_FIRST_FIELD + static_cast<int>(n);
            if (kinds[n].list) {
                layout::Rect drop = l.entries[n];
                // A combo box's height includes its drop-down part: with three choices and a
                // 16-pixel line, the entry grows by 64.
                drop.height += metrics.line_height * static_cast<int>(kinds[n].choices->size() + 1);
                fields_[n] = create_control(dialog, {.cls = L"COMBOBOX",
                                                     .id = id,
                                                     .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                                                     .at = drop,
                                                     .font = font});
                for (const std::string& choice : *kinds[n].choices)
                    SendMessageW(fields_[n], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(choice).c_str()));
                // An initial index past the last choice leaves nothing selected, which pick later
                // reads as 0.
                SendMessageW(fields_[n], CB_SETCURSEL, static_cast<WPARAM>(picks[n]), 0);
            } else {
                // With ime_aware set the entry is made by create_ime_aware_entry, so the default
                // STATIC class is never used here.
                fields_[n] = create_control(dialog, {.text = to_wide(texts[n]), .id = id, .style = WS_TABSTOP | ES_AUTOHSCROLL,
                                                     .at = l.entries[n], .font = font, .ime_aware = true});
            }
        }
        check_box_ = create_control(dialog, {.cls = L"BUTTON", .text = check, .id = IDC_PROFILE_ASK_MULTILINE,
                                             .style = BS_AUTOCHECKBOX | WS_TABSTOP, .at = l.check, .font = font});
        SendMessageW(check_box_, BM_SETCHECK, initial.ask_before_multiline ? BST_CHECKED : BST_UNCHECKED, 0);
        message_ = create_control(dialog, {.id = IDC_PROFILE_MESSAGE, .style = SS_LEFT | SS_NOPREFIX, .at = l.message,
                                           .font = font});
        create_control(dialog, {.cls = L"BUTTON", .text = ok, .id = IDOK, .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
                                .at = l.left_button, .font = font});
        create_control(dialog, {.cls = L"BUTTON", .text = cancel, .id = IDCANCEL, .style = BS_PUSHBUTTON | WS_TABSTOP,
                                .at = l.right_button, .font = font});

        const SIZE outer = outer_size(l.client, DIALOG_STYLE, DIALOG_EX_STYLE, host.dpi);
        const POINT at = position_near_root(host.owner, outer, host.dpi);
        SetWindowPos(dialog, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        // Focus starts on the first field, the profile's name.
        run_modal(host, fields_[0]);
        // Empty unless on_ok accepted a form before the dialog closed.
        return std::move(result_);
    }

private:
    // The selected choice of list field `n`, or 0 when nothing is selected.
    std::size_t pick(std::size_t n) const {
        const LRESULT index = SendMessageW(fields_[n], CB_GETCURSEL, 0, 0);
        return index == CB_ERR || index < 0 ? 0 : static_cast<std::size_t>(index);
    }

    // The field indices here match the order of kinds, texts and picks in ask.
    ProfileForm form() const {
        ProfileForm f;
        f.name = window_text(fields_[0]);
        f.executable = window_text(fields_[1]);
        f.window_class = window_text(fields_[2]);
        f.method = pick(3);
        f.paste_shortcut = window_text(fields_[4]);
        f.line_break = pick(5);
        f.typing_pace_ms = window_text(fields_[6]);
        f.key_mode = pick(7);
        f.clipboard_read_wait_ms = window_text(fields_[8]);
        f.activation_settle_ms = window_text(fields_[9]);
        f.after_send_key = pick(10);
        f.ask_before_multiline = SendMessageW(check_box_, BM_GETCHECK, 0, 0) == BST_CHECKED;
        return f;
    }

    // OK and Enter: closes only with a form the application accepts; otherwise says why.
    void on_ok() override {
        ProfileForm f = form();
        // With no check set, any form is accepted.
        if (check_) {
            if (const std::optional<std::string> problem = check_(f)) {
                SetWindowTextW(message_, to_wide(*problem).c_str());
                // The dialog stays open with the problem shown on the message line.
                MessageBeep(MB_ICONWARNING);
                return;
            }
        }
        result_ = std::move(f);
        close();
    }

    void on_destroyed() override {
        DialogWindow::on_destroyed();
        // Handles are cleared once the window is gone so no stale control is read.
        fields_.fill(nullptr);
        check_box_ = nullptr;
        message_ = nullptr;
    }

    // References to the caller's objects, which must outlive the editor;
    // edit_delivery_profile_dialog keeps them alive for the whole of ask.
    const ProfileEditorTexts& texts_;
    const ProfileFormCheck& check_;
    std::array<HWND, PROFILE_FORM_FIELDS> fields_{};
    HWND check_box_ = nullptr;
    HWND message_ = nullptr;
    std::optional<ProfileForm> result_;
};

}  // namespace

void manage_delivery_profiles_dialog(const DialogHost& host, const ProfileManagerTexts& texts,
                                     const ProfileManagerHandlers& handlers) {
    // Without an owner no dialog is shown and no handler is called.
    if (host.owner == nullptr) return;
    ProfileManager manager(host, handlers);
    manager.run(texts);
}

std::optional<ProfileForm> edit_delivery_profile_dialog(DialogHost host, const ProfileEditorTexts& texts,
                                                        const ProfileForm& initial, const ProfileFormCheck& check) {
    if (host.owner == nullptr) return std::nullopt;
    // Over the manager when it asked: the editor is its child, placed near it.
    const HWND active = GetActiveWindow();
    // Sixty-four characters hold the manager's class name; a longer class is cut off and so does
    // not match.
    wchar_t cls[64] = {};
    // The editor is owned by the active window only when that window is the profile manager;
    // otherwise the host's owner is kept.
    if (active != nullptr && GetClassNameW(active, cls, static_cast<int>(std::size(cls))) > 0 &&
        std::wstring_view(cls) == PROFILE_MANAGER_CLASS)
        host.owner = active;
    ProfileEditor editor(texts, check);
    return editor.ask(host, initial);
}

}  // namespace relaydesk::win32
