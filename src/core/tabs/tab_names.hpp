#pragma once
// Tab names and tab moves: default and display names, the rename rule, and where every tab,
// the active one and each tab's history end up when one tab moves.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/state/app_state.hpp"

namespace relaydesk {

inline constexpr std::size_t MAX_TAB_NAME_LENGTH = 20;  // code points

// "TAB_" and the 1-based position: TAB_1 .. TAB_10.
std::string default_tab_name(std::size_t position);

// The stored name, or the default name of the position when none is stored. A stored name is
// shown on one line (control characters and line breaks as spaces) and at most
// MAX_TAB_NAME_LENGTH long; one that shows nothing gives the default name.
std::string tab_display_name(std::string_view stored_name, std::size_t position);
std::string tab_display_name(const AppState& state, std::size_t position);

// The name to store after the user entered `entered` for the tab at `position`: control
// characters and line breaks made spaces, trimmed, cut to MAX_TAB_NAME_LENGTH, and empty when
// that is the position's own default name (so a name of nothing visible restores the default).
std::string normalized_tab_name(std::string_view entered, std::size_t position);

// Both positions name a tab. Signed, so a move left of the first tab is simply refused.
bool can_reorder_tab(std::ptrdiff_t source, std::ptrdiff_t target) noexcept;

// The new position of the tab at `index` after the tab at `source` moved to `target`.
std::size_t tab_index_after_reorder(std::size_t index, std::size_t source, std::size_t target) noexcept;

// Stores the default name of its current position in every unnamed tab, so each keeps showing
// the same label after a move.
void materialize_default_tab_names(std::vector<TabState>& tabs);

enum class TabMoveOutcome {
    Unavailable,  // a position outside the tabs: nothing changed
    Unchanged,    // source and target are the same tab
    Moved,
};

// The model's part of a tab move: default names materialized, the record taken out at `source`
// and inserted at `target`, and the active tab followed to its new position.
TabMoveOutcome move_tab(AppState& state, std::ptrdiff_t source, std::ptrdiff_t target);

// A per-tab map (undo or redo histories) re-keyed so every entry stays with its tab.
template <class V>
std::map<std::size_t, V> rekey_after_tab_reorder(std::map<std::size_t, V> by_tab, std::size_t source,
                                                 std::size_t target) {
    std::map<std::size_t, V> moved;
    for (auto& [key, value] : by_tab) moved.emplace(tab_index_after_reorder(key, source, target), std::move(value));
    return moved;
}

}  // namespace relaydesk
