#pragma once
// The bytes an exported log file gets on disk.
#include <string>
#include <string_view>

namespace relaydesk::logs {

// UTF-8 without byte-order mark, every line break written as CR LF: a lone LF becomes CR LF, a
// CR LF already in the text stays one CR LF (it is not doubled), a lone CR is kept. Malformed
// UTF-8 (such as a lone surrogate that came from outside) becomes U+FFFD, so the file is
// always valid UTF-8.
std::string export_file_bytes(std::string_view text);

}  // namespace relaydesk::logs
