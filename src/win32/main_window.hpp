#pragma once
// The main top-level window: its class, its controls and the Ui port over them.
#include <windows.h>

#include <functional>
#include <string>

#include "app/ports/ui.hpp"
#include "win32/content_controls.hpp"
#include "win32/handles.hpp"
#include "win32/row_list.hpp"

namespace relaydesk::win32 {

// What the window reports to the application.
struct MainWindowEvents {
    std::function<void()> close_request;  // title-bar close, Alt+F4
    std::function<void()> unmap;          // minimised or hidden
    std::function<void()> configure;      // moved or resized
};

class MainWindow : public Ui {
public:
    MainWindow();
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND hwnd() const noexcept { return hwnd_; }
    bool alive() const noexcept { return hwnd_ != nullptr; }
    void set_events(MainWindowEvents events) { events_ = std::move(events); }

    // Ui
    void set_status(const std::string& text) override;
    void set_title(const std::string& title) override;
    void set_geometry(const std::string& geometry) override;
    std::string geometry() override;
    void set_min_size(int width, int height) override;
    void set_opacity(double alpha) override;
    void apply_window_icon(const std::filesystem::path& icon_path) override;
    bool is_minimized() override;
    bool is_normal() override;
    void show() override;
    void withdraw() override;
    void show_normal() override;
    void raise_and_focus() override;
    void destroy() override;

    void build_content(UiHandlers handlers, const RowSource& rows) override;
    void set_widget_text(Widget widget, const std::string& text) override;
    void set_widget_pressed(Widget widget, bool pressed) override;
    void set_paste_shortcuts(const std::vector<std::string>& presets, const std::string& current) override;
    void set_tab_labels(const std::vector<std::string>& labels) override;
    void select_tab(std::size_t index) override;
    void reload_rows() override;
    void refresh_row_styles() override;
    void select_only_row(std::size_t index) override;
    std::vector<std::size_t> selected_rows() override;
    void ensure_row_visible(std::size_t index) override;
    bool is_row_visible(std::size_t index) override;
    bool ask_yes_no(const std::string& title, const std::string& message) override;
    std::optional<std::string> ask_wide_text(const std::string& title, const std::string& prompt,
                                             const std::string& initial) override;

    // Keys handled before any window of the program sees them: the application-wide shortcuts
    // everywhere, the row list's keys while it has the focus. True when the message was used.
    bool pre_translate(const MSG& msg);

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void create_controls();
    void apply_font();
    void layout();
    int scale(int px) const;
    double scale_factor() const;
    void post_selection_changed();

    HWND hwnd_ = nullptr;
    HWND status_ = nullptr;
    UniqueFont font_;
    UniqueIcon icon_big_;
    UniqueIcon icon_small_;
    int min_width_ = 0;
    int min_height_ = 0;
    MainWindowEvents events_;
    UiHandlers handlers_;
    ContentControls controls_;
    RowList rows_;
    bool content_built_ = false;
    bool selection_change_posted_ = false;
};

}  // namespace relaydesk::win32
