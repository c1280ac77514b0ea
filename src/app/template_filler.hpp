#pragma once
// Fill template variables: one field per {{name}} of the active tab, applied as one undoable change.
#include <cstddef>
#include <string>
#include <vector>

#include "app/ports/dialog_ui.hpp"
#include "app/tab_rows.hpp"

namespace relaydesk {

class TemplateFiller {
public:
    TemplateFiller(DialogUi& ui, TabRows& rows) noexcept : ui_(ui), rows_(rows) {}

    // Opens the dialog for the active tab's variables, or brings the open one to the front.
    void open();
    // Apply: the fields' texts, in the order of the names the dialog was opened with.
    void apply(const std::vector<std::string>& values);

private:
    DialogUi& ui_;
    TabRows& rows_;
    // Fixed while the dialog is open, for the tab it was opened on.
    std::vector<std::string> names_;
    std::size_t tab_ = 0;
};

}  // namespace relaydesk
