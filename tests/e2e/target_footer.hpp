// The footer's target label as the user reads it: the window's title and the delivery profile it
// gets, in the program's own words from the text catalogue (English, the language these tests run
// the program in).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "core/i18n/translator.hpp"
#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {

inline constexpr int kTargetLabelId = 1023;

// What the footer names for a target no profile names: the settings.
inline std::string default_profile_name() { return tr("profile_default_name"); }

inline std::string target_footer(std::string_view title, std::string_view profile) {
    return tr("target_label_profile", {{"title", std::string(title)}, {"profile", std::string(profile)}});
}

// Waits until the footer names `title` and `profile` exactly.
inline bool footer_names_profile(HWND main_window, std::string_view title, std::string_view profile,
                                 std::string* last, Millis timeout = 5s) {
    const HWND label = wait_for_child(main_window, L"Static", kTargetLabelId, timeout);
    return label != nullptr && wait_for_text(label, target_footer(title, profile), timeout, last);
}

}  // namespace relaydesk::e2e
