// Fill template variables: one field per {{name}} of the active tab, applied as one undoable change.
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/templates/template_variables.hpp"

namespace relaydesk {

void TrellyApp::open_fill_template_dialog() {
    // An open dialog is raised rather than rebuilt.
    if (ui_.edit_dialog_open(EditDialog::template_variables)) {
        ui_.raise_edit_dialog(EditDialog::template_variables);
        return;
    }
    std::vector<std::string> names = templates::extract_template_variables(state_.items());
    // When no row of the active tab holds a variable there is nothing to fill, so no dialog opens.
    if (names.empty()) {
        set_status(tr("status_template_none_found"));
        return;
    }
    TemplateDialogTexts texts{tr("dialog_template_title"), tr("dialog_template_prompt"), {}, tr("dialog_template_apply"),
                              tr("dialog_close")};
    texts.labels.reserve(names.size());
    // Each field is labelled with its variable in braces, in the order the names were extracted.
    // Values come back in that same order.
    for (const std::string& name : names) texts.labels.push_back("{{" + name + "}}");
    // The names are fixed while the dialog is open; Apply checks the tab is still the same.
    _template_names = std::move(names);
    _template_dialog_tab_index = state_.active_tab;
    ui_.show_template_dialog(texts, [this](const std::vector<std::string>& values) { _apply_template_variables(values); });
}

void TrellyApp::_apply_template_variables(const std::vector<std::string>& values) {
    templates::TemplateValues filled;
    // Pairs each value with the name at the same position and ignores any surplus on the longer
    // side. Empty fields are left out of the fill.
    for (std::size_t n = 0; n < values.size() && n < _template_names.size(); ++n)
        if (!values[n].empty()) filled.emplace(_template_names[n], values[n]);  // blanks are a value
    if (filled.empty()) {
        set_status(tr("status_template_empty_input"));
        return;
    }
    // Checked after the input, so an empty form reports the empty input even when the tab has
    // changed.
    if (state_.active_tab != _template_dialog_tab_index) {
        set_status(tr("status_template_wrong_tab"));
        return;
    }
    std::vector<std::string> rows = templates::apply_template_variables(state_.items(), filled);
    // When no row holds any of the filled names, the rows stay equal and no undo step is recorded.
    if (rows == state_.items()) {
        set_status(tr("status_template_no_change"));
        return;
    }
    _push_undo_snapshot();
    state_.items() = std::move(rows);
    _load_items_into_listbox();
    _save_state_quietly();
    // The count is the number of variables filled, not the number of rows changed.
    set_status(tr("status_template_applied", {{"count", static_cast<long long>(filled.size())}}));
}

}  // namespace relaydesk
