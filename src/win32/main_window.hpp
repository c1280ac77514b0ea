#pragma once
// The main top-level window: its class, its controls and the Ui port over them.
#include <windows.h>

#include <functional>
#include <string>

#include "app/ports/ui.hpp"
#include "win32/handles.hpp"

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

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void create_controls();
    void apply_font();
    void layout();
    int scale(int px) const;

    HWND hwnd_ = nullptr;
    HWND status_ = nullptr;
    UniqueFont font_;
    UniqueIcon icon_big_;
    UniqueIcon icon_small_;
    int min_width_ = 0;
    int min_height_ = 0;
    MainWindowEvents events_;
};

}  // namespace relaydesk::win32
