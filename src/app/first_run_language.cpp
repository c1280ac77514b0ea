/*
 * Collects the code of every available language and lets resolve_ui_language choose one for the
 * environment's UI locale.
 */
#include "app/first_run_language.hpp"

#include <vector>

#include "core/i18n/translator.hpp"
#include "core/i18n/ui_language.hpp"

namespace relaydesk {

std::string first_run_language(Environment& environment) {
    std::vector<std::string> codes;
    for (const auto& [code, name] : available_languages()) codes.push_back(code);
    return resolve_ui_language(environment.ui_locale(), codes);
}

}  // namespace relaydesk
