#pragma once
// The tab model: ten fixed tabs of rows with their sent marks, selection, name and transform.
#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/state/text_transform.hpp"

namespace relaydesk {

inline constexpr std::size_t TAB_COUNT = 10;

// Default global hotkeys; the settings alone store the hotkeys.
inline const std::map<std::string, std::string>& default_hotkeys() {
    static const std::map<std::string, std::string> hotkeys{{"capture", "Ctrl+Alt+C"}, {"send", "Ctrl+Alt+V"}};
    return hotkeys;
}

struct TabState {
    std::vector<std::string> items;
    std::vector<std::size_t> sent_indices;  // ascending, unique, each < items.size()
    std::size_t selected_index = 0;         // valid row index, or 0 for an empty tab
    std::string name;                       // empty: the default name
    TextTransform transform;

    friend bool operator==(const TabState&, const TabState&) = default;
};

struct AppState {
    std::vector<TabState> tabs = std::vector<TabState>(TAB_COUNT);
    std::size_t active_tab = 0;

    // Clamps active_tab into the tab range (storing it), then returns that tab.
    TabState& current_tab();
    // The active tab for a reader: active_tab clamped into the tab range, nothing stored.
    const TabState& current_tab() const { return tabs.at(std::min(active_tab, tabs.size() - 1)); }
    std::vector<std::string>& items() { return current_tab().items; }
    std::vector<std::size_t>& sent_indices() { return current_tab().sent_indices; }
    std::size_t& selected_index() { return current_tab().selected_index; }

    friend bool operator==(const AppState&, const AppState&) = default;
};

}  // namespace relaydesk
