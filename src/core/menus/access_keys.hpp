#pragma once
// Access keys (the underlined letter of a menu entry or a dialog label): one per label, none
// shared by two labels of the same menu or dialog, in any language.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaydesk::menus {

// The labels of one menu level or one dialog, in their order, each marked with its access key the
// way the system's menus and dialogs read it: '&' before the key, a literal '&' doubled. A label
// takes the first free initial of one of its words, else any free letter or digit of it; a label
// with none free (one written without Latin letters, or whose letters its siblings took) gets a
// free key appended as "(&K)", before a trailing ellipsis. Empty labels stay empty. Keys are
// compared without case; only A-Z and 0-9 are used, the keys every keyboard layout can type.
// `hints` (optional, one per label: its English text) gives an appended key its letter, so that
// "ファイル" becomes "ファイル(&F)" as "File" is "&File".
std::vector<std::string> mark_access_keys(const std::vector<std::string>& labels,
                                          const std::vector<std::string>& hints = {});

// The access key of a marked label, upper case; none when it has no '&' before a character.
std::optional<char> access_key(std::string_view marked);

// Access keys used by more than one of the marked labels, upper case, in ascending order.
std::vector<char> clashing_access_keys(const std::vector<std::string>& marked);

}  // namespace relaydesk::menus
