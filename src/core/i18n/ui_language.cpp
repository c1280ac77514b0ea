/*
 * Picks the interface language from a locale name. It trims the name, looks for an available code
 * equal to it ignoring case, then for one equal to the part before the first hyphen, and otherwise
 * falls back to DEFAULT_LANGUAGE.
 */
#include "core/i18n/ui_language.hpp"

#include "core/i18n/catalogue.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

namespace {

// The last code equal to `name` ignoring case.
const std::string* match(std::string_view name, const std::vector<std::string>& codes) {
    // The scan keeps going after a hit, so the last case-insensitive match is returned; nullptr
    // when nothing matches.
    const std::string* found = nullptr;
    for (const std::string& code : codes) {
        if (text::ascii_iequals(code, name)) found = &code;
    }
    return found;
}

}  // namespace

std::string resolve_ui_language(std::optional<std::string_view> locale_name,
                                const std::vector<std::string>& available_codes) {
    if (!locale_name) return std::string(DEFAULT_LANGUAGE);
    const std::string_view name = text::trim(*locale_name);
    if (name.empty()) return std::string(DEFAULT_LANGUAGE);
    if (const std::string* code = match(name, available_codes)) return *code;
    // find gives npos when there is no hyphen, so substr then takes the whole name and this second
    // match only repeats the first; "zh-Hant-TW" gives "zh".
    const std::string_view primary = name.substr(0, name.find('-'));
    if (const std::string* code = match(primary, available_codes)) return *code;
    return std::string(DEFAULT_LANGUAGE);
}

}  // namespace relaydesk
