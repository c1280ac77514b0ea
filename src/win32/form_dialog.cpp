/*
 * Builds one of the small modeless forms from a FormSpec and collects its input. show measures the
 * prompt, labels, check box and button texts with the host's font, hands those widths to
 * compute_form_layout, creates every control at the rectangle it returns, then sizes the frame
 * from the client area and places it near the owner's root window. The run button is IDOK, so
 * on_ok calls run, which gathers each entry's UTF-8 text in creation order plus the check state
 * for on_run_. on_key keeps undo and redo keys inside the entries, and on_destroyed clears every
 * stored handle and the handler.
 */
#include "win32/form_dialog.hpp"

#include <algorithm>
#include <utility>

#include "core/window/edit_dialog_layout.hpp"
#include "win32/dialog_support.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
constexpr DWORD FORM_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD FORM_EX_STYLE = WS_EX_DLGMODALFRAME;

// Reads an edit control's text as UTF-8: a buffer one longer than the reported length holds the
// terminator, then it is cut to the count GetWindowTextW returns (clamped at 0). For "abc": length
// 3, buffer 4, 3 copied, result "abc".
std::string entry_text(HWND entry) {
    const int length = GetWindowTextLengthW(entry);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(0, GetWindowTextW(entry, text.data(), length + 1))));
    return to_utf8(text);
}

// The high bit of GetKeyState is set while the key is held down.
bool key_down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }
}  // namespace

void FormDialog::show(const DialogHost& host, FormSpec desc) {
    // An open form is closed before a new one is built in its place.
    if (is_open()) close();
    if (host.owner == nullptr) return;
    // Without an owner, or when creation fails, nothing is built and the previous handler stays as
    // it was.
    if (!create_dialog(host, {.class_name = desc.window_class,
                              .style = FORM_STYLE,
                              .ex_style = FORM_EX_STYLE,
                              .title = to_wide(desc.title),
                              .owner = host.owner}))
        return;
    const HWND dialog = hwnd();
    const HFONT font = host.font;
    // The handler is stored only once the window exists.
    on_run_ = std::move(desc.on_run);

    const FontMetrics metrics = font_metrics(font);
    layout::FormLayoutInput in;
    in.scale = host.scale();
    in.line_height = metrics.line_height;
    in.average_char_width = metrics.average_char_width;
    in.entry_chars = desc.entry_chars;
    // An entry is one text line tall plus 8 pixels, scaled for the DPI.
    in.entry_height = metrics.line_height + host.px(8);
    const std::wstring prompt = to_wide(desc.prompt);
    // A non-empty prompt measures at least 1, so a width of 0 only ever means there is no prompt;
    // the check box width below follows the same rule.
    in.prompt_width = prompt.empty() ? 0 : std::max(1, text_width(font, prompt));
    std::vector<std::wstring> labels;
    for (const std::string& label : desc.labels) {
        labels.push_back(to_wide(label));
        in.label_widths.push_back(text_width(font, labels.back()));
    }
    const std::wstring check = desc.check ? to_wide(*desc.check) : std::wstring();
    in.check_width = desc.check ? std::max(1, text_width(font, check)) : 0;
    in.message_line = desc.message_line;
    const std::wstring run_text = to_wide(desc.run);
    const std::wstring close_text = to_wide(desc.close);
    in.left_button_text_width = text_width(font, run_text);
    in.right_button_text_width = text_width(font, close_text);
    const layout::FormLayout l = layout::compute_form_layout(in);

    // Creation order is the Tab order: entries, check box, run, close.
    if (!prompt.empty())
        create_control(dialog, {.text = prompt, .id = IDC_FORM_PROMPT, .style = SS_LEFT | SS_NOPREFIX, .at = l.prompt,
                                .font = font});
    entries_.clear();
    // Index n links labels, layout rectangles and ids: the third entry is at l.entries[2] with id
    // 3102.
    for (std::size_t n = 0; n < labels.size(); ++n) {
        // An empty label creates no static, and its entry takes the whole line.
        if (!labels[n].empty())
            create_control(dialog, {.text = labels[n], .style = SS_LEFT | SS_NOPREFIX, .at = l.labels[n], .font = font});
        entries_.push_back(create_control(dialog, {.id = IDC_FORM_FIRST_ENTRY + static_cast<int>(n),
                                                   .style = WS_TABSTOP,
                                                   .at = l.entries[n],
                                                   .font = font,
                                                   .ime_aware = true}));
    }
    if (desc.check)
        check_ = create_control(dialog, {.cls = L"BUTTON", .text = check, .id = IDC_FORM_CHECK,
                                         .style = BS_AUTOCHECKBOX | WS_TABSTOP, .at = l.check, .font = font});
    if (desc.message_line)
        message_ = create_control(dialog, {.id = IDC_FORM_MESSAGE, .style = SS_LEFT | SS_NOPREFIX, .at = l.message,
                                           .font = font});
    create_control(dialog, {.cls = L"BUTTON", .text = run_text, .id = IDOK, .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
                            .at = l.left_button, .font = font});
    create_control(dialog, {.cls = L"BUTTON", .text = close_text, .id = IDCANCEL, .style = BS_PUSHBUTTON | WS_TABSTOP,
                            .at = l.right_button, .font = font});

    // The frame size is derived from the client rectangle with the same styles and the host's DPI;
    // the move is made without activating or reordering the window.
    const SIZE outer = outer_size(l.client, FORM_STYLE, FORM_EX_STYLE, host.dpi);
    const POINT at = position_near_root(host.owner, outer, host.dpi);
    SetWindowPos(dialog, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    show_modeless(entries_.empty() ? nullptr : entries_.front());
}

void FormDialog::raise(bool select_all) {
    if (!is_open()) return;
    // A minimized form is restored before it comes to the front.
    if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
    const HWND first = entries_.empty() ? nullptr : entries_.front();
    show_modeless(first);
    // EM_SETSEL from 0 to -1 selects all of the first entry's text.
    if (select_all && first != nullptr) SendMessageW(first, EM_SETSEL, 0, -1);
}

void FormDialog::set_message(const std::string& text) {
    // Does nothing for a form built without a message line.
    if (message_ != nullptr) SetWindowTextW(message_, to_wide(text).c_str());
}

bool FormDialog::owns_entry(HWND window) const {
    return window != nullptr && std::find(entries_.begin(), entries_.end(), window) != entries_.end();
}

// Returning true tells the caller the key has already been translated and dispatched to the entry,
// so it must not be handled again.
bool FormDialog::on_key(const MSG& msg) {
    // An entry undoes its own typing: Ctrl+Z here is not the tab's undo.
    const bool edit_key = (msg.message == WM_KEYDOWN || msg.message == WM_CHAR) && key_down(VK_CONTROL) &&
                          !key_down(VK_MENU) &&
                          (msg.message == WM_CHAR ? (msg.wParam == 0x1A || msg.wParam == 0x19)
                                                  : (msg.wParam == 'Z' || msg.wParam == 'Y'));
    // Keys on the buttons or the check box are left for the caller to handle.
    if (!edit_key || !owns_entry(msg.hwnd)) return false;
    MSG copy = msg;
    TranslateMessage(&copy);
    DispatchMessageW(&copy);
    return true;
}

void FormDialog::run() {
    if (!is_open() || !on_run_) return;
    std::vector<std::string> values;
    values.reserve(entries_.size());
    for (HWND entry : entries_) values.push_back(entry_text(entry));
    // Counts as unchecked when the form has no check box.
    const bool checked = check_ != nullptr && SendMessageW(check_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // A copy: the command may close this dialog, which drops the stored handler.
    const auto on_run = on_run_;
    on_run(values, checked);
}

void FormDialog::on_destroyed() {
    // The base class runs first; afterwards every handle is cleared, so set_message and run on a
    // destroyed form do nothing.
    DialogWindow::on_destroyed();
    check_ = nullptr;
    message_ = nullptr;
    entries_.clear();
    on_run_ = {};
}

}  // namespace relaydesk::win32
