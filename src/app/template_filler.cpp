/*
 * Collects the {{name}} variables of the active tab, shows one field per name, and replaces the
 * tab's rows with the filled-in text. open stores the names and the tab index, and apply relies on
 * both. apply pairs values with names by position and refuses when the active tab has changed.
 * When nothing was filled in or nothing changed, it leaves the rows as they are and reports this
 * on the status line.
 */
#include "app/template_filler.hpp"

#include "core/i18n/translator.hpp"
#include "core/templates/template_variables.hpp"

namespace relaydesk {

void TemplateFiller::open() {
    if (ui_.edit_dialog_open(EditDialog::template_variables)) {
        ui_.raise_edit_dialog(EditDialog::template_variables);
        return;
    }
    const std::size_t tab = rows_.active_tab();
    std::vector<std::string> names = templates::extract_template_variables(rows_.tabs().at(tab).items);
    if (names.empty()) {
        rows_.show_status(tr("status_template_none_found"));
        return;
    }
    TemplateDialogTexts texts{tr("dialog_template_title"), tr("dialog_template_prompt"), {}, tr("dialog_template_apply"),
                              tr("dialog_close")};
    texts.labels.reserve(names.size());
    for (const std::string& name : names) texts.labels.push_back("{{" + name + "}}");
    // Apply checks the tab is still the same.
    names_ = std::move(names);
    tab_ = tab;
    ui_.show_template_dialog(texts, [this](const std::vector<std::string>& values) { apply(values); });
}

void TemplateFiller::apply(const std::vector<std::string>& values) {
    templates::TemplateValues filled;
    // Values or names beyond the shorter list are ignored, and an empty field leaves its variable
    // untouched: with names {a, b} and values {"x", ""}, only a is filled.
    for (std::size_t n = 0; n < values.size() && n < names_.size(); ++n)
        if (!values[n].empty()) filled.emplace(names_[n], values[n]);  // blanks are a value
    if (filled.empty()) {
        rows_.show_status(tr("status_template_empty_input"));
        return;
    }
    if (rows_.active_tab() != tab_) {
        rows_.show_status(tr("status_template_wrong_tab"));
        return;
    }
    const std::vector<std::string>& current = rows_.tabs().at(tab_).items;
    std::vector<std::string> rows = templates::apply_template_variables(current, filled);
    // When the substitution changed no text, no undoable step is made and the status says so.
    if (rows == current) {
        rows_.show_status(tr("status_template_no_change"));
        return;
    }
    rows_.replace_active_rows(std::move(rows), std::nullopt);
    rows_.show_status(tr("status_template_applied", {{"count", static_cast<long long>(filled.size())}}));
}

}  // namespace relaydesk
