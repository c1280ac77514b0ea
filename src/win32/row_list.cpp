#include "win32/row_list.hpp"

#include <commctrl.h>

#include <windowsx.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "win32/dialog_support.hpp"
#include "win32/handles.hpp"
#include "win32/theme.hpp"
#include "win32/wide.hpp"
#include "win32/window_base.hpp"

namespace relaydesk::win32 {

namespace {
// Above this many rows changing state at once, one repaint of the list beats a repaint per row.
constexpr LRESULT MANY_ROWS = 64;
// The zero-width column that carries each row's state for screen readers.
constexpr int STATE_COLUMN = 1;

// A sent row's mark: a tick in the row's left margin, drawn in the row's text colour, so the
// state is seen in any palette (high contrast included), not by the text colour alone.
void draw_sent_mark(HDC dc, const RECT& box, COLORREF ink) {
    const int size = std::min(box.right - box.left, box.bottom - box.top);
    if (size < 6) return;
    const int x = box.left + (box.right - box.left - size) / 2;
    const int y = box.top + (box.bottom - box.top - size) / 2;
    const POINT tick[] = {{x + size * 2 / 10, y + size * 5 / 10},
                          {x + size * 4 / 10, y + size * 7 / 10},
                          {x + size * 8 / 10, y + size * 3 / 10}};
    const UniquePen pen(CreatePen(PS_SOLID, std::max(1, size / 8), ink));
    if (!pen) return;
    const SelectedObject selected(dc, pen.get());
    Polyline(dc, tick, 3);
}

// A row with line breaks is shown on one line.
std::wstring one_line(std::string_view text) {
    std::wstring w = to_wide(text);
    for (wchar_t& c : w)
        if (c == L'\r' || c == L'\n' || c == L'\t') c = L' ';
    return w;
}

class Guard {
public:
    explicit Guard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~Guard() { flag_ = old_; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    bool& flag_;
    bool old_;
};

// Redraw off while many rows change state: the control would otherwise repaint row by row. For a
// few rows the row-by-row repaint is the cheaper one, so the pause can be skipped.
class RedrawPause {
public:
    explicit RedrawPause(HWND list, bool active = true) : list_(active ? list : nullptr) {
        if (list_ != nullptr) SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    }
    ~RedrawPause() {
        if (list_ == nullptr) return;
        SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list_, nullptr, FALSE);
    }
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

private:
    HWND list_;
};

// Keys and clicks with which the control may select a whole run of rows at once.
bool selects_a_range(UINT msg, WPARAM wp) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (msg) {
        case WM_KEYDOWN:
            if (wp == 'A') return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
            return shift && (wp == VK_END || wp == VK_HOME || wp == VK_PRIOR || wp == VK_NEXT || wp == VK_UP || wp == VK_DOWN);
        case WM_LBUTTONDOWN:
            return (wp & MK_SHIFT) != 0;
        default:
            return false;
    }
}

}  // namespace

bool RowList::create(HWND parent, int id, HFONT font) {
    hwnd_ = create_control(parent, {.cls = WC_LISTVIEWW,
                                    .id = id,
                                    .style = WS_TABSTOP | WS_VSCROLL | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED |
                                             LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                                    .ex_style = WS_EX_CLIENTEDGE});
    if (hwnd_ == nullptr) return false;
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    if (SendMessageW(hwnd_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)) == -1) return false;
    // The row's state in words, as a second column nobody sees (the row is drawn whole): the
    // system's accessibility proxy reads sub-item texts, so sent, skip and the next row to send
    // reach a screen reader, which reads no colours.
    column.cx = 0;
    column.iSubItem = STATE_COLUMN;
    if (SendMessageW(hwnd_, LVM_INSERTCOLUMNW, STATE_COLUMN, reinterpret_cast<LPARAM>(&column)) == -1) return false;
    SendMessageW(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    set_font(font);
    SendMessageW(hwnd_, LVM_SETBKCOLOR, 0, colour(palette_.row));
    // Our procedure goes in front of the control's by replacing it, not through the common
    // controls' subclass chain: that chain looks itself up in a window property at every message,
    // twice, and where a property is kept outside the process (Wine's server) each look is a round
    // trip. The list is asked for its selection on the way to every send.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    list_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RowList::window_proc)));
    return list_proc_ != nullptr;
}

LRESULT CALLBACK RowList::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<RowList*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr || self->list_proc_ == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
    const WNDPROC list_proc = self->list_proc_;
    try {
        if (const auto handled = self->on_pointer(msg, wp, lp)) return *handled;
    } catch (...) {
        // Nothing crosses into the control's own procedure; the user learns what failed.
        report_current_exception();
    }
    if (msg == WM_NCDESTROY) {
        // The control's last message goes to its own procedure, which is put back first.
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(list_proc));
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->list_proc_ = nullptr;
        return CallWindowProcW(list_proc, hwnd, msg, wp, lp);
    }
    if (selects_a_range(msg, wp)) {
        // The control repaints row by row as it selects them; with redraw off a 100,000-row range
        // costs one repaint instead of one invalidation per row.
        RedrawPause pause(hwnd);
        return CallWindowProcW(list_proc, hwnd, msg, wp, lp);
    }
    return CallWindowProcW(list_proc, hwnd, msg, wp, lp);
}

std::optional<LRESULT> RowList::on_pointer(UINT msg, WPARAM wp, LPARAM lp) {
    if (handlers_ == nullptr) return std::nullopt;
    switch (msg) {
        case WM_LBUTTONDOWN:
            if ((wp & (MK_CONTROL | MK_SHIFT)) != 0) return std::nullopt;
            SetFocus(hwnd_);
            pressed_ = true;
            if (handlers_->row_press) handlers_->row_press(GET_Y_LPARAM(lp));
            return 0;
        case WM_MOUSEMOVE:
            if (!pressed_ || (wp & MK_LBUTTON) == 0) return std::nullopt;
            if (handlers_->row_drag_motion) handlers_->row_drag_motion(GET_Y_LPARAM(lp));
            return 0;
        case WM_LBUTTONUP:
            if (!pressed_) return std::nullopt;
            pressed_ = false;
            if (handlers_->row_drag_release) handlers_->row_drag_release();
            return 0;
        case WM_CANCELMODE:
            pressed_ = false;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

RowListGeometry RowList::geometry() const {
    RowListGeometry g;
    if (hwnd_ == nullptr) return g;
    RECT client{};
    if (GetClientRect(hwnd_, &client)) g.height = client.bottom;
    const auto top = SendMessageW(hwnd_, LVM_GETTOPINDEX, 0, 0);
    g.top_row = top > 0 ? static_cast<std::size_t>(top) : 0;
    const std::size_t count = source_ != nullptr ? source_->row_count() : 0;
    RECT rc{LVIR_BOUNDS, 0, 0, 0};
    if (count > 0 && SendMessageW(hwnd_, LVM_GETITEMRECT, static_cast<WPARAM>(g.top_row), reinterpret_cast<LPARAM>(&rc)) != 0 &&
        rc.bottom > rc.top) {
        g.top_row_y = rc.top;
        g.row_height = rc.bottom - rc.top;
    }
    return g;
}

void RowList::select_rows(const std::vector<std::size_t>& rows) {
    if (hwnd_ == nullptr) return;
    Guard guard(programmatic_);
    RedrawPause pause(hwnd_, rows.size() > static_cast<std::size_t>(MANY_ROWS) || many_selected());
    // One message per row: a drop of 99,999 rows of 100,000 is cheaper as "all rows" less the few
    // that were not moved.
    const std::size_t count = source_ != nullptr ? source_->row_count() : 0;
    const bool most = count > 0 && rows.size() > count / 2 && std::is_sorted(rows.begin(), rows.end()) &&
                      std::adjacent_find(rows.begin(), rows.end()) == rows.end() && rows.back() < count;
    LVITEMW none{};
    none.stateMask = most ? LVIS_FOCUSED : LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    LVITEMW selected{};
    selected.state = selected.stateMask = LVIS_SELECTED;
    if (most) {
        SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&selected));
        LVITEMW cleared{};
        cleared.stateMask = LVIS_SELECTED;
        std::size_t next = 0;
        for (std::size_t row = 0; row < count; ++row) {
            if (next < rows.size() && rows[next] == row) {
                ++next;
                continue;
            }
            SendMessageW(hwnd_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&cleared));
        }
    } else {
        for (const std::size_t row : rows)
            SendMessageW(hwnd_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&selected));
    }
    if (rows.empty()) return;
    LVITEMW focused{};
    focused.state = focused.stateMask = LVIS_FOCUSED;
    SendMessageW(hwnd_, LVM_SETITEMSTATE, rows.front(), reinterpret_cast<LPARAM>(&focused));
    SendMessageW(hwnd_, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(rows.front()));
}

void RowList::scroll_rows(int rows) {
    const RowListGeometry g = geometry();
    if (hwnd_ == nullptr || g.row_height <= 0) return;
    SendMessageW(hwnd_, LVM_SCROLL, 0, static_cast<LPARAM>(rows * g.row_height));
}

bool RowList::capture_pointer() {
    if (hwnd_ == nullptr) return false;
    SetCapture(hwnd_);
    return GetCapture() == hwnd_;
}

void RowList::release_pointer() {
    if (hwnd_ != nullptr && GetCapture() == hwnd_) ReleaseCapture();
}

void RowList::set_font(HFONT font) {
    if (hwnd_ == nullptr || font == nullptr) return;
    // A skipped row's text is struck through: the list's font with the line.
    LOGFONTW skipped{};
    if (GetObjectW(font, sizeof skipped, &skipped) == sizeof skipped) {
        skipped.lfStrikeOut = TRUE;
        skip_font_.reset(CreateFontIndirectW(&skipped));
    }
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void RowList::set_palette(const window::Palette& palette) {
    palette_ = palette;
    if (hwnd_ == nullptr) return;
    SendMessageW(hwnd_, LVM_SETBKCOLOR, 0, colour(palette_.row));
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void RowList::move(int x, int y, int width, int height) {
    if (hwnd_ == nullptr) return;
    MoveWindow(hwnd_, x, y, width, height, TRUE);
    RECT client{};
    if (GetClientRect(hwnd_, &client)) SendMessageW(hwnd_, LVM_SETCOLUMNWIDTH, 0, client.right);
}

bool RowList::many_selected() const {
    return SendMessageW(hwnd_, LVM_GETSELECTEDCOUNT, 0, 0) > MANY_ROWS;
}

void RowList::clear_selection() {
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Clearing "every row" of an owner-data list may visit each row (Wine does), which makes a
    // move in a long list cost the list's length. One selected row at the selection mark is the
    // usual case and is cleared alone (none selected: nothing to do); focus is unique, so the
    // next row to take it takes it over.
    const LRESULT count = SendMessageW(hwnd_, LVM_GETSELECTEDCOUNT, 0, 0);
    if (count == 0) return;
    const LRESULT mark = SendMessageW(hwnd_, LVM_GETSELECTIONMARK, 0, 0);
    if (count == 1 && mark >= 0 &&
        (SendMessageW(hwnd_, LVM_GETITEMSTATE, static_cast<WPARAM>(mark), LVIS_SELECTED) & LVIS_SELECTED) != 0) {
        SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(mark), reinterpret_cast<LPARAM>(&none));
        return;
    }
    SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
}

void RowList::reload() {
    if (hwnd_ == nullptr || source_ == nullptr) return;
    Guard guard(programmatic_);
    RedrawPause pause(hwnd_, many_selected());
    clear_selection();
    // Keeps the scroll position; the count is all an owner-data list holds.
    SendMessageW(hwnd_, LVM_SETITEMCOUNT, source_->row_count(), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void RowList::refresh() {
    if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
}

void RowList::select_only(std::size_t index) {
    if (hwnd_ == nullptr) return;
    Guard guard(programmatic_);
    RedrawPause pause(hwnd_, many_selected());
    clear_selection();
    LVITEMW one{};
    one.state = one.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd_, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&one));
    SendMessageW(hwnd_, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(index));
}

std::vector<std::size_t> RowList::selected() const {
    std::vector<std::size_t> out;
    if (hwnd_ == nullptr) return out;
    const auto count = SendMessageW(hwnd_, LVM_GETSELECTEDCOUNT, 0, 0);
    if (count <= 0) return out;
    // Looking for the next selected row may walk the rows one by one (Wine does): one selected
    // row is usually the selection mark and is found without a walk.
    if (count == 1) {
        const auto mark = SendMessageW(hwnd_, LVM_GETSELECTIONMARK, 0, 0);
        if (mark >= 0 &&
            (SendMessageW(hwnd_, LVM_GETITEMSTATE, static_cast<WPARAM>(mark), LVIS_SELECTED) & LVIS_SELECTED) != 0)
            return {static_cast<std::size_t>(mark)};
    }
    // Every message to the list costs a trip through its subclass (and, under some Windows
    // implementations, a round trip to the window server), so asking row by row for a Shift+End
    // selection of a 100,000-row tab takes seconds. A selection of `count` rows whose first row is
    // `first` and which holds no row after `first + count - 1` is exactly that run: four messages.
    const auto first = SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (first < 0) return out;
    if (count > 1) {
        const auto last = static_cast<WPARAM>(first + count - 1);
        if (SendMessageW(hwnd_, LVM_GETITEMSTATE, last, LVIS_SELECTED) != 0 &&
            SendMessageW(hwnd_, LVM_GETNEXTITEM, last, LVNI_SELECTED) == -1) {
            out.resize(static_cast<std::size_t>(count));
            std::iota(out.begin(), out.end(), static_cast<std::size_t>(first));
            return out;
        }
    }
    // The walk stops at the last selected row instead of running on to the end.
    int i = -1;
    while (out.size() < static_cast<std::size_t>(count) &&
           (i = static_cast<int>(SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) != -1)
        out.push_back(static_cast<std::size_t>(i));
    return out;
}

void RowList::ensure_visible(std::size_t index) {
    if (hwnd_ != nullptr) SendMessageW(hwnd_, LVM_ENSUREVISIBLE, index, FALSE);
}

bool RowList::is_visible(std::size_t index) const {
    if (hwnd_ == nullptr) return false;
    const auto top = static_cast<std::size_t>(SendMessageW(hwnd_, LVM_GETTOPINDEX, 0, 0));
    const auto per_page = static_cast<std::size_t>(SendMessageW(hwnd_, LVM_GETCOUNTPERPAGE, 0, 0));
    return index >= top && index < top + std::max<std::size_t>(per_page, 1);
}

std::optional<std::size_t> RowList::row_nearest(POINT client) const {
    const std::size_t count = source_ != nullptr ? source_->row_count() : 0;
    if (count == 0 || hwnd_ == nullptr) return std::nullopt;
    LVHITTESTINFO hit{};
    hit.pt = client;
    const auto index = SendMessageW(hwnd_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (index >= 0 && static_cast<std::size_t>(index) < count) return static_cast<std::size_t>(index);
    // Beside or below the rows: the row at that height, the last one below the last row.
    const auto top = SendMessageW(hwnd_, LVM_GETTOPINDEX, 0, 0);
    RECT rc{LVIR_BOUNDS, 0, 0, 0};
    if (SendMessageW(hwnd_, LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&rc)) == 0 ||
        rc.bottom <= rc.top)
        return count - 1;
    const long long row = static_cast<long long>(top) + (client.y - rc.top) / (rc.bottom - rc.top);
    return static_cast<std::size_t>(std::clamp<long long>(row, 0, static_cast<long long>(count) - 1));
}

bool RowList::on_notify(const NMHDR& header, const std::function<void()>& selection_changed,
                        const std::function<void()>& activated,
                        const std::function<void(std::optional<std::size_t>, POINT)>& context) {
    if (header.hwndFrom != hwnd_) return false;
    switch (header.code) {
        case LVN_GETDISPINFOW: {
            auto& info = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header));
            if ((info.item.mask & LVIF_TEXT) != 0 && info.item.pszText != nullptr && info.item.cchTextMax > 0 &&
                source_ != nullptr) {
                const auto row = static_cast<std::size_t>(info.item.iItem);
                const std::wstring text = info.item.iSubItem == STATE_COLUMN ? to_wide(source_->row_state_text(row))
                                          : info.item.iSubItem == 0          ? one_line(source_->row_text(row))
                                                                             : std::wstring();
                lstrcpynW(info.item.pszText, text.c_str(), info.item.cchTextMax);
            }
            return true;
        }
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            if (!programmatic_ && (change.uChanged & LVIF_STATE) != 0 && selection_changed) selection_changed();
            return true;
        }
        case LVN_ODSTATECHANGED: {
            const auto& change = reinterpret_cast<const NMLVODSTATECHANGE&>(header);
            if (!programmatic_ && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) != 0 && selection_changed)
                selection_changed();
            return true;
        }
        case NM_CLICK:
            // Some list implementations report a click's selection change only through the click.
            if (!programmatic_ && selection_changed) selection_changed();
            return true;
        case NM_RCLICK: {
            if (!programmatic_ && selection_changed) selection_changed();
            SetFocus(hwnd_);
            POINT screen{};
            GetCursorPos(&screen);
            POINT client = screen;
            ScreenToClient(hwnd_, &client);
            if (context) context(row_nearest(client), screen);
            return true;
        }
        case NM_DBLCLK:
            if (activated) activated();
            return true;
        default:
            return false;
    }
}

bool RowList::on_draw_item(const DRAWITEMSTRUCT& item) {
    if (item.hwndItem != hwnd_ || source_ == nullptr) return false;
    const auto index = static_cast<std::size_t>(item.itemID);
    if (index >= source_->row_count()) return true;
    const RowStyle style = source_->row_style(index);
    // A drag preview shows the order a drop would give; the selection belongs to the old one.
    const bool selected = (item.itemState & ODS_SELECTED) != 0 && !style.preview;
    const window::RowColors colours = window::row_colors(palette_, selected, style.sent, style.skip);
    RECT rc = item.rcItem;
    SetBkColor(item.hDC, colour(colours.background));
    ExtTextOutW(item.hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    SetTextColor(item.hDC, colour(colours.text));
    SetBkMode(item.hDC, TRANSPARENT);
    // The margin holds the sent mark; a skipped row's text is struck through. Both are drawn
    // only: the row's text stays what the list reports for it.
    const int margin = rc.bottom - rc.top;
    if (style.sent) draw_sent_mark(item.hDC, {rc.left + 2, rc.top + 2, rc.left + margin - 2, rc.bottom - 2},
                                   colour(colours.text));
    const std::wstring text = one_line(source_->row_text(index));
    RECT text_rc = rc;
    text_rc.left += margin;
    text_rc.right -= 2;
    const HGDIOBJ skip_font = style.skip && skip_font_ ? static_cast<HGDIOBJ>(skip_font_.get()) : nullptr;
    const SelectedObject font(item.hDC, skip_font);
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &text_rc,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if ((item.itemState & ODS_FOCUS) != 0 && !style.preview) DrawFocusRect(item.hDC, &rc);
    return true;
}

}  // namespace relaydesk::win32
