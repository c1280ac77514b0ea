/*
 * Holds the snippet list in memory and mirrors each change to its file: read loads it,
 * save_current_tab and the manager's rename, move and delete edit it, and every edit calls write
 * and then list_changed_. Dialogs pump messages, so each step that waited for the user checks the
 * state again afterwards before acting, finding the snippet by position or name or the tab by
 * index. The manager's buttons do nothing while another question is open.
 */
#include "app/snippet_library.hpp"

#include <algorithm>

#include "core/files/file_io.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

namespace {

// Returns the names of all snippets except the one at `except`. Comparing an index with an empty
// optional is always unequal, so without `except` every name is kept; rename passes its own index
// so the snippet's current name is not among the names checked by unique_snippet_name.
std::vector<std::string> names_of(const std::vector<Snippet>& snippets, std::optional<std::size_t> except = {}) {
    std::vector<std::string> names;
    names.reserve(snippets.size());
    for (std::size_t i = 0; i < snippets.size(); ++i)
        if (i != except) names.push_back(snippets[i].name);
    return names;
}

}  // namespace

std::optional<std::string> SnippetLibrary::read() {
    LoadedSnippets loaded = load_snippets_file(file_);
    snippets_ = std::move(loaded.snippets);
    // Kept aside at the first save, as the state file is; until then the user hears why the
    // list is empty.
    aside_pending_ = loaded.unreadable;
    if (loaded.unreadable) return tr("status_snippets_unreadable");
    return std::nullopt;
}

bool SnippetLibrary::write() {
    try {
        // The unreadable file is kept aside only once, before the first write replaces it. The
        // flag clears as soon as that step succeeds, even if the save after it fails.
        if (aside_pending_) {
            files::keep_aside_before_replacing(file_);
            aside_pending_ = false;
        }
        save_snippets(snippets_, file_);
        unsaved_ = false;
        return true;
    } catch (const files::FileError& e) {
        // The change stays in memory, so the next successful save (or closing) still writes it.
        unsaved_ = true;
        rows_.show_status(tr("status_snippets_save_failed", {{"error", e.what()}}));
        return false;
    }
}

void SnippetLibrary::save_current_tab() {
    const std::size_t tab = rows_.active_tab();
    if (rows_.tabs().at(tab).items.empty()) {
        rows_.show_status(tr("status_snippet_save_empty"));
        return;
    }
    const auto entered =
        modal_.ask_wide_text(tr("dialog_save_snippet_title"), tr("dialog_snippet_name_prompt"), rows_.tab_name(tab));
    // A cancelled prompt, or one answered while the program is closing, saves nothing.
    if (!entered || modal_.closing()) return;
    const auto name = normalized_snippet_name(*entered);
    // When normalized_snippet_name gives no name, the save ends without a message.
    if (!name) return;
    // The prompt pumps messages: take the tab's rows as they are now.
    if (tab >= rows_.tabs().size()) return;
    const std::vector<std::string>& rows = rows_.tabs()[tab].items;
    if (rows.empty()) {
        rows_.show_status(tr("status_snippet_save_empty"));
        return;
    }
    // The name is made unique against every existing name, and the tab's rows are copied into the
    // new snippet.
    Snippet snippet{unique_snippet_name(names_of(snippets_), *name), rows};
    const std::string final_name = snippet.name;
    snippets_.push_back(std::move(snippet));
    // list_changed_ runs even when the write fails, because the new snippet stays in memory; only
    // the success message depends on the write.
    const bool saved = write();
    list_changed_();
    if (saved) rows_.show_status(tr("status_snippet_saved", {{"name", final_name}}));
}

void SnippetLibrary::insert(std::size_t index) {
    if (index >= snippets_.size()) return;
    // A copy, so nothing the insert sets off can pull it away.
    const Snippet snippet = snippets_[index];
    if (snippet.items.empty()) {
        rows_.show_status(tr("status_snippet_insert_empty", {{"name", snippet.name}}));
        return;
    }
    const InsertedRows inserted = rows_.insert_after_selection(snippet.items);
    // Zero inserted rows means the tab had no room. A nonzero `capped` adds a capacity warning
    // that names that count.
    if (inserted.count == 0) {
        rows_.show_status(tr("status_insert_no_room"));
        return;
    }
    std::string text = tr("status_snippet_inserted", {{"name", snippet.name}, {"count", inserted.count}});
    if (inserted.capped)
        text += tr("status_warning_prefix") + tr("warning_insert_capacity", {{"count", inserted.capped}});
    rows_.show_status(text);
}

// --- the manager window ---

std::vector<std::string> SnippetLibrary::manager_lines() const {
    std::vector<std::string> lines;
    lines.reserve(snippets_.size());
    for (const Snippet& s : snippets_) lines.push_back(snippet_manager_line(s));
    return lines;
}

void SnippetLibrary::open_manager() {
    // There is only one manager window; a second open raises it.
    if (ui_.snippet_manager_open()) {
        ui_.raise_snippet_manager();
        return;
    }
    const SnippetManagerTexts texts{tr("dialog_manage_snippets_title"), tr("dialog_snippet_insert"),
                                    tr("dialog_snippet_rename"),        tr("dialog_snippet_move_up"),
                                    tr("dialog_snippet_move_down"),     tr("dialog_snippet_delete"),
                                    tr("dialog_close")};
    // The handlers capture `this`, so the library must outlive the manager window that calls them.
    SnippetManagerHandlers handlers{
        .insert = [this](std::size_t i) { manager_insert(i); },
        .rename = [this](std::size_t i) { manager_rename(i); },
        .move_up = [this](std::size_t i) { manager_move(i, -1); },
        .move_down = [this](std::size_t i) { manager_move(i, +1); },
        .remove = [this](std::size_t i) { manager_delete(i); },
    };
    ui_.show_snippet_manager(texts, manager_lines(), std::move(handlers));
}

void SnippetLibrary::refill_manager(std::optional<std::size_t> selected) {
    if (ui_.snippet_manager_open()) ui_.set_snippet_manager_lines(manager_lines(), selected);
}

std::optional<std::size_t> SnippetLibrary::find_again(std::size_t index, const std::string& name) const {
    // Fast path: the same position still holds the same name. Otherwise the first snippet with
    // that name is used, for example one that a move shifted from position 2 to 1.
    if (index < snippets_.size() && snippets_[index].name == name) return index;
    const auto it = std::find_if(snippets_.begin(), snippets_.end(), [&](const Snippet& s) { return s.name == name; });
    if (it == snippets_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - snippets_.begin());
}

bool SnippetLibrary::manager_waits() {
    if (!modal_.question_open()) return false;
    rows_.show_status(tr("status_busy_dialog_open"));
    return true;
}

void SnippetLibrary::manager_insert(std::size_t index) {
    if (manager_waits()) return;
    insert(index);
}

void SnippetLibrary::manager_rename(std::size_t index) {
    if (manager_waits() || index >= snippets_.size()) return;
    const std::string old_name = snippets_[index].name;
    const auto entered =
        modal_.ask_wide_text(tr("dialog_rename_snippet_title"), tr("dialog_snippet_name_prompt"), old_name);
    if (!entered || modal_.closing()) return;
    const auto name = normalized_snippet_name(*entered);
    if (!name) return;
    const auto again = find_again(index, old_name);
    if (!again) return;
    // Its own current name is left out of the check, so renaming a snippet to its own name does
    // not count as a clash.
    snippets_[*again].name = unique_snippet_name(names_of(snippets_, *again), *name);
    write();
    refill_manager(*again);
    list_changed_();
}

void SnippetLibrary::manager_move(std::size_t index, int delta) {
    if (manager_waits() || index >= snippets_.size()) return;
    // Moving the first snippet up or the last one down does nothing. For example, with 3 snippets
    // and index 2, index + 1 is 3, which is >= 3.
    if ((delta < 0 && index == 0) || (delta > 0 && index + 1 >= snippets_.size())) return;
    const std::size_t other = delta < 0 ? index - 1 : index + 1;
    std::swap(snippets_[index], snippets_[other]);
    write();
    // The manager's selection follows the moved snippet to its new position.
    refill_manager(other);
    list_changed_();
}

void SnippetLibrary::manager_delete(std::size_t index) {
    if (manager_waits() || index >= snippets_.size()) return;
    const std::string name = snippets_[index].name;
    const bool yes = modal_.ask_yes_no_over_snippet_manager(tr("dialog_delete_snippet_title"),
                                                            tr("dialog_delete_snippet_message", {{"name", name}}));
    if (!yes || modal_.closing()) return;
    const auto again = find_again(index, name);
    if (!again) return;
    // The erase uses the position found again, not the button's index, because the list may have
    // changed while the question was open.
    snippets_.erase(snippets_.begin() + static_cast<std::ptrdiff_t>(*again));
    write();
    refill_manager(std::nullopt);
    list_changed_();
}

}  // namespace relaydesk
