#pragma once
// The main window as a recording fake: every call the application makes leaves a trace the
// scenario can check. The row list models a viewport of `visible_rows` rows.
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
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

    void build_content(UiHandlers h, const RowSource& rows) override {
        handlers = std::move(h);
        source = &rows;
    }
    void set_widget_text(Widget w, const std::string& text) override { widget_text[w] = text; }
    void set_widget_pressed(Widget w, bool pressed) override { widget_pressed[w] = pressed; }
    void set_paste_shortcuts(const std::vector<std::string>& presets, const std::string& current) override {
        paste_presets = presets, paste_current = current;
    }
    void set_tab_labels(const std::vector<std::string>& labels) override { tab_labels = labels; }
    void select_tab(std::size_t index) override { selected_tab = index; }

    void reload_rows() override {
        ++reloads;
        selection.clear();
        top = std::min(top, max_top());
    }
    void refresh_row_styles() override { ++style_refreshes; }
    void select_only_row(std::size_t index) override { selection = {index}; }
    std::vector<std::size_t> selected_rows() override { return {selection.begin(), selection.end()}; }
    void ensure_row_visible(std::size_t index) override {
        if (index < top) top = index;
        else if (index >= top + visible_rows) top = index + 1 - visible_rows;
    }
    bool is_row_visible(std::size_t index) override { return index >= top && index < top + visible_rows; }

    bool ask_yes_no(const std::string& t, const std::string& message) override {
        questions.push_back(t + "|" + message);
        return yes_no_answer;
    }
    std::optional<std::string> ask_wide_text(const std::string& t, const std::string& prompt,
                                             const std::string& initial) override {
        prompts.push_back(t + "|" + prompt + "|" + initial);
        if (text_answers.empty()) return std::nullopt;
        std::optional<std::string> answer = text_answers.front();
        text_answers.pop_front();
        return answer;
    }

    // --- what a user does ---
    void click_rows(std::set<std::size_t> rows) {
        selection = std::move(rows);
        if (handlers.row_selection_changed) handlers.row_selection_changed();
    }
    void click_tab(std::size_t index) {
        selected_tab = index;
        if (handlers.tab_changed) handlers.tab_changed(index);
    }
    void press(Command c) { handlers.command(c); }

    std::vector<std::string> shown_rows() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < source->row_count(); ++i) out.emplace_back(source->row_text(i));
        return out;
    }
    std::string status() const { return statuses.empty() ? std::string() : statuses.back(); }

    std::vector<std::string> statuses;
    std::string title;
    std::string geometry_;
    int min_width = 0, min_height = 0;
    double opacity = 1.0;
    std::filesystem::path icon;
    bool visible = false, withdrawn = false, minimized = false, focused = false, destroyed = false;

    UiHandlers handlers;
    const RowSource* source = nullptr;
    std::map<Widget, std::string> widget_text;
    std::map<Widget, bool> widget_pressed;
    std::vector<std::string> paste_presets;
    std::string paste_current;
    std::vector<std::string> tab_labels;
    std::size_t selected_tab = 0;
    std::set<std::size_t> selection;
    std::size_t top = 0;
    std::size_t visible_rows = 10;
    int reloads = 0, style_refreshes = 0;
    std::vector<std::string> questions;
    bool yes_no_answer = true;
    std::vector<std::string> prompts;
    std::deque<std::optional<std::string>> text_answers;

private:
    std::size_t max_top() const {
        const std::size_t n = source ? source->row_count() : 0;
        return n > visible_rows ? n - visible_rows : 0;
    }
};

}  // namespace relaydesk::sim
