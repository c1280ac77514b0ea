#pragma once
// Snippets: named lists of rows kept in their own file, saved from a tab, inserted into the
// active tab, and kept in order by the manager window.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/modal_gate.hpp"
#include "app/ports/dialog_ui.hpp"
#include "app/tab_rows.hpp"
#include "core/snippets/snippets.hpp"

namespace relaydesk {

class SnippetLibrary {
public:
    // `list_changed` runs after every change of the list (the Snippets submenu follows it).
    SnippetLibrary(DialogUi& ui, ModalGate& modal, TabRows& rows, std::filesystem::path file,
                   std::function<void()> list_changed) noexcept
        : ui_(ui), modal_(modal), rows_(rows), file_(std::move(file)), list_changed_(std::move(list_changed)) {}

    const std::vector<Snippet>& snippets() const noexcept { return snippets_; }
    std::vector<Snippet>& snippets_for_testing() noexcept { return snippets_; }

    // Reads the file; what the user must hear about it (absent when all is well). An unreadable
    // file is kept aside at the first save.
    std::optional<std::string> read();
    // The last save failed: closing writes the list again (`bytes`, kept aside first when
    // `aside_pending`).
    bool unsaved() const noexcept { return unsaved_; }
    bool aside_pending() const noexcept { return aside_pending_; }
    std::string bytes() const { return snippets_to_bytes(snippets_); }

    // Asks for a name and saves the active tab's rows under it.
    void save_current_tab();
    // Inserts the snippet at `index` of the list after the selection; nothing when it is gone.
    void insert(std::size_t index);
    void open_manager();

private:
    // The manager's buttons, by the position of the selected line.
    void manager_insert(std::size_t index);
    void manager_rename(std::size_t index);
    void manager_move(std::size_t index, int delta);
    void manager_delete(std::size_t index);
    // While a question is open the buttons do nothing: its answer may change the list.
    // True (saying so on the status line) while a question waits for its answer.
    bool manager_waits();
    std::vector<std::string> manager_lines() const;
    void refill_manager(std::optional<std::size_t> selected);
    // The snippet a question was about, after the question pumped messages: where it was, else
    // by name; absent when it is gone.
    std::optional<std::size_t> find_again(std::size_t index, const std::string& name) const;
    // Writes the list; a failure is reported and the list in memory kept.
    bool write();

    DialogUi& ui_;
    ModalGate& modal_;
    TabRows& rows_;
    std::filesystem::path file_;
    std::function<void()> list_changed_;
    std::vector<Snippet> snippets_;
    bool aside_pending_ = false;
    bool unsaved_ = false;
};

}  // namespace relaydesk
