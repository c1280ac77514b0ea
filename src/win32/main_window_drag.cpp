// The main window's part of dragging rows and tabs: the list's geometry, selection and
// scrolling, the pointer capture and the two floating labels.
#include "win32/main_window.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
// A row with line breaks is shown on one line, as in the list.
std::wstring one_line(const std::string& text) {
    std::wstring w = to_wide(text.substr(0, 2000));
    for (wchar_t& c : w)
        if (c == L'\r' || c == L'\n' || c == L'\t') c = L' ';
    return w;
}
}  // namespace

RowListGeometry MainWindow::row_list_geometry() { return rows_.geometry(); }
void MainWindow::select_rows(const std::vector<std::size_t>& rows) { rows_.select_rows(rows); }
void MainWindow::scroll_rows(int rows) { rows_.scroll_rows(rows); }
bool MainWindow::capture_row_pointer() { return rows_.capture_pointer(); }
void MainWindow::release_row_pointer() { rows_.release_pointer(); }

void MainWindow::show_row_drag_label(const std::string& text, int top, int height) {
    if (hwnd() == nullptr || rows_.hwnd() == nullptr) return;
    row_drag_label_.show(hwnd(), one_line(text), font_.get(), scale_factor());
    move_row_drag_label(top, height);
}

void MainWindow::move_row_drag_label(int top, int height) {
    HWND list = rows_.hwnd();
    RECT client{};
    if (list == nullptr || !GetClientRect(list, &client)) return;
    POINT origin{0, top};
    if (!ClientToScreen(list, &origin)) return;
    row_drag_label_.place(origin.x, origin.y, client.right, height);
}

void MainWindow::hide_row_drag_label() { row_drag_label_.hide(); }

void MainWindow::show_tab_drag_label(const std::string& text) {
    if (hwnd() != nullptr) tab_drag_label_.show(hwnd(), to_wide(text), font_.get(), scale_factor());
}

void MainWindow::place_tab_drag_label(ScreenPoint top_left, double opacity) {
    tab_drag_label_.set_opacity(opacity);
    tab_drag_label_.place(static_cast<int>(top_left.x), static_cast<int>(top_left.y));
}

void MainWindow::hide_tab_drag_label() { tab_drag_label_.hide(); }

}  // namespace relaydesk::win32
