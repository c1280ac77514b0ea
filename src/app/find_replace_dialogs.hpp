#pragma once
// Find and Find & Replace over the active tab's rows, and their two modeless dialogs.
#include <cstddef>
#include <optional>
#include <string>

#include "app/ports/dialog_ui.hpp"
#include "app/tab_rows.hpp"

namespace relaydesk {

class FindReplaceDialogs {
public:
    FindReplaceDialogs(DialogUi& ui, TabRows& rows) noexcept : ui_(ui), rows_(rows) {}

    // Opens the dialog, or brings the open one to the front.
    void open_find();
    void open_replace();
    // The dialogs' buttons.
    void find_next(const std::string& query, bool use_regex);
    void replace_all(const std::string& query, const std::string& replacement, bool use_regex);

    // The row the last Find stopped at; the next Find starts after it.
    std::optional<std::size_t> last_hit() const noexcept { return last_hit_; }
    // The rows were replaced wholesale: the next Find starts at the top.
    void forget_last_hit() noexcept { last_hit_.reset(); }

private:
    DialogUi& ui_;
    TabRows& rows_;
    std::optional<std::size_t> last_hit_;
};

}  // namespace relaydesk
