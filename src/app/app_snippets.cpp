// Snippets (SnippetLibrary): the entry points and the Snippets submenu.
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

// Both entry points hand the work to the snippet library, as the menu entries below do.
void TrellyApp::_save_current_tab_as_snippet() { snippet_library_.save_current_tab(); }
void TrellyApp::_open_manage_snippets_dialog() { snippet_library_.open_manager(); }

// Rebuilds the Snippets submenu from the library's current list: Save current tab, a separator,
// then either a greyed placeholder or one entry per snippet in list order, another separator, and
// Manage. The new entries replace whatever the submenu held before.
void TrellyApp::_build_snippets_menu() {
    MenuIds& ids = menus_.ids();
    Menu entries;
    entries.push_back(menu_command(
        ids, "menu_snippet_save_current_tab", [] { return tr("menu_snippet_save_current_tab"); },
        [this] { snippet_library_.save_current_tab(); }));
    entries.push_back(menu_separator(ids));
    const std::vector<Snippet>& snippets = snippet_library_.snippets();
    if (snippets.empty()) {
        MenuEntry none = menu_command(ids, "menu_snippets_none_saved", [] { return tr("menu_snippets_none_saved"); }, {});
        // Both the source and the current value are false, so a later refresh of the entry's
        // enabled state still leaves the placeholder disabled.
        none.enabled_source = [] { return false; };
        none.enabled = false;
        entries.push_back(std::move(none));
    }
    for (std::size_t i = 0; i < snippets.size(); ++i) {
        // The entry finds its snippet by position when chosen: the list may have changed since.
        const std::string label = snippet_label(snippets[i].name);
        // The label is copied once, when the menu is built, so a renamed snippet shows its new
        // name only after the menu is rebuilt.
        entries.push_back(menu_command(ids, {}, [label] { return label; }, [this, i] { snippet_library_.insert(i); }));
    }
    entries.push_back(menu_separator(ids));
    entries.push_back(menu_command(
        ids, "menu_snippets_manage", [] { return tr("menu_snippets_manage"); },
        [this] { snippet_library_.open_manager(); }));
    _set_submenu(menus_.id_of(Submenu::snippets), std::move(entries));
}

}  // namespace relaydesk
