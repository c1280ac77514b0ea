/*
 * Finds the translation files in a directory and reads them into key-to-text maps.
 * `find_language_files` collects the regular files whose names convert to UTF-8 and sorts them by
 * name. It then takes a code from each ".json" name, skips English and codes already taken, and
 * keeps only the files that `read_language_file` returns as non-empty. Reading and parsing never
 * throw: every failure gives an empty map or an empty list.
 */
#include "core/i18n/language_files.hpp"

#include <algorithm>
#include <optional>
#include <system_error>

#include "core/files/file_io.hpp"
#include "core/i18n/catalogue.hpp"
#include "core/json/json.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

namespace {

constexpr std::string_view JSON_EXTENSION = ".json";

// The file name as UTF-8; empty when it cannot be converted (an unpaired surrogate on Windows).
std::optional<std::string> file_name_utf8(const std::filesystem::path& path) {
    // Any exception from the conversion becomes an absent name, so the file is skipped and the
    // listing goes on.
    try {
        return files::path_to_utf8(path.filename());
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> code_of(std::string_view name) {
    // The name must be longer than the extension, so "x.json" (6 bytes) gives "x".
    if (name.size() <= JSON_EXTENSION.size()) return std::nullopt;  // ".json" alone names no language
    const std::string_view extension = name.substr(name.size() - JSON_EXTENSION.size());
    // The extension is matched ignoring case, while the code keeps its spelling: "de.JSON" gives
    // "de".
    if (!text::ascii_iequals(extension, JSON_EXTENSION)) return std::nullopt;
    return std::string(name.substr(0, name.size() - JSON_EXTENSION.size()));
}

}  // namespace

Translations parse_language_file(std::string_view bytes) {
    Translations translations;
    // A byte-order mark rejects the whole file, even when the JSON after it is valid.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return translations;
    if (!text::is_valid_utf8(bytes)) return translations;
    const json::ParseResult parsed = json::parse(bytes);
    if (!parsed.ok() || !parsed.value->is_object()) return translations;
    for (const auto& [key, value] : parsed.value->as_object()) {
        if (value.is_string()) translations.insert_or_assign(key, value.as_string());
    }
    return translations;
}

Translations read_language_file(const std::filesystem::path& path) {
    try {
        const std::optional<std::string> bytes = files::read_file(path);
        if (!bytes) return {};
        return parse_language_file(*bytes);
    } catch (...) {
        return {};
    }
}

std::vector<LanguageFile> find_language_files(const std::filesystem::path& dir) {
    std::vector<std::pair<std::string, std::filesystem::path>> candidates;  // file name, path
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable directory from throwing; either gives
    // an empty list.
    if (!std::filesystem::is_directory(dir, ec)) return {};
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return {};
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        // A failed step ends the listing but keeps the files collected so far.
        if (ec) break;
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec)) continue;  // follows links; directories never hold a language
        std::optional<std::string> name = file_name_utf8(it->path());
        if (name) candidates.emplace_back(std::move(*name), it->path());
    }
    // Sorting by byte value decides which file a shared code comes from: "de.JSON" sorts before
    // "de.json", because 'J' is less than 'j'.
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<LanguageFile> found;
    for (auto& [name, path] : candidates) {
        std::optional<std::string> code = code_of(name);
        if (!code || *code == DEFAULT_LANGUAGE) continue;
        const bool taken = std::any_of(found.begin(), found.end(),
                                       [&](const LanguageFile& f) { return f.code == *code; });
        if (taken) continue;
        // Each candidate is read and parsed in full just to learn that it is not empty; the parsed
        // map is not kept.
        if (read_language_file(path).empty()) continue;
        found.push_back({std::move(*code), std::move(path)});
    }
    return found;
}

}  // namespace relaydesk
