/*
 * Simulates global hotkeys for tests. Each start_hotkeys call replaces the registered set: any
 * combination in taken_by_other_programs is refused and its id reported in failed_ids, and the
 * rest are kept by id. It stores the callback and returns a Thread that adds to hotkey_stops once,
 * either when stopped or when destroyed. press_hotkey finds a registration with the same modifiers
 * and key and calls the callback with that id.
 */
#pragma once
// The simulated global hotkeys: combinations other programs hold are refused, and a test
// presses a registered combination as the user would.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "app/ports/global_hotkeys.hpp"

namespace relaydesk::sim {

class SimHotkeys : public GlobalHotkeys {
public:
    HotkeyStart start_hotkeys(std::vector<HotkeyRegistration> hotkeys, std::function<void(int)> on_hotkey) override {
        ++hotkey_starts;
        HotkeyStart start;
        std::vector<int> failed;
        // A restart drops the earlier registrations, so a combination refused this time stays
        // unregistered even if an earlier start had it.
        registered.clear();
        for (const auto& h : hotkeys) {
            const auto key = std::make_pair(h.modifiers, h.virtual_key);
            if (taken_by_other_programs.count(key))
                failed.push_back(h.id);
            else
                registered[h.id] = h;
        }
        start.failed_ids = failed;
        hotkey_callback = std::move(on_hotkey);
        start.thread = std::make_unique<Thread>(*this);
        return start;
    }
    // The user presses a registered combination (modifiers, main key).
    bool press_hotkey(unsigned modifiers, unsigned vk) {
        // The map is walked in id order, so when two ids share a combination only the lower id's
        // callback runs.
        for (const auto& [id, h] : registered)
            if (h.modifiers == modifiers && h.virtual_key == vk && hotkey_callback) {
                hotkey_callback(id);
                return true;
            }
        return false;
    }

    // --- state ---
    std::map<int, HotkeyRegistration> registered;
    std::set<std::pair<unsigned, unsigned>> taken_by_other_programs;
    std::function<void(int)> hotkey_callback;
    int hotkey_starts = 0, hotkey_stops = 0;

private:
    class Thread : public HotkeyThread {
    public:
        explicit Thread(SimHotkeys& hotkeys) : hotkeys_(hotkeys) {}
        ~Thread() override { stop(); }
        void stop() override {
            // Counts only the first stop, so an explicit stop followed by destruction adds one,
            // not two.
            if (stopped_) return;
            stopped_ = true;
            ++hotkeys_.hotkey_stops;
        }

    private:
        SimHotkeys& hotkeys_;
        bool stopped_ = false;
    };
};

}  // namespace relaydesk::sim
