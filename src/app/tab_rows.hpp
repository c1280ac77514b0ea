#pragma once
// What the owners of the editing dialogs, the snippets and the tab files need from the
// application: the tabs to read, the status line, and the few ways they change the active
// tab's rows. Each change is one undoable step that redraws the list and saves the state.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/state/app_state.hpp"

namespace relaydesk {

// The user's limits on a tab's rows (0 or less: no limit).
struct RowLimits {
    int max_items = 0;
    int max_line_chars = 0;
};

// Rows put into the active tab after the selection.
struct InsertedRows {
    std::size_t count = 0;   // how many went in
    std::size_t capped = 0;  // how many did not fit into the room left in the tab
};

class TabRows {
public:
    virtual ~TabRows() = default;

    virtual const std::vector<TabState>& tabs() const = 0;
    virtual std::size_t active_tab() const = 0;
    // The name a tab shows (its own, or the numbered default).
    virtual std::string tab_name(std::size_t tab) const = 0;
    virtual RowLimits row_limits() const = 0;
    virtual void show_status(const std::string& text) = 0;

    // Selects the row of the active tab and shows it.
    virtual void select_row(std::size_t index) = 0;
    // Replaces the active tab's rows; `sent` replaces the sent marks when given (otherwise they
    // stay on their positions), and the selection stays within the rows.
    virtual void replace_active_rows(std::vector<std::string> rows, std::optional<std::vector<std::size_t>> sent) = 0;
    // Inserts after the selection what fits, selecting the first inserted row.
    virtual InsertedRows insert_after_selection(const std::vector<std::string>& rows) = 0;
};

}  // namespace relaydesk
