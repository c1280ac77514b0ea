#include "win32/key_combo_dialog.hpp"

#include <imm.h>

#include <algorithm>
#include <array>

#include "core/send/key_capture.hpp"
#include "win32/handles.hpp"
#include "win32/dialog_support.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {

constexpr const wchar_t* DIALOG_CLASS = L"RelaydeskKeyComboDialog";
constexpr int DISPLAY_POINT_SIZE = 11;
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD DIALOG_EX_STYLE = WS_EX_DLGMODALFRAME;

// Pixel sizes of the dialog's parts, all DPI-scaled.
struct Layout {
    int margin = 16;
    int content_width = 0;
    int prompt_height = 0;
    int display_height = 0;
    int hint_height = 0;
    int button_width = 0;
    int button_height = 0;

    int prompt_y() const { return margin; }
    int display_y() const { return prompt_y() + prompt_height + gap_prompt; }
    int hint_y() const { return display_y() + display_height + gap_display; }
    int buttons_y() const { return hint_y() + hint_height + gap_hint; }
    int client_width() const { return content_width + 2 * margin; }
    int client_height() const { return buttons_y() + button_height + margin; }

    int gap_prompt = 6;
    int gap_display = 4;
    int gap_hint = 12;
    int gap_buttons = 6;
};

Layout measure(HFONT font, HFONT bold, UINT dpi, const std::wstring& prompt, const std::wstring& hint,
               const std::wstring& ok, const std::wstring& cancel) {
    const auto px = [dpi](int v) { return MulDiv(v, static_cast<int>(dpi), 96); };
    Layout l;
    l.margin = px(16);
    l.gap_prompt = px(6);
    l.gap_display = px(4);
    l.gap_hint = px(12);
    l.gap_buttons = px(6);
    const int line = text_size(font, L"Ag").cy;
    l.button_height = line + px(10);
    const int button_text = std::max(text_size(font, ok).cx, text_size(font, cancel).cx);
    l.button_width = std::max({px(80), line * 5, button_text + px(20)});
    // As wide as the prompt needs on one line, within bounds; a longer prompt wraps.
    const int prompt_natural = text_size(font, prompt).cx;
    const int hint_natural = text_size(font, hint).cx;
    l.content_width = std::clamp(std::max(prompt_natural, hint_natural), px(300), px(480));
    l.content_width = std::max(l.content_width, 2 * l.button_width + l.gap_buttons);
    l.prompt_height = text_size(font, prompt, l.content_width).cy;
    // Room for a hint that grows into two lines ("Invalid key combo: ..." in a long language).
    l.hint_height = std::max<int>(text_size(font, hint, l.content_width).cy, 2 * line);
    l.display_height = text_size(bold, L"Ctrl+Alt+Shift+W").cy + 2 * px(6) + 2;
    return l;
}

UniqueFont make_display_font(HFONT base, UINT dpi) {
    LOGFONTW lf{};
    if (base == nullptr || GetObjectW(base, sizeof lf, &lf) == 0) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) lf = metrics.lfMessageFont;
    }
    lf.lfHeight = -MulDiv(DISPLAY_POINT_SIZE, static_cast<int>(dpi), 72);
    lf.lfWidth = 0;
    lf.lfWeight = FW_BOLD;
    return UniqueFont(CreateFontIndirectW(&lf));
}

void set_text_if_changed(HWND control, const std::string& text) {
    const std::wstring wanted = to_wide(text);
    const int length = GetWindowTextLengthW(control);
    std::wstring current(static_cast<std::size_t>(std::max(0, length)) + 1, L'\0');
    GetWindowTextW(control, current.data(), length + 1);
    current.resize(current.find(L'\0'));
    if (current != wanted) SetWindowTextW(control, wanted.c_str());
}

// The character a key types when only Shift and Caps Lock count, so Ctrl+Alt+C gives "c".
std::string typed_text(const MSG& msg) {
    std::array<BYTE, 256> state{};
    if ((GetKeyState(VK_SHIFT) & 0x8000) != 0) state[VK_SHIFT] = 0x80;
    if ((GetKeyState(VK_CAPITAL) & 0x0001) != 0) state[VK_CAPITAL] = 0x01;
    const UINT vk = static_cast<UINT>(msg.wParam);
    const UINT scan = (static_cast<UINT>(msg.lParam) >> 16) & 0xFFu;
    const HKL layout = GetKeyboardLayout(0);
    constexpr UINT KEEP_KEYBOARD_STATE = 0x4;  // where supported, a dead key stays untouched
    std::array<wchar_t, 8> buffer{};
    int n = ToUnicodeEx(vk, scan, state.data(), buffer.data(), static_cast<int>(buffer.size()), KEEP_KEYBOARD_STATE,
                        layout);
    if (n < 0) {
        // A dead key: its own character is in the buffer. Translate once more so the pending
        // accent does not leak into the next key typed anywhere.
        std::array<wchar_t, 8> flush{};
        ToUnicodeEx(vk, scan, state.data(), flush.data(), static_cast<int>(flush.size()), KEEP_KEYBOARD_STATE,
                    layout);
        n = 1;
    }
    if (n <= 0) return {};
    return to_utf8(std::wstring_view(buffer.data(), static_cast<std::size_t>(std::min<int>(n, buffer.size()))));
}

// Every key is used here and goes nowhere else: no button, menu or shortcut sees it.
class KeyComboDialog final : public DialogWindow {
public:
    KeyComboDialog(const KeyComboDialogTexts& texts,
                   const std::function<std::optional<std::string>(const std::string&)>& check)
        : DialogWindow(DialogKind::key_combo), capture_(texts.hint, check) {}

    std::optional<std::string> ask(const DialogHost& host, const KeyComboDialogTexts& texts) {
        const std::wstring prompt = to_wide(texts.prompt);
        const std::wstring hint = to_wide(texts.hint);
        const std::wstring ok = to_wide(texts.ok);
        const std::wstring cancel = to_wide(texts.cancel);
        bold_ = make_display_font(host.font, host.dpi);
        const HFONT display_font = bold_ ? bold_.get() : host.font;
        const Layout l = measure(host.font, display_font, host.dpi, prompt, hint, ok, cancel);

        const SIZE outer = outer_size({l.client_width(), l.client_height()}, DIALOG_STYLE, DIALOG_EX_STYLE, host.dpi);
        const POINT at = position_near_root(host.owner, outer, host.dpi);
        if (!create_dialog(host, {.class_name = DIALOG_CLASS,
                                  .style = DIALOG_STYLE,
                                  .ex_style = DIALOG_EX_STYLE,
                                  .title = to_wide(texts.title),
                                  .at = {at.x, at.y, at.x + outer.cx, at.y + outer.cy},
                                  .owner = host.owner}))
            return std::nullopt;
        const HWND d = hwnd();
        const int m = l.margin;
        const int w = l.content_width;
        create_control(d, {.text = prompt,
                           .style = SS_LEFT | SS_NOPREFIX,
                           .at = {m, l.prompt_y(), w, l.prompt_height},
                           .font = host.font});
        display_ = create_control(d, {.style = SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX | SS_SUNKEN,
                                      .at = {m, l.display_y(), w, l.display_height},
                                      .font = display_font});
        hint_ = create_control(d, {.text = hint,
                                   .style = SS_CENTER | SS_NOPREFIX,
                                   .at = {m, l.hint_y(), w, l.hint_height},
                                   .font = host.font});
        const int buttons_left = m + (w - 2 * l.button_width - l.gap_buttons) / 2;
        ok_ = create_control(d, {.cls = L"BUTTON",
                                 .text = ok,
                                 .id = IDOK,
                                 .style = BS_PUSHBUTTON | WS_DISABLED,
                                 .at = {buttons_left, l.buttons_y(), l.button_width, l.button_height},
                                 .font = host.font});
        create_control(d, {.cls = L"BUTTON",
                           .text = cancel,
                           .id = IDCANCEL,
                           .style = BS_PUSHBUTTON,
                           .at = {buttons_left + l.button_width + l.gap_buttons, l.buttons_y(), l.button_width,
                                  l.button_height},
                           .font = host.font});
        // Keys are read as keys: an input method would swallow them into a composition.
        ImmAssociateContext(d, nullptr);
        run_modal(host, d);
        return std::move(result_);
    }

private:
    bool on_key(const MSG& msg) override {
        const auto vk = static_cast<std::uint16_t>(msg.wParam);
        try {
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                if (capture_.key_down(vk, typed_text(msg)) == send::KeyCapture::Outcome::cancel) {
                    close();
                    return true;
                }
                show_state();
            } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
                capture_.key_up(vk);
            }
        } catch (...) {
            report_current_exception();  // the dialog stays as it was
        }
        return true;
    }

    void on_ok() override {
        if (!capture_.ok_enabled()) return;
        result_ = capture_.result();
        close();
    }

    std::optional<LRESULT> on_control_colour(UINT msg, HDC dc, HWND control) override {
        if (msg != WM_CTLCOLORSTATIC || control != hint_) return std::nullopt;
        SetTextColor(dc, colour(palette().hint_text));
        if (const HBRUSH themed = background_brush(); themed != nullptr && palette().recolours_controls) {
            SetBkColor(dc, colour(palette().window));
            return reinterpret_cast<LRESULT>(themed);
        }
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }

    LRESULT on_dialog_message(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case WM_ACTIVATE:
                // Releases happening elsewhere are never seen: start over with nothing held.
                if (LOWORD(wp) == WA_INACTIVE) capture_.release_all();
                break;
            default:
                break;
        }
        return default_handling(msg, wp, lp);
    }

    void show_state() {
        set_text_if_changed(display_, capture_.display());
        set_text_if_changed(hint_, capture_.hint());
        EnableWindow(ok_, capture_.ok_enabled() ? TRUE : FALSE);
    }

    send::KeyCapture capture_;
    UniqueFont bold_;
    HWND display_ = nullptr;
    HWND hint_ = nullptr;
    HWND ok_ = nullptr;
    std::optional<std::string> result_;
};

}  // namespace

std::optional<std::string> capture_key_combo_dialog(
    const DialogHost& host, const KeyComboDialogTexts& texts,
    const std::function<std::optional<std::string>(const std::string&)>& check) {
    if (host.owner == nullptr) return std::nullopt;
    KeyComboDialog dialog(texts, check);
    return dialog.ask(host, texts);
}

}  // namespace relaydesk::win32
