#pragma once
// The texts a Windows file dialog takes for its file types and default extension.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace relaydesk::layout {

// (description, pattern) pairs as the dialog's filter: each text ended by NUL, the list ended by
// a second NUL ("CSV files\0*.csv\0All files\0*.*\0\0"). A NUL inside a text would cut the list
// short and is dropped; a type without a pattern is left out; one without a description is
// described by its pattern. No usable type gives the empty string (the dialog then shows none).
std::string file_dialog_filter(const std::vector<std::pair<std::string, std::string>>& types);

// The default extension as the dialog wants it, without the dot: ".csv" -> "csv", "*.md" -> "md".
std::string file_dialog_default_extension(std::string_view extension);

}  // namespace relaydesk::layout
