#pragma once
// The on/off settings the menus' check entries and the toolbar bind to, one for each switchable
// entry of the settings table, reached by the AppSettings field it mirrors. Flipping one notifies
// its subscribers; TrellyApp::_set_switch stores the value, saves and runs what follows from it.
#include <array>
#include <cstddef>
#include <stdexcept>

#include "app/observable.hpp"
#include "core/settings/settings_table.hpp"

namespace relaydesk {

class AppSwitches {
public:
    Observable<bool>& operator[](bool AppSettings::*member) { return values_[index(member)]; }
    const Observable<bool>& operator[](bool AppSettings::*member) const { return values_[index(member)]; }

    // Every switch with its entry of the settings table, in the table's order.
    template <typename Fn>
    void for_each(Fn&& fn) {
        for (std::size_t i = 0; i < SWITCH_COUNT; ++i) fn(*SWITCH_SETTINGS[i], values_[i]);
    }

private:
    static std::size_t index(bool AppSettings::*member) {
        const std::size_t i = switch_index(member);
        if (i == SWITCH_COUNT) throw std::logic_error("not an on/off setting the user switches");
        return i;
    }

    std::array<Observable<bool>, SWITCH_COUNT> values_;
};

}  // namespace relaydesk
