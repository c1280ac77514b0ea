#pragma once
// The main window as a recording fake: every call the application makes leaves a trace the
// scenario can check.
#include <string>
#include <vector>

#include "app/ports/ui.hpp"

namespace relaydesk::sim {

class FakeUi : public Ui {
public:
    void set_status(const std::string& text) override { statuses.push_back(text); }
    void set_title(const std::string& t) override { title = t; }
    void set_geometry(const std::string& g) override { geometry_ = g; }
    std::string geometry() override { return geometry_; }
    void set_min_size(int w, int h) override { min_width = w, min_height = h; }
    void set_opacity(double a) override { opacity = a; }
    void apply_window_icon(const std::filesystem::path& p) override { icon = p; }
    bool is_minimized() override { return minimized; }
    bool is_normal() override { return visible && !minimized; }
    void show() override { visible = true; }
    void withdraw() override { visible = false, withdrawn = true; }
    void show_normal() override { visible = true, withdrawn = false, minimized = false; }
    void raise_and_focus() override { focused = true; }
    void destroy() override { destroyed = true, visible = false; }

    std::string status() const { return statuses.empty() ? std::string() : statuses.back(); }

    std::vector<std::string> statuses;
    std::string title;
    std::string geometry_;
    int min_width = 0, min_height = 0;
    double opacity = 1.0;
    std::filesystem::path icon;
    bool visible = false, withdrawn = false, minimized = false, focused = false, destroyed = false;
};

}  // namespace relaydesk::sim
