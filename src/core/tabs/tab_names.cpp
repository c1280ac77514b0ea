/*
 * Derives tab labels and applies tab moves to the model. tab_display_name shows a stored name on
 * one line and falls back to TAB_n. normalized_tab_name turns what the user typed into the name to
 * store, where empty means the default. move_tab checks both positions, writes default names into
 * unnamed tabs, rotates the one record into place and remaps the active index with
 * tab_index_after_reorder, the same mapping that rekey_after_tab_reorder uses for per-tab maps.
 */
#include "core/tabs/tab_names.hpp"

#include <algorithm>

#include "core/text/utf8.hpp"

namespace relaydesk {

// position is 0-based, so position 0 gives TAB_1.
std::string default_tab_name(std::size_t position) { return "TAB_" + std::to_string(position + 1); }

namespace {
// Characters that would break a one-line label (line and paragraph breaks, other controls).
bool breaks_label(char32_t c) noexcept { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// Each code point is decoded and encoded again, and every label-breaking one becomes a single
// space, so the length in code points stays the same.
std::string one_line(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        const char32_t c = text::decode_next(s, pos);
        text::append_utf8(out, breaks_label(c) ? U' ' : c);
    }
    return out;
}
}  // namespace

std::string tab_display_name(std::string_view stored_name, std::size_t position) {
    // A name from a hand-edited state file may be anything: the label stays one short line.
    const std::string label = one_line(text::cp_prefix(stored_name, MAX_TAB_NAME_LENGTH));
    // A label that shows nothing, such as a stored name made only of line breaks, falls back to
    // the default.
    return text::is_blank(label) ? default_tab_name(position) : label;
}

std::string tab_display_name(const AppState& state, std::size_t position) {
    return tab_display_name(position < state.tabs.size() ? std::string_view(state.tabs[position].name) : "", position);
}

std::string normalized_tab_name(std::string_view entered, std::size_t position) {
    const std::string cleaned = one_line(entered);
    // Trimmed before cutting, so leading spaces do not use up the 20 code points; entering " TAB_3
    // " at position 2 stores an empty name.
    const std::string_view name = text::cp_prefix(text::trim(cleaned), MAX_TAB_NAME_LENGTH);
    if (name == default_tab_name(position)) return {};
    return std::string(name);
}

bool can_reorder_tab(std::ptrdiff_t source, std::ptrdiff_t target) noexcept {
    const auto valid = [](std::ptrdiff_t p) { return p >= 0 && p < static_cast<std::ptrdiff_t>(TAB_COUNT); };
    return valid(source) && valid(target);
}

std::size_t tab_index_after_reorder(std::size_t index, std::size_t source, std::size_t target) noexcept {
    if (index == source) return target;
    // Moving right: the tabs after source up to target shift one left; with source 1 and target 4,
    // tabs 2..4 become 1..3.
    if (source < target && source < index && index <= target) return index - 1;
    // Moving left: the tabs from target up to just before source shift one right.
    if (target < source && target <= index && index < source) return index + 1;
    return index;
}

void materialize_default_tab_names(std::vector<TabState>& tabs) {
    for (std::size_t position = 0; position < tabs.size(); ++position) {
        if (tabs[position].name.empty()) tabs[position].name = default_tab_name(position);
    }
}

TabMoveOutcome move_tab(AppState& state, std::ptrdiff_t source, std::ptrdiff_t target) {
    if (!can_reorder_tab(source, target)) return TabMoveOutcome::Unavailable;
    if (source == target) return TabMoveOutcome::Unchanged;

    state.current_tab();  // restores ten tabs and a valid active index before they are moved
    const std::size_t active = state.active_tab;
    materialize_default_tab_names(state.tabs);
    const auto from = state.tabs.begin() + source;
    const auto to = state.tabs.begin() + target;
    if (source < target) {
        // Rotates [source, target] one step left, so the moved tab ends at target and the others
        // shift one left.
        std::rotate(from, from + 1, to + 1);
    } else {
        // Rotates [target, source] one step right, so the moved tab ends at target and the others
        // shift one right.
        std::rotate(to, from, from + 1);
    }
    state.active_tab = tab_index_after_reorder(active, static_cast<std::size_t>(source), static_cast<std::size_t>(target));
    return TabMoveOutcome::Moved;
}

}  // namespace relaydesk
