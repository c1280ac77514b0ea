// The per-tab "Clean up text on send" submenu: five switches and the case, stored with the
// active tab and rebuilt whenever another tab becomes active.
#include <array>

#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

namespace {

struct FlagEntry {
    const char* label_key;
    bool TextTransform::*flag;
};

constexpr std::array<FlagEntry, 5> TEXT_TRANSFORM_FLAGS{{
    {"text_transform_fullwidth_ascii_to_halfwidth", &TextTransform::fullwidth_ascii_to_halfwidth},
    {"text_transform_halfwidth_kana_to_fullwidth", &TextTransform::halfwidth_kana_to_fullwidth},
    {"text_transform_remove_line_breaks", &TextTransform::remove_line_breaks},
    {"text_transform_collapse_whitespace", &TextTransform::collapse_whitespace},
    {"text_transform_trim", &TextTransform::trim},
}};

constexpr std::array<std::pair<const char*, const char*>, 3> TEXT_TRANSFORM_CASE_MODES{{
    {"none", "text_transform_case_none"},
    {"upper", "text_transform_case_upper"},
    {"lower", "text_transform_case_lower"},
}};

std::function<std::string()> label_of(const char* key) {
    return [key] { return tr(key); };
}

}  // namespace

void TrellyApp::_rebuild_transform_menu() {
    const int cascade = menus_.id_of(Submenu::transform);
    if (cascade == 0) return;
    Menu entries;
    // Entries read the active tab's transform when shown and write it when chosen, so a tab
    // switch only has to refresh the marks.
    for (const FlagEntry& f : TEXT_TRANSFORM_FLAGS) {
        entries.push_back(menu_check(
            menus_.ids(), f.label_key, label_of(f.label_key), [this, f] { return state_.current_tab().transform.*f.flag; },
            [this, f] {
                TextTransform t = state_.current_tab().transform;
                t.*f.flag = !(t.*f.flag);
                _on_text_transform_changed(std::move(t));
            }));
    }
    entries.push_back(menu_separator(menus_.ids()));
    for (const auto& [mode, key] : TEXT_TRANSFORM_CASE_MODES) {
        const std::string value = mode;
        entries.push_back(menu_radio(
            menus_.ids(), key, label_of(key), [this, value] { return state_.current_tab().transform.case_ == value; },
            [this, value] {
                TextTransform t = state_.current_tab().transform;
                t.case_ = value;
                _on_text_transform_changed(std::move(t));
            }));
    }
    _set_submenu(cascade, std::move(entries));
}

void TrellyApp::_on_text_transform_changed(TextTransform transform) {
    state_.current_tab().transform = std::move(transform);
    _save_state_quietly();
}

}  // namespace relaydesk
