// Snippets: named lists of rows kept in their own file, reached from the Snippets submenu and
// the manager window.
#include <algorithm>

#include "app/trelly_app.hpp"
#include "core/files/file_io.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

namespace {

// Set while a question of the manager is open: the question pumps messages, and the manager's
// buttons must not act on a list the answer is about to change.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

std::vector<std::string> names_of(const std::vector<Snippet>& snippets, std::optional<std::size_t> except = {}) {
    std::vector<std::string> names;
    names.reserve(snippets.size());
    for (std::size_t i = 0; i < snippets.size(); ++i)
        if (i != except) names.push_back(snippets[i].name);
    return names;
}

}  // namespace

std::optional<std::string> TrellyApp::_read_snippets() {
    LoadedSnippets loaded = load_snippets_file(paths_.snippets_path());
    _snippets = std::move(loaded.snippets);
    // Kept aside at the first save, as the state file is; until then the user hears why the
    // list is empty.
    snippets_aside_pending_ = loaded.unreadable;
    if (loaded.unreadable) return tr("status_snippets_unreadable");
    return std::nullopt;
}

bool TrellyApp::_write_snippets() {
    try {
        if (snippets_aside_pending_) {
            files::keep_aside_before_replacing(paths_.snippets_path());
            snippets_aside_pending_ = false;
        }
        save_snippets(_snippets, paths_.snippets_path());
        snippets_unsaved_ = false;
        return true;
    } catch (const files::FileError& e) {
        // The change stays in memory, so the next successful save (or closing) still writes it.
        snippets_unsaved_ = true;
        set_status(tr("status_snippets_save_failed", {{"error", e.what()}}));
        return false;
    }
}

void TrellyApp::_build_snippets_menu() {
    MenuIds& ids = menus_.ids();
    Menu entries;
    entries.push_back(menu_command(
        ids, "menu_snippet_save_current_tab", [] { return tr("menu_snippet_save_current_tab"); },
        [this] { _save_current_tab_as_snippet(); }));
    entries.push_back(menu_separator(ids));
    if (_snippets.empty()) {
        MenuEntry none = menu_command(ids, "menu_snippets_none_saved", [] { return tr("menu_snippets_none_saved"); }, {});
        none.enabled_source = [] { return false; };
        none.enabled = false;
        entries.push_back(std::move(none));
    }
    for (std::size_t i = 0; i < _snippets.size(); ++i) {
        // The entry finds its snippet by position when chosen: the list may have changed since.
        const std::string label = snippet_label(_snippets[i].name);
        entries.push_back(menu_command(ids, {}, [label] { return label; }, [this, i] {
            if (i < _snippets.size()) _insert_snippet(Snippet(_snippets[i]));
        }));
    }
    entries.push_back(menu_separator(ids));
    entries.push_back(menu_command(
        ids, "menu_snippets_manage", [] { return tr("menu_snippets_manage"); },
        [this] { _open_manage_snippets_dialog(); }));
    _set_submenu(menus_.id_of(Submenu::snippets), std::move(entries));
}

void TrellyApp::_save_current_tab_as_snippet() {
    if (state_.items().empty()) {
        set_status(tr("status_snippet_save_empty"));
        return;
    }
    const std::size_t tab = state_.active_tab;
    const auto entered = ui_.ask_wide_text(tr("dialog_save_snippet_title"), tr("dialog_snippet_name_prompt"),
                                           _tab_display_name(tab));
    if (!entered) return;
    const auto name = normalized_snippet_name(*entered);
    if (!name) return;
    // The prompt pumps messages: take the tab's rows as they are now.
    const std::vector<std::string>& rows = state_.tabs.at(tab).items;
    if (rows.empty()) {
        set_status(tr("status_snippet_save_empty"));
        return;
    }
    Snippet snippet{unique_snippet_name(names_of(_snippets), *name), rows};
    const std::string final_name = snippet.name;
    _snippets.push_back(std::move(snippet));
    const bool saved = _write_snippets();
    _build_snippets_menu();
    if (saved) set_status(tr("status_snippet_saved", {{"name", final_name}}));
}

void TrellyApp::_insert_snippet(const Snippet& snippet) {
    if (snippet.items.empty()) {
        set_status(tr("status_snippet_insert_empty", {{"name", snippet.name}}));
        return;
    }
    auto [rows, capped] = _cap_to_remaining_capacity(snippet.items);
    if (rows.empty()) {
        set_status(tr("status_insert_no_room"));
        return;
    }
    const std::size_t at = _insert_index_after_selection();
    _insert_rows_at(at, rows);
    _load_items_into_listbox();
    _select_index(static_cast<std::ptrdiff_t>(at));
    _save_state_quietly();
    std::string text = tr("status_snippet_inserted", {{"name", snippet.name}, {"count", rows.size()}});
    if (capped) text += tr("status_warning_prefix") + tr("warning_insert_capacity", {{"count", capped}});
    set_status(text);
}

// --- the manager window ---

std::vector<std::string> TrellyApp::_snippet_manager_lines() const {
    std::vector<std::string> lines;
    lines.reserve(_snippets.size());
    for (const Snippet& s : _snippets) lines.push_back(snippet_manager_line(s));
    return lines;
}

void TrellyApp::_open_manage_snippets_dialog() {
    if (ui_.snippet_manager_open()) {
        ui_.raise_snippet_manager();
        return;
    }
    const SnippetManagerTexts texts{tr("dialog_manage_snippets_title"), tr("dialog_snippet_insert"),
                                    tr("dialog_snippet_rename"),        tr("dialog_snippet_move_up"),
                                    tr("dialog_snippet_move_down"),     tr("dialog_snippet_delete"),
                                    tr("dialog_close")};
    SnippetManagerHandlers handlers{
        .insert = [this](std::size_t i) { _manager_insert_snippet(i); },
        .rename = [this](std::size_t i) { _manager_rename_snippet(i); },
        .move_up = [this](std::size_t i) { _manager_move_snippet(i, -1); },
        .move_down = [this](std::size_t i) { _manager_move_snippet(i, +1); },
        .remove = [this](std::size_t i) { _manager_delete_snippet(i); },
    };
    ui_.show_snippet_manager(texts, _snippet_manager_lines(), std::move(handlers));
}

void TrellyApp::_refill_snippet_manager(std::optional<std::size_t> selected) {
    if (ui_.snippet_manager_open()) ui_.set_snippet_manager_lines(_snippet_manager_lines(), selected);
}

std::optional<std::size_t> TrellyApp::_find_snippet_again(std::size_t index, const std::string& name) const {
    if (index < _snippets.size() && _snippets[index].name == name) return index;
    const auto it = std::find_if(_snippets.begin(), _snippets.end(), [&](const Snippet& s) { return s.name == name; });
    if (it == _snippets.end()) return std::nullopt;
    return static_cast<std::size_t>(it - _snippets.begin());
}

void TrellyApp::_manager_insert_snippet(std::size_t index) {
    if (_snippet_manager_busy || index >= _snippets.size()) return;
    _insert_snippet(Snippet(_snippets[index]));
}

void TrellyApp::_manager_rename_snippet(std::size_t index) {
    if (_snippet_manager_busy || index >= _snippets.size()) return;
    const std::string old_name = _snippets[index].name;
    std::optional<std::string> entered;
    {
        const BusyScope busy(_snippet_manager_busy);
        entered = ui_.ask_wide_text(tr("dialog_rename_snippet_title"), tr("dialog_snippet_name_prompt"), old_name);
    }
    if (!entered) return;
    const auto name = normalized_snippet_name(*entered);
    if (!name) return;
    const auto again = _find_snippet_again(index, old_name);
    if (!again) return;
    _snippets[*again].name = unique_snippet_name(names_of(_snippets, *again), *name);
    _write_snippets();
    _refill_snippet_manager(*again);
    _build_snippets_menu();
}

void TrellyApp::_manager_move_snippet(std::size_t index, int delta) {
    if (_snippet_manager_busy || index >= _snippets.size()) return;
    if ((delta < 0 && index == 0) || (delta > 0 && index + 1 >= _snippets.size())) return;
    const std::size_t other = delta < 0 ? index - 1 : index + 1;
    std::swap(_snippets[index], _snippets[other]);
    _write_snippets();
    _refill_snippet_manager(other);
    _build_snippets_menu();
}

void TrellyApp::_manager_delete_snippet(std::size_t index) {
    if (_snippet_manager_busy || index >= _snippets.size()) return;
    const std::string name = _snippets[index].name;
    bool yes = false;
    {
        const BusyScope busy(_snippet_manager_busy);
        yes = ui_.ask_yes_no_over_snippet_manager(tr("dialog_delete_snippet_title"),
                                                  tr("dialog_delete_snippet_message", {{"name", name}}));
    }
    if (!yes) return;
    const auto again = _find_snippet_again(index, name);
    if (!again) return;
    _snippets.erase(_snippets.begin() + static_cast<std::ptrdiff_t>(*again));
    _write_snippets();
    _refill_snippet_manager(std::nullopt);
    _build_snippets_menu();
}

}  // namespace relaydesk
