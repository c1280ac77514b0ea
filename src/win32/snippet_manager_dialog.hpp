#pragma once
// The snippet manager: a tool window owned by the main window, not modal. A list of snippets
// with Insert, Rename..., Move Up, Move Down and Delete acting on the selected line, and Close.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/ui.hpp"
#include "win32/dialog_window.hpp"

namespace relaydesk::win32 {

class SnippetManagerDialog final : public DialogWindow {
public:
    SnippetManagerDialog() noexcept : DialogWindow(DialogKind::snippet_manager) {}

    // Opens over the host's owner and returns at once.
    void show(const DialogHost& host, const SnippetManagerTexts& texts, const std::vector<std::string>& lines,
              SnippetManagerHandlers handlers);
    void set_lines(const std::vector<std::string>& lines, std::optional<std::size_t> selected);
    void raise();

private:
    // Enter in the list, and a double click, insert the selected snippet.
    void on_ok() override { press(&SnippetManagerHandlers::insert); }
    bool on_command(int id, int code, HWND control) override;
    void on_destroyed() override;
    void press(std::function<void(std::size_t)> SnippetManagerHandlers::*button);

    HWND list_ = nullptr;
    SnippetManagerHandlers handlers_;
};

}  // namespace relaydesk::win32
