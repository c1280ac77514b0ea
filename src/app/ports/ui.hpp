#pragma once
// What the commands need from the main window and its widgets, grouped by concern: each part
// can be handed alone to what needs only it (the edge dock gets the window). The Windows side
// implements all of it with real controls; tests implement it with a recording fake.
#include "app/ports/dialog_ui.hpp"
#include "app/ports/menu_ui.hpp"
#include "app/ports/row_list_ui.hpp"
#include "app/ports/widget_ui.hpp"
#include "app/ports/window_ui.hpp"

namespace relaydesk {

class Ui : public WindowUi, public WidgetUi, public RowListUi, public DialogUi, public MenuUi {
public:
    ~Ui() override = default;
};

}  // namespace relaydesk
