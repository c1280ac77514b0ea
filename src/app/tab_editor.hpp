#pragma once
// The tab text editor: a tab as plain text in a non-modal window, applied back as one undoable
// change that keeps the sent marks of rows whose text survived.
#include <cstddef>
#include <optional>
#include <string>

#include "app/ports/dialog_ui.hpp"
#include "app/tab_rows.hpp"

namespace relaydesk {

class TabEditor {
public:
    TabEditor(DialogUi& ui, TabRows& rows) noexcept : ui_(ui), rows_(rows) {}

    // Opens the editor on the active tab, or brings the open one to the front.
    void open();
    // The editor's buttons: Apply (and Close), Reload.
    void apply(const std::string& text, bool close);
    void reload();

private:
    // True when the tab changed.
    bool apply_text(const std::string& text);
    std::string count_label(std::string_view text) const;

    DialogUi& ui_;
    TabRows& rows_;
    // The position of the tab the open editor belongs to.
    std::optional<std::size_t> tab_;
};

}  // namespace relaydesk
