/*
 * Creates and drives the controls around the row list: an owner-drawn dock button, thirteen
 * toolbar and footer widgets, the paste shortcut combo box and the tab strip. `create` must run
 * first, because every other method works on the handles it stores and the two subclass procedures
 * reach this object through the pointer passed at creation. `measure` turns text extents in
 * `font_` into a `MainLayoutInput`, and `apply` moves the controls to the rectangles of the
 * computed layout. The parent forwards WM_COMMAND, WM_NOTIFY, custom draw and WM_DRAWITEM here,
 * and the `on_*` methods turn them into `UiHandlers` callbacks. `palette_` is shared by every
 * routine that draws.
 */
#include "win32/content_controls.hpp"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "app/command_table.hpp"
#include "win32/common_controls.hpp"
#include "win32/control_ids.hpp"
#include "win32/dialog_support.hpp"
#include "win32/handles.hpp"
#include "win32/theme.hpp"
#include "win32/wide.hpp"
#include "win32/window_base.hpp"

namespace relaydesk::win32 {

namespace {
// Toolbar widgets in the order of the layout's toolbar slots, from the command table.
const std::array<Widget, layout::PASTE_COMBO>& toolbar_order() {
    // Built once, on the first call. Its size is `layout::PASTE_COMBO`, so the slot at index
    // PASTE_COMBO is the combo box itself, which `measure` and `apply` fill separately.
    static const std::array<Widget, layout::PASTE_COMBO> order = toolbar_widgets();
    return order;
}
}  // namespace


namespace {
// Control id of each Widget, in the enum's order.
constexpr std::array<int, static_cast<std::size_t>(Widget::target) + 1> WIDGET_IDS = {IDC_CAPTURE, IDC_SEND, IDC_DELETE, IDC_CLEAR_ALL, IDC_AUTO_ENTER,
                                            IDC_BACK, IDC_SKIP, IDC_CONTINUOUS, IDC_REMOVE_BLANKS,
                                            IDC_REMOVE_SKIPPED, IDC_PASTE_LABEL, IDC_LOCK, IDC_TARGET};

// Measures the control's own window text in `font`. Empty text is measured as one space so the
// height is still a real line height, and then its width is set to zero: an empty label gives {0,
// line height}. Without a DC the result is {0, 0}.
SIZE text_size(HWND control, HFONT font) {
    SIZE size{0, 0};
    const int length = GetWindowTextLengthW(control);
    // One extra character for the terminator that GetWindowTextW writes; the resize below drops it
    // again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    const WindowDc dc(control);
    if (!dc) return size;
    const SelectedObject selected(dc.get(), font);
    if (!GetTextExtentPoint32W(dc.get(), text.empty() ? L" " : text.c_str(), std::max(1, length), &size)) size = {0, 16};
    if (text.empty()) size.cx = 0;
    return size;
}
}  // namespace

// Every control is a child of `parent_` with `font_`, so `create` sets both before its first call
// here.
HWND ContentControls::make(const wchar_t* cls, DWORD style, int id) {
    return create_control(parent_, {.cls = cls, .id = id, .style = style, .font = font_});
}

// Returns false at the first control that fails, and the controls made before it remain. Creation
// order is the children's window order: dock button, widgets in Widget order, combo box, tab
// strip. The SetWindowPos call below and `place_footer_after` then adjust that order.
bool ContentControls::create(HWND parent, HFONT font) {
    parent_ = parent;
    font_ = font;
    // A tab stop: a docked window collapsed to its handle opens again with Tab and Space.
    dock_button_ = make(L"BUTTON", BS_OWNERDRAW | WS_TABSTOP, IDC_DOCK_BUTTON);
    // Hover colours, and the command on press rather than on release.
    if (dock_button_ != nullptr) set_window_subclass(dock_button_, &ContentControls::dock_button_proc, 1,
                                                     reinterpret_cast<DWORD_PTR>(this));
    // `i` is a Widget value: WIDGET_IDS has one id for each enumerator up to `target`, thirteen in
    // all, the size of `widgets_`.
    for (std::size_t i = 0; i < WIDGET_IDS.size(); ++i) {
        const auto w = static_cast<Widget>(i);
        // The two labels are static text: SS_NOPREFIX shows "&" literally and SS_CENTERIMAGE
        // centres the line vertically.
        if (w == Widget::paste_shortcut_label || w == Widget::target)
            widgets_[i] = make(L"STATIC", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, WIDGET_IDS[i]);
        else if (w == Widget::auto_enter || w == Widget::lock)
            // Toggles are check boxes that look like buttons, so a screen reader hears "checked"
            // (BM_GETCHECK); both draw themselves from the palette (custom draw).
            widgets_[i] = make(L"BUTTON", BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP, WIDGET_IDS[i]);
        else
            widgets_[i] = make(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, WIDGET_IDS[i]);
        // A failed dock button is only noticed at the check after the loop.
        if (widgets_[i] == nullptr) return false;
    }
    paste_combo_ = make(WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, IDC_PASTE_COMBO);
    tabs_ = make(WC_TABCONTROLW, WS_CLIPSIBLINGS | WS_TABSTOP, IDC_TABS);
    if (dock_button_ == nullptr || paste_combo_ == nullptr || tabs_ == nullptr) return false;
    // A screen reader names a combo box after the label just before it in the window order, and
    // Tab moves through the controls in that order: the box follows its label.
    SetWindowPos(paste_combo_, widgets_[widget_index(Widget::paste_shortcut_label)], 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Without CS_DBLCLKS in its class the strip never receives WM_LBUTTONDBLCLK, so
    // `on_tab_pointer` then finds double clicks itself from press times and positions.
    tab_class_has_double_clicks_ = (GetClassLongPtrW(tabs_, GCL_STYLE) & CS_DBLCLKS) != 0;
    // The result of `create` is whether the tab strip's subclass could be installed.
    return set_window_subclass(tabs_, &ContentControls::tab_strip_proc, 1, reinterpret_cast<DWORD_PTR>(this));
}

// Painting is taken over only while the palette recolours controls. Pointer messages then go to
// `on_tab_pointer`, and whatever neither of them answers reaches the strip's own procedure.
LRESULT CALLBACK ContentControls::tab_strip_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                                 DWORD_PTR data) {
    auto* self = reinterpret_cast<ContentControls*>(data);
    try {
        if (self != nullptr && self->palette_.recolours_controls) {
            // Skipping the erase is possible because `paint_tab_strip` fills the whole client area
            // itself.
            if (msg == WM_ERASEBKGND) return 1;
            if (msg == WM_PAINT) {
                self->paint_tab_strip();
                return 0;
            }
        }
        if (self != nullptr)
            if (const auto handled = self->on_tab_pointer(msg, wp, lp)) return *handled;
    } catch (...) {
        // Nothing crosses into the control's own procedure; the user learns what failed.
        report_current_exception();
    }
    // Removed on the last message the window gets, before that message is passed on.
    if (msg == WM_NCDESTROY) remove_window_subclass(hwnd, &ContentControls::tab_strip_proc, 1);
    return def_subclass_proc(hwnd, msg, wp, lp);
}

// Fills the client area with the window colour, then frames and fills each tab. The selected tab
// is taller, and its fill runs over its bottom frame line, so it joins the area below it.
void ContentControls::paint_tab_strip() const {
    // The system's tab strip knows only its own colours: in the dark palette it is drawn here.
    const PaintScope paint(tabs_);
    if (!paint) return;
    HDC dc = paint.get();
    RECT client{};
    GetClientRect(tabs_, &client);
    const UniqueBrush back(CreateSolidBrush(colour(palette_.window)));
    const UniqueBrush tab(CreateSolidBrush(colour(palette_.tab)));
    const UniqueBrush selected_tab(CreateSolidBrush(colour(palette_.tab_selected)));
    const UniqueBrush border(CreateSolidBrush(colour(palette_.button_border)));
    // If any brush cannot be made, nothing is drawn.
    if (!back || !tab || !selected_tab || !border) return;
    FillRect(dc, &client, back.get());
    const auto font = reinterpret_cast<HFONT>(SendMessageW(tabs_, WM_GETFONT, 0, 0));
    const SelectedObject selected_font(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour(palette_.tab_text));
    const auto count = SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0);
    const auto current = SendMessageW(tabs_, TCM_GETCURSEL, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        RECT r{};
        if (SendMessageW(tabs_, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) == 0) continue;
        // Example: a selected tab from top 2 to bottom 22 becomes 0 to 24.
        if (i == current) InflateRect(&r, 0, 2);
        FrameRect(dc, &r, border.get());
        // Example: a selected tab spanning 0..24 gets an inner area of 1..24, and an unselected
        // tab spanning 2..22 gets 3..21.
        RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - (i == current ? 0 : 1)};
        FillRect(dc, &inner, i == current ? selected_tab.get() : tab.get());
        // The label is read back from the strip. `set_tab_labels` stored "&" doubled, and
        // DrawTextW without DT_NOPREFIX draws "&&" as a single "&".
        std::array<wchar_t, 256> text{};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        if (SendMessageW(tabs_, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) != 0)
            DrawTextW(dc, text.data(), -1, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        // The focus rectangle is drawn only on the selected tab, and only while the strip has
        // keyboard focus.
        if (i == current && GetFocus() == tabs_) {
            InflateRect(&inner, -2, -2);
            DrawFocusRect(dc, &inner);
        }
    }
}

// Repaints the four controls whose drawing uses the palette.
void ContentControls::set_palette(const window::Palette& palette) {
    palette_ = palette;
    for (HWND h : {tabs_, dock_button_, widgets_[widget_index(Widget::auto_enter)], widgets_[widget_index(Widget::lock)]})
        if (h != nullptr) InvalidateRect(h, nullptr, TRUE);
}

// TCM_HITTEST returns -1 when the point is on no tab, and that becomes nullopt.
std::optional<std::size_t> ContentControls::tab_at(POINT client) const {
    TCHITTESTINFO hit{};
    hit.pt = client;
    const auto tab = SendMessageW(tabs_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (tab < 0) return std::nullopt;
    return static_cast<std::size_t>(tab);
}

// Returns nullopt to let the strip's own handling run, or a value that becomes the message's
// result. It does nothing until `set_tab_handlers` has been given handlers.
std::optional<LRESULT> ContentControls::on_tab_pointer(UINT msg, WPARAM wp, LPARAM lp) {
    if (tab_handlers_ == nullptr) return std::nullopt;
    const UiHandlers& h = *tab_handlers_;
    // The position of a mouse message in client coordinates; WM_CAPTURECHANGED carries a window
    // handle instead, and its case does not read it.
    const POINT client{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    const auto screen_point = [&] {
        POINT p = client;
        ClientToScreen(tabs_, &p);
        return ScreenPoint{p.x, p.y};
    };
    switch (msg) {
        case WM_LBUTTONDOWN: {
            const std::optional<std::size_t> tab = tab_at(client);
            if (!tab_class_has_double_clicks_) {
                const DWORD now = static_cast<DWORD>(GetMessageTime());
                // A second press counts when it is on the same tab, within the double-click time,
                // and within half the double-click rectangle on each axis. Example: with
                // SM_CXDOUBLECLK 4, it must be within 2 pixels. The DWORD subtraction stays
                // correct when the message time wraps.
                const bool twice = tab && last_tab_pressed_ == tab && now - last_tab_press_time_ <= GetDoubleClickTime() &&
                                   std::abs(client.x - last_tab_press_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                                   std::abs(client.y - last_tab_press_.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
                last_tab_press_time_ = now;
                last_tab_press_ = client;
                // After a double click the remembered tab is cleared, so a third quick press
                // starts a new pair.
                last_tab_pressed_ = twice ? std::nullopt : tab;
                if (twice) {
                    if (h.tab_double_click) h.tab_double_click(tab);
                    // The second press of a double click starts no drag and does not reach the
                    // strip.
                    return 0;
                }
            }
            // `tab_press` receives nullopt when the press is on no tab.
            if (h.tab_press) h.tab_press(tab, screen_point());
            // The strip selects the pressed tab as usual, then follows the pointer for the drag.
            const LRESULT result = def_subclass_proc(tabs_, msg, wp, lp);
            // The capture is taken only over a tab, so a release outside the strip still comes
            // here and ends the drag.
            if (tab) {
                tab_pressed_ = true;
                SetCapture(tabs_);
            }
            return result;
        }
        case WM_MOUSEMOVE:
            // Move messages are passed on only while the left button is held. Returning nullopt
            // lets the strip see them too.
            if (tab_pressed_ && (wp & MK_LBUTTON) != 0 && h.tab_drag_motion) h.tab_drag_motion(screen_point());
            return std::nullopt;
        case WM_LBUTTONUP: {
            if (!tab_pressed_) return std::nullopt;
            // The flag is cleared before ReleaseCapture. The WM_CAPTURECHANGED that it sends then
            // finds no drag and reports no second release.
            tab_pressed_ = false;
            if (GetCapture() == tabs_) ReleaseCapture();
            // The release reports the tab under the pointer, or nullopt when the pointer is on no
            // tab.
            if (h.tab_release) h.tab_release(tab_at(client));
            return std::nullopt;
        }
        case WM_CAPTURECHANGED:
            // Another window took the pointer (a menu, a dialog): the drag ends where it is.
            if (tab_pressed_ && reinterpret_cast<HWND>(lp) != tabs_) {
                tab_pressed_ = false;
                if (h.tab_release) h.tab_release(std::nullopt);
            }
            return std::nullopt;
        // Arrives only when the class has CS_DBLCLKS. Returning 0 keeps the strip from handling it
        // as another press.
        case WM_LBUTTONDBLCLK:
            if (h.tab_double_click) h.tab_double_click(tab_at(client));
            return 0;
        default:
            return std::nullopt;
    }
}

// `font_` is also what `measure` uses. TRUE makes each control redraw with the new font.
void ContentControls::set_font(HFONT font) {
    font_ = font;
    for (HWND h : widgets_)
        if (h != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    for (HWND h : {dock_button_, paste_combo_, tabs_})
        if (h != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// The current text is read only when its length equals the new one. Example: "Lock" replaced by
// "Lock" returns false and sets nothing, while "Lock" replaced by "Lick" is set and returns true.
bool ContentControls::set_text(Widget widget, const std::string& text) {
    HWND h = widgets_[widget_index(widget)];
    if (h == nullptr) return false;
    const std::wstring wide = to_wide(text);
    // The target label is refreshed twice a second; an unchanged text must not cost a relayout.
    const int length = GetWindowTextLengthW(h);
    if (length == static_cast<int>(wide.size())) {
        std::wstring current(static_cast<std::size_t>(length) + 1, L'\0');
        // Resized to the number of characters actually copied.
        current.resize(static_cast<std::size_t>(GetWindowTextW(h, current.data(), length + 1)));
        if (current == wide) return false;
    }
    SetWindowTextW(h, wide.c_str());
    return true;
}

void ContentControls::set_pressed(Widget widget, bool pressed) {
    // Only the two toggles keep a checked state; other widgets are ignored.
    if (widget != Widget::auto_enter && widget != Widget::lock) return;
    HWND h = widgets_[widget_index(widget)];
    if (h == nullptr) return;
    SendMessageW(h, BM_SETCHECK, pressed ? BST_CHECKED : BST_UNCHECKED, 0);
    // The custom draw reads BM_GETCHECK, so the toggle is repainted to show the new state.
    InvalidateRect(h, nullptr, TRUE);
}

// Puts the target label after `rows` in the window order, then the lock button after the label. It
// stops at the first missing handle.
void ContentControls::place_footer_after(HWND rows) {
    HWND after = rows;
    for (const Widget w : {Widget::target, Widget::lock}) {
        HWND h = widgets_[widget_index(w)];
        if (h == nullptr || after == nullptr) return;
        SetWindowPos(h, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = h;
    }
}

void ContentControls::set_name(NamedControl control, const std::string& name) {
    // The tab strip shows no text of its own: its window text is what the system's
    // accessibility proxy reads as its name.
    HWND h = control == NamedControl::tabs ? tabs_ : nullptr;
    // Only `NamedControl::tabs` has a window here; any other value does nothing.
    if (h != nullptr) SetWindowTextW(h, to_wide(name).c_str());
}

void ContentControls::set_enabled(Widget widget, bool enabled) {
    // `draw_toggle` reads IsWindowEnabled to pick the disabled text colour.
    EnableWindow(widgets_[widget_index(widget)], enabled ? TRUE : FALSE);
}

// `presets_` keeps the list, so `on_command` can map a combo index back to its text and `measure`
// can size the box. If `current` is in no preset, `selected` stays -1 and the selection is
// cleared. If `current` appears more than once, the last match is selected.
void ContentControls::set_paste_shortcuts(const std::vector<std::string>& presets, const std::string& current) {
    presets_ = presets;
    SendMessageW(paste_combo_, CB_RESETCONTENT, 0, 0);
    int selected = -1;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        SendMessageW(paste_combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(presets[i]).c_str()));
        if (presets[i] == current) selected = static_cast<int>(i);
    }
    SendMessageW(paste_combo_, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void ContentControls::set_tab_labels(const std::vector<std::string>& labels) {
    const int existing = static_cast<int>(SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0));
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The strip reads "&" as a mnemonic marker: a name with one shows it as it is.
        std::wstring text;
        for (const wchar_t c : to_wide(labels[i])) {
            // Example: "R&D" is stored as "R&&D".
            if (c == L'&') text += L'&';
            text += c;
        }
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        // Existing tabs are relabelled in place, and further labels are inserted at index `i`, the
        // end.
        const auto msg = static_cast<int>(i) < existing ? TCM_SETITEMW : TCM_INSERTITEMW;
        SendMessageW(tabs_, msg, i, reinterpret_cast<LPARAM>(&item));
    }
}

// Changing the selection this way sends no TCN_SELCHANGE, so `tab_changed` is not called.
void ContentControls::select_tab(std::size_t index) { SendMessageW(tabs_, TCM_SETCURSEL, index, 0); }

// Line metrics come from the lock button's text. Example at scale 1.5 with a 16-pixel line: pad is
// 24, text_height is 19 and button_height is 31.
layout::MainLayoutInput ContentControls::measure(int client_width, int client_height, double scale) const {
    layout::MainLayoutInput in;
    in.client_width = client_width;
    in.client_height = client_height;
    in.scale = scale;
    const int pad = static_cast<int>(16 * scale);
    const SIZE line = text_size(widgets_[widget_index(Widget::lock)], font_);
    const int text_height = std::max<int>(line.cy, 1);
    in.text_height = text_height + static_cast<int>(2 * scale);
    in.button_height = text_height + static_cast<int>(10 * scale);
    // Buttons get their text width plus `pad` and the button height; the paste label gets its
    // exact width and the text height.
    for (std::size_t i = 0; i < toolbar_order().size(); ++i) {
        const SIZE s = text_size(widgets_[widget_index(toolbar_order()[i])], font_);
        const bool label = toolbar_order()[i] == Widget::paste_shortcut_label;
        in.natural[i] = {s.cx + (label ? 0 : pad), label ? in.text_height : in.button_height};
    }
    // The combo box is as wide as its longest preset.
    int widest = 0;
    if (const WindowDc dc(paste_combo_); dc) {
        const SelectedObject selected(dc.get(), font_);
        for (const std::string& p : presets_) {
            const std::wstring w = to_wide(p);
            SIZE s{};
            if (GetTextExtentPoint32W(dc.get(), w.c_str(), static_cast<int>(w.size()), &s))
                widest = std::max<int>(widest, s.cx);
        }
    }
    // Example: a widest preset of 80, a scroll bar of 17 and a pad of 16 give a combo box 113
    // wide.
    in.natural[layout::PASTE_COMBO] = {std::max(widest, text_height) + GetSystemMetrics(SM_CXVSCROLL) + pad,
                                       in.button_height};
    SIZE ten{};
    if (const WindowDc dc(parent_); dc) {
        const SelectedObject selected(dc.get(), font_);
        // The lock button's width is the width of ten zero digits in `font_`, plus `pad`.
        GetTextExtentPoint32W(dc.get(), L"0000000000", 10, &ten);
    }
    in.lock_width = ten.cx + pad;
    RECT tab_rc{0, 0, 400, 0};
    // With TRUE, TCM_ADJUSTRECT turns a display rectangle into the window rectangle that holds it,
    // so `-top` is the height of the tab row above the display area.
    SendMessageW(tabs_, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tab_rc));
    in.tab_height = std::max<int>(static_cast<int>(-tab_rc.top), in.button_height);
    return in;
}

void ContentControls::apply(const layout::MainLayout& l) {
    const auto place = [](HWND h, const layout::Rect& r) {
        if (h != nullptr) MoveWindow(h, r.x, r.y, r.width, r.height, TRUE);
    };
    place(dock_button_, l.dock_button);
    for (std::size_t i = 0; i < toolbar_order().size(); ++i) place(widgets_[widget_index(toolbar_order()[i])], l.toolbar[i]);
    layout::Rect combo = l.toolbar[layout::PASTE_COMBO];
    // The window height of a drop-down list also sets how far its list opens. Example: a slot 31
    // high opens 248.
    combo.height *= 8;  // the drop-down part
    place(paste_combo_, combo);
    place(tabs_, l.tabs);
    place(widgets_[widget_index(Widget::lock)], l.lock);
    place(widgets_[widget_index(Widget::target)], l.target);
}

// Every message from the combo box is claimed. A button must send BN_CLICKED with a nonzero `lp`,
// since menus and accelerators send 0 there. It is then found in WIDGET_IDS, and a widget without
// a command is left unhandled.
bool ContentControls::on_command(WPARAM wp, LPARAM lp, const UiHandlers& handlers) {
    const int id = LOWORD(wp);
    const int code = HIWORD(wp);
    if (id == IDC_PASTE_COMBO) {
        if (code == CBN_SELCHANGE && handlers.paste_shortcut_chosen) {
            const auto sel = SendMessageW(paste_combo_, CB_GETCURSEL, 0, 0);
            // Guards against an empty selection (-1) and against an index beyond `presets_`.
            if (sel >= 0 && static_cast<std::size_t>(sel) < presets_.size())
                handlers.paste_shortcut_chosen(presets_[static_cast<std::size_t>(sel)]);
        }
        return true;
    }
    if (code != BN_CLICKED || lp == 0 || !handlers.command) return false;
    if (id == IDC_DOCK_BUTTON) {
        handlers.command(Command::toggle_dock_panel);
        return true;
    }
    for (std::size_t i = 0; i < WIDGET_IDS.size(); ++i) {
        if (WIDGET_IDS[i] != id) continue;
        const std::optional<Command> command = command_of_button(static_cast<Widget>(i));
        if (!command) return false;
        handlers.command(*command);
        return true;
    }
    return false;
}

std::optional<LRESULT> ContentControls::on_custom_draw(const NMHDR& header) {
    // Only the two toggles are drawn here; any other notification is left to the caller.
    if (header.code != NM_CUSTOMDRAW || (header.hwndFrom != widgets_[widget_index(Widget::auto_enter)] &&
                                         header.hwndFrom != widgets_[widget_index(Widget::lock)]))
        return std::nullopt;
    const auto& draw = reinterpret_cast<const NMCUSTOMDRAW&>(header);
    // The whole toggle is drawn at the prepaint stage and the default drawing is skipped. Later
    // stages are left to the default.
    if (draw.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
    draw_toggle(header.hwndFrom, draw.hdc, draw.rc, (draw.uItemState & CDIS_SELECTED) != 0,
                (draw.uItemState & CDIS_FOCUS) != 0);
    return CDRF_SKIPDEFAULT;
}

bool ContentControls::on_notify(const NMHDR& header, const UiHandlers& handlers) {
    if (header.hwndFrom != tabs_) return false;
    if (header.code == TCN_SELCHANGE && handlers.tab_changed) {
        const auto sel = SendMessageW(tabs_, TCM_GETCURSEL, 0, 0);
        if (sel >= 0) handlers.tab_changed(static_cast<std::size_t>(sel));
    } else if (header.code == NM_RCLICK && handlers.tab_context_menu) {
        POINT screen{};
        GetCursorPos(&screen);
        TCHITTESTINFO hit{};
        hit.pt = screen;
        ScreenToClient(tabs_, &hit.pt);
        const auto tab = SendMessageW(tabs_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (tab >= 0) handlers.tab_context_menu(static_cast<std::size_t>(tab), screen.x, screen.y);
    }
    return true;
}

bool ContentControls::on_draw_item(const DRAWITEMSTRUCT& item) {
    // Only the dock button is owner-drawn here.
    if (item.CtlType != ODT_BUTTON || item.hwndItem != dock_button_) return false;
    RECT rc = item.rcItem;
    draw_dock_button(item.hDC, rc);
    if ((item.itemState & ODS_FOCUS) != 0) {
        InflateRect(&rc, -3, -3);
        DrawFocusRect(item.hDC, &rc);
    }
    return true;
}

// In the recoloured palette the border is 2 pixels while the toggle is down and 1 pixel while it
// is up. Example: an 80-wide toggle that is down gets an inner fill from 2 to 78.
void ContentControls::draw_toggle(HWND toggle, HDC dc, RECT rc, bool pushed, bool focused) const {
    // A push button that stays down, in the palette's "on" colour, while it is checked.
    const bool on = SendMessageW(toggle, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const bool down = on || pushed;
    const bool disabled = IsWindowEnabled(toggle) == FALSE;
    const UniqueBrush brush(CreateSolidBrush(colour(on ? palette_.button_on : palette_.button)));
    if (palette_.recolours_controls) {
        // Flat, as the other recoloured buttons: the system's 3D edges are light.
        const UniqueBrush border(CreateSolidBrush(colour(palette_.button_border)));
        if (border) FillRect(dc, &rc, border.get());
        const int edge = down ? 2 : 1;
        RECT inner{rc.left + edge, rc.top + edge, rc.right - edge, rc.bottom - edge};
        if (brush) FillRect(dc, &inner, brush.get());
    } else {
        if (brush) FillRect(dc, &rc, brush.get());
        DrawEdge(dc, &rc, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    // Labels longer than 127 characters are cut off.
    wchar_t text[128]{};
    GetWindowTextW(toggle, text, 128);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour(disabled ? palette_.button_disabled_text
                            : on     ? palette_.button_on_text
                                     : palette_.button_text));
    // DT_NOPREFIX draws "&" literally.
    DrawTextW(dc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focused) {
        InflateRect(&rc, -3, -3);
        DrawFocusRect(dc, &rc);
    }
}

void ContentControls::draw_dock_button(HDC dc, const RECT& rc) const {
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    if (const UniqueBrush back(CreateSolidBrush(colour(palette_.window))); back) FillRect(dc, &rc, back.get());
    // Controls of 1 pixel or less get only the background.
    if (width <= 1 || height <= 1) return;
    // A rounded rectangle inset by one pixel, corners of 4 pixels; no focus ring.
    {
        // The brush is declared first, so it is deleted only after it has been deselected.
        const UniqueBrush fill(CreateSolidBrush(colour(dock_hover_ ? palette_.handle_hover : palette_.handle)));
        // The stock white brush is used when the fill brush cannot be made.
        const SelectedObject brush(dc, fill ? static_cast<HGDIOBJ>(fill.get()) : GetStockObject(WHITE_BRUSH));
        // The stock DC pen draws in the colour set by SetDCPenColor.
        const SelectedObject pen(dc, GetStockObject(DC_PEN));
        SetDCPenColor(dc, colour(palette_.handle_border));
        RoundRect(dc, rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1, 8, 8);
    }
    RECT text = rc;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour(palette_.handle_text));
    DrawTextW(dc, dock_glyph_.c_str(), static_cast<int>(dock_glyph_.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The first move sets `dock_hover_` and asks for one WM_MOUSELEAVE, which clears the flag again.
// Both changes repaint the button without erasing it.
LRESULT CALLBACK ContentControls::dock_button_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                                   DWORD_PTR data) {
    auto* self = reinterpret_cast<ContentControls*>(data);
    switch (msg) {
        case WM_MOUSEMOVE:
            if (!self->dock_hover_) {
                self->dock_hover_ = true;
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
                TrackMouseEvent(&track);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            break;
        case WM_MOUSELEAVE:
            self->dock_hover_ = false;
            InvalidateRect(hwnd, nullptr, FALSE);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The toggle runs on press; the release then has nothing left to click.
            SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(IDC_DOCK_BUTTON, BN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd));
            return 0;
        case WM_LBUTTONUP:
            // The release is swallowed as well, since the default handling would click the button
            // again.
            return 0;
        case WM_NCDESTROY:
            remove_window_subclass(hwnd, &ContentControls::dock_button_proc, 1);
            break;
        default:
            break;
    }
    return def_subclass_proc(hwnd, msg, wp, lp);
}

void ContentControls::set_dock_glyph(const std::string& glyph) {
    dock_glyph_ = to_wide(glyph);
    // Repaints the button so the new glyph shows.
    if (dock_button_ != nullptr) InvalidateRect(dock_button_, nullptr, FALSE);
}

void ContentControls::set_dock_handle_visible(bool visible) {
    if (dock_button_ != nullptr) ShowWindow(dock_button_, visible ? SW_SHOW : SW_HIDE);
}

// Everything except the dock button, which `set_dock_handle_visible` controls.
void ContentControls::set_content_visible(bool visible) {
    for (HWND h : widgets_)
        if (h != nullptr) ShowWindow(h, visible ? SW_SHOW : SW_HIDE);
    for (HWND h : {paste_combo_, tabs_})
        if (h != nullptr) ShowWindow(h, visible ? SW_SHOW : SW_HIDE);
}

}  // namespace relaydesk::win32
