#pragma once
// The two global hotkeys: parses their texts, has the global-hotkeys port register them on a thread of
// their own and collects what failed, as the texts the status line shows.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ports/global_hotkeys.hpp"

namespace relaydesk {

// <windows.h> defines these as macros with the same values.
#ifndef MOD_ALT
inline constexpr unsigned MOD_ALT = 1;
#endif
#ifndef MOD_CONTROL
inline constexpr unsigned MOD_CONTROL = 2;
#endif
#ifndef MOD_SHIFT
inline constexpr unsigned MOD_SHIFT = 4;
#endif

// (modifier flags, main virtual key) of a key-combination text; absent when it does not parse.
std::optional<std::pair<unsigned, unsigned>> _parse_hotkey_combo(std::string_view combo);

class HotkeyManager {
public:
    using Binding = std::pair<std::string, std::function<void()>>;

    HotkeyManager(GlobalHotkeys& hotkeys, std::vector<Binding> bindings);
    ~HotkeyManager();
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    void start();
    void stop();
    std::vector<std::string> errors() const { return errors_; }

private:
    GlobalHotkeys& hotkeys_;
    std::vector<Binding> bindings_;
    std::unique_ptr<HotkeyThread> thread_;
    std::vector<std::string> errors_;
};

}  // namespace relaydesk
