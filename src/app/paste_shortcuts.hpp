#pragma once
// The paste-shortcut presets: the two built-ins and the user's own, the one in use (shared by
// the toolbar's combo box and the Sending menu's radio entries), adding one through the
// key-combination dialog, and editing or deleting the user's own in the manager. The presets
// reach the settings only through the owner's `changed` callback.
#include <functional>
#include <string>
#include <vector>

#include "app/observable.hpp"
#include "app/modal_gate.hpp"

namespace relaydesk {

class PasteShortcuts {
public:
    struct Callbacks {
        std::function<void(const std::string&)> set_status;
        // The one in use changed (`presets_changed` false) or the list did too: store and save them.
        std::function<void(bool presets_changed)> changed;
    };

    // Every question goes through `modal`, which holds the busy state while it is open.
    PasteShortcuts(ModalGate& modal, Callbacks callbacks);

    // Takes over stored presets and the one in use (at start, from a loaded settings file).
    void load(std::vector<std::string> presets, const std::string& current);

    const std::vector<std::string>& presets() const noexcept { return presets_; }
    // The one in use; the combo box and the menu's radios follow it.
    Observable<std::string>& current() noexcept { return current_; }
    const std::string& current_text() const noexcept { return current_.get(); }

    // The user picked `preset` in the combo box or the menu.
    void select(const std::string& preset);
    // Asks for a key combination and makes it the one in use (adding it when it is new).
    void add();
    // The manager: edit or delete the user's own presets; the built-ins are fixed.
    void manage();

private:
    void edit(const std::string& old_text);
    void remove(const std::string& text);
    std::optional<std::string> ask_combo(const char* title_key);

    ModalGate& modal_;
    Callbacks callbacks_;
    std::vector<std::string> presets_;
    Observable<std::string> current_;
};

}  // namespace relaydesk
