// The token estimate box: the selected row's and the whole tab's rough token counts.
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/tokens/token_estimate.hpp"

namespace relaydesk {

// Shows the tab's total estimate and its row count. When a row is selected, that row's own
// estimate goes on a line above.
void TrellyApp::show_token_estimate() {
    const std::vector<std::string>& rows = state_.items();
    std::string message = tr("dialog_token_estimate_tab",
                             {{"tokens", static_cast<long long>(tokens::estimate_tokens_total(rows))},
                              {"count", static_cast<long long>(rows.size())}});
    // The bounds check skips a selection that points past the rows.
    if (const auto index = _current_index(); index && *index < rows.size())
        message = tr("dialog_token_estimate_selected",
                     {{"tokens", static_cast<long long>(tokens::estimate_tokens(rows[*index]))}}) +
                  "\n" + message;
    modal_.show_info(tr("dialog_token_estimate_title"), message);
}

}  // namespace relaydesk
