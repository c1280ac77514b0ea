#pragma once
// Applies a tab's TextTransform to a row at the moment it is sent; the stored row never changes.
#include <array>
#include <string>
#include <string_view>

#include "core/state/text_transform.hpp"

namespace relaydesk::transform {

// The five flags in the order of the record's fields, and the case modes: the order of the
// entries in the per-tab transform menu.
inline constexpr std::array<std::string_view, 5> TEXT_TRANSFORM_FLAGS = {
    "fullwidth_ascii_to_halfwidth", "halfwidth_kana_to_fullwidth", "remove_line_breaks",
    "collapse_whitespace", "trim"};
inline constexpr std::array<std::string_view, 3> TEXT_TRANSFORM_CASE_MODES = {"none", "upper",
                                                                              "lower"};

// The identity transform returns `text` byte for byte. Otherwise, each step that is on, in this
// order: full-width ASCII to half-width, half-width kana to full-width, line breaks removed,
// white space collapsed, trimmed, case changed (full Unicode mapping).
std::string apply_transform(std::string_view text, const TextTransform& transform);

// CR LF, then a lone CR, then LF each become one space; other separators stay.
std::string remove_line_breaks(std::string_view text);

// Every run of white space (the 29-character set) becomes one space and both ends lose theirs.
std::string collapse_white_space(std::string_view text);

}  // namespace relaydesk::transform
