/*
 * Turns key-combination texts into Windows hotkey modifier flags and virtual keys, and registers
 * the bindings through the GlobalHotkeys port under ids equal to their index plus one. start
 * parses every binding first and hands only the parsed ones to the port. It keeps the returned
 * thread and then rebuilds errors_. stop and the destructor end that thread, and start does
 * nothing while one exists.
 */
#include "app/hotkey_manager.hpp"

#include <algorithm>

#include "core/i18n/translator.hpp"
#include "core/send/key_combo.hpp"

namespace relaydesk {

std::optional<std::pair<unsigned, unsigned>> _parse_hotkey_combo(std::string_view combo) {
    const send::KeyComboParse parsed = send::parse_key_combo(combo);
    if (!parsed.ok()) return std::nullopt;
    unsigned flags = 0;
    // Modifiers other than Ctrl, Alt and Shift add no flag; Ctrl with Shift gives 2 | 4 = 6.
    for (std::uint16_t vk : parsed.combo->modifiers) {
        if (vk == send::VK_CONTROL) flags |= MOD_CONTROL;
        else if (vk == send::VK_MENU) flags |= MOD_ALT;
        else if (vk == send::VK_SHIFT) flags |= MOD_SHIFT;
    }
    return std::make_pair(flags, static_cast<unsigned>(parsed.combo->key));
}

HotkeyManager::HotkeyManager(GlobalHotkeys& hotkeys, std::vector<Binding> bindings)
    : hotkeys_(hotkeys), bindings_(std::move(bindings)) {}

HotkeyManager::~HotkeyManager() { stop(); }

void HotkeyManager::start() {
    if (thread_) return;
    std::vector<HotkeyRegistration> registrations;
    // One slot per binding, so index i matches bindings_[i]; an empty slot means the text parsed.
    std::vector<std::string> parse_errors(bindings_.size());
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        // Ids start at 1, so the dispatcher below maps id back to callbacks[id - 1].
        const int id = static_cast<int>(i + 1);
        if (const auto parsed = _parse_hotkey_combo(bindings_[i].first))
            registrations.push_back(HotkeyRegistration{id, parsed->first, parsed->second});
        else
            parse_errors[i] = tr("error_unsupported_hotkey", {{"label", bindings_[i].first}});
    }
    // The callbacks run on the hotkey thread; they only queue an event.
    std::vector<std::function<void()>> callbacks;
    for (const Binding& b : bindings_) callbacks.push_back(b.second);
    HotkeyStart started = hotkeys_.start_hotkeys(registrations, [callbacks](int id) {
        // An id outside 1..size or a binding without a function is ignored instead of indexing out
        // of range.
        if (id >= 1 && static_cast<std::size_t>(id) <= callbacks.size() && callbacks[id - 1]) callbacks[id - 1]();
    });
    thread_ = std::move(started.thread);

    errors_.clear();
    // Errors are listed in binding order, at most one per binding, and a parse error wins over a
    // registration failure. The port's own errors follow.
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const int id = static_cast<int>(i + 1);
        if (!parse_errors[i].empty()) {
            errors_.push_back(parse_errors[i]);
        } else if (started.failed_ids &&
                   std::find(started.failed_ids->begin(), started.failed_ids->end(), id) != started.failed_ids->end()) {
            errors_.push_back(tr("error_hotkey_register_failed", {{"label", bindings_[i].first}}));
        }
    }
    errors_.insert(errors_.end(), started.errors.begin(), started.errors.end());
}

void HotkeyManager::stop() {
    if (!thread_) return;
    thread_->stop();
    thread_.reset();
}

}  // namespace relaydesk
