#pragma once
// Language files: "<code>.json" in the language directory, one JSON object mapping message keys
// to translated texts.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace relaydesk {

// Looks keys up by string_view without building a std::string.
struct TranslationKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using Translations = std::unordered_map<std::string, std::string, TranslationKeyHash, std::equal_to<>>;

// The string members of a language file's bytes. Empty when the bytes begin with a UTF-8
// byte-order mark, are not valid UTF-8, are not valid JSON, or hold no object; members whose
// value is not a string are left out. Never fails.
Translations parse_language_file(std::string_view bytes);

// The file's translations; empty when it cannot be read (or parses as empty). Never fails.
Translations read_language_file(const std::filesystem::path& path);

struct LanguageFile {
    std::string code;             // the file name without ".json", exactly as spelled
    std::filesystem::path path;
};

// The usable language files in `dir`, in ascending order of file name: names ending in ".json"
// in any letter case, except en.json (English is built in) and files that read as empty. A code
// that two files share (de.json, de.JSON) is taken from the first. Empty when `dir` is missing or
// no directory. Never fails.
std::vector<LanguageFile> find_language_files(const std::filesystem::path& dir);

}  // namespace relaydesk
