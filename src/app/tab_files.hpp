#pragma once
// Tab files: the active tab to and from a text file, all tabs to and from a JSON export, and
// the reset of every tab.
#include <functional>
#include <vector>

#include "app/modal_gate.hpp"
#include "app/tab_rows.hpp"
#include "core/parsing/clipboard_parser.hpp"
#include "core/state/app_state.hpp"

namespace relaydesk {

// What the tab files need from the application besides the tabs.
struct TabFilesHooks {
    // True while a delivery runs: replacing every tab then would pull its row away.
    std::function<bool()> sending;
    // How an imported text is split into rows and limited: as a capture does.
    std::function<ParseOptions()> import_options;
    // Takes imported rows into the active tab as a capture would.
    std::function<void(const ParseResult&)> take_rows;
    // Replaces every tab (a continuous send stops first); the first tab becomes active.
    std::function<void(std::vector<TabState>)> replace_all_tabs;
};

class TabFiles {
public:
    TabFiles(ModalGate& modal, TabRows& rows, TabFilesHooks hooks) noexcept
        : modal_(modal), rows_(rows), hooks_(std::move(hooks)) {}

    void export_current_tab();
    void import_into_current_tab();
    void export_all_tabs();
    void import_all_tabs();
    void reset_all_tabs();

private:
    // True (with the reason on the status line) while a delivery runs.
    bool refused_while_sending();

    ModalGate& modal_;
    TabRows& rows_;
    TabFilesHooks hooks_;
};

}  // namespace relaydesk
