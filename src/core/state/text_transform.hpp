#pragma once
// The per-tab send-time transform record and its JSON form.
#include <string>

#include "core/json/json.hpp"

namespace relaydesk {

struct TextTransform {
    bool fullwidth_ascii_to_halfwidth = false;
    bool halfwidth_kana_to_fullwidth = false;
    bool remove_line_breaks = false;
    bool collapse_whitespace = false;
    bool trim = false;
    std::string case_ = "none";  // "none", "upper" or "lower"

    bool is_identity() const noexcept {
        return !fullwidth_ascii_to_halfwidth && !halfwidth_kana_to_fullwidth && !remove_line_breaks &&
               !collapse_whitespace && !trim && case_ == "none";
    }
    // {"fullwidth_ascii_to_halfwidth", "halfwidth_kana_to_fullwidth", "remove_line_breaks",
    //  "collapse_whitespace", "trim", "case"} in that order.
    json::Value to_json() const;

    friend bool operator==(const TextTransform&, const TextTransform&) = default;
};

// Never fails: anything but an object gives the identity; a flag is on only for JSON true; the
// case only for exactly "none", "upper" or "lower".
TextTransform transform_from_json(const json::Value& raw);

}  // namespace relaydesk
