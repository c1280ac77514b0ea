/*
 * Builds the texts the file dialog takes. Both functions first strip embedded NULs with
 * without_nul, then build either the NUL-separated filter list or the bare default extension.
 */
#include "core/window/file_dialog_filter.hpp"

#include <algorithm>

namespace relaydesk::layout {

namespace {
std::string without_nul(std::string_view text) {
    std::string out(text);
    out.erase(std::remove(out.begin(), out.end(), '\0'), out.end());
    return out;
}
}  // namespace

std::string file_dialog_filter(const std::vector<std::pair<std::string, std::string>>& types) {
    std::string out;
    for (const auto& [description, pattern] : types) {
        const std::string p = without_nul(pattern);
        if (p.empty()) continue;
        const std::string d = without_nul(description);
        out += d.empty() ? p : d;
        out.push_back('\0');
        out += p;
        out.push_back('\0');
    }
    // The closing second NUL is added only after at least one type, so a list with no usable types
    // stays empty.
    if (!out.empty()) out.push_back('\0');
    return out;
}

std::string file_dialog_default_extension(std::string_view extension) {
    std::string out = without_nul(extension);
    // Only leading stars and dots are skipped: "*.md" gives "md" and ".tar.gz" gives "tar.gz". A
    // text made only of those characters gives an empty result.
    const auto start = out.find_first_not_of("*.");
    return start == std::string::npos ? std::string() : out.substr(start);
}

}  // namespace relaydesk::layout
