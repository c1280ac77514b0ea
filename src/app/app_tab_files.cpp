// Tab files (TabFiles): the entry points, and what replacing every tab sets off here.
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

void TrellyApp::export_current_tab() { tab_files_.export_current_tab(); }
void TrellyApp::import_into_current_tab() { tab_files_.import_into_current_tab(); }
void TrellyApp::export_all_tabs() { tab_files_.export_all_tabs(); }
void TrellyApp::import_all_tabs() { tab_files_.import_all_tabs(); }
void TrellyApp::reset_all_tabs() { tab_files_.reset_all_tabs(); }

TabFilesHooks TrellyApp::_tab_files_hooks() {
    return TabFilesHooks{
        .sending = [this] { return sending_; },
        .import_options =
            [this] {
                ParseOptions options;
                if (settings_.max_items > 0) options.max_items = static_cast<std::size_t>(settings_.max_items);
                if (settings_.max_line_chars > 0)
                    options.max_line_chars = static_cast<std::size_t>(settings_.max_line_chars);
                options.delimiter = std::string(ITEM_DELIMITERS.front().second);
                for (const auto& [name, separator] : ITEM_DELIMITERS)
                    if (name == settings_.item_delimiter) options.delimiter = std::string(separator);
                return options;
            },
        .take_rows = [this](const ParseResult& result) { _capture_result(result); },
        .replace_all_tabs = [this](std::vector<TabState> tabs) { _replace_all_tabs(std::move(tabs)); },
    };
}

void TrellyApp::_replace_all_tabs(std::vector<TabState> tabs) {
    // A continuous send would go on with rows the user never chose.
    if (continuous_.active()) _stop_continuous_send(tr("status_continuous_send_stopped"));
    state_.tabs = std::move(tabs);
    // The row an open broadcast dialog was opened for went with the old tabs.
    broadcast_row_.reset();
    state_.tabs.resize(TAB_COUNT);
    state_.active_tab = 0;
    undo_history_ = UndoHistory{UNDO_HISTORY_LIMIT};
    find_replace_.forget_last_hit();
    _refresh_tab_labels();
    ui_.select_tab(0);
    _load_items_into_listbox();
    _refresh_undo_redo_menu_state();
    _rebuild_transform_menu();
    _save_state_quietly();
}

}  // namespace relaydesk
