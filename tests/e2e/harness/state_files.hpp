// State files for end-to-end tests: written by hand (not by the program's writer) and read back
// from what the program wrote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace relaydesk::e2e {

// A JSON string literal for `text` (quotes, backslashes and control characters escaped).
std::string json_string(std::string_view text);

// A state file whose first tab holds `rows`.
std::string state_with_rows(const std::vector<std::string>& rows, std::vector<int> sent = {}, int selected = 0);

// Rows of the first tab as the program wrote them (one row per line, JSON escapes left as they are).
std::vector<std::string> first_tab_rows(const std::string& state);

// The first tab's selected row; -1 when the file has none.
int first_tab_selected(const std::string& state);

// The first tab's sent marks.
std::vector<int> first_tab_sent(const std::string& state);

// A state file with one row per tab ("tab 1" .. "tab 10") and the given active tab.
std::string state_with_one_row_per_tab(int active_tab = 0);

// Each tab's "name" and first row, in tab order, and the active tab (-1 when absent).
std::vector<std::string> tab_names(const std::string& state);
std::vector<std::string> tab_first_rows(const std::string& state);
int active_tab(const std::string& state);

// Each tab's sent marks, in tab order.
std::vector<std::vector<int>> tab_sent_marks(const std::string& state);

}  // namespace relaydesk::e2e
