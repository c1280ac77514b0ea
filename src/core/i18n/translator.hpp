#pragma once
// The current language and the one lookup every user-visible text goes through.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/i18n/language_files.hpp"
#include "core/i18n/message_format.hpp"

namespace relaydesk {

// Code and display name of each selectable language, English first.
using LanguageList = std::vector<std::pair<std::string, std::string>>;

class Translator {
public:
    // Reads its language files from lang_dir(), wherever the program directory is at the time.
    Translator();
    // Reads its language files from `dir`.
    explicit Translator(std::filesystem::path dir);

    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    // English, then every usable language file of the directory. Reads the directory anew.
    LanguageList available_languages() const;

    // Switches to `code`; English when the code is "en", not available, or its file now reads as
    // empty. Never fails; current_language() tells what took effect.
    // Empty when the language is in force; else the reason its file could not be read (English
    // is then in force).
    std::optional<std::string> set_language(std::string_view code);

    std::string current_language() const;

    // The key's text in the current language (English, or the key itself, when not translated),
    // with its fields filled when values are supplied. Without values the text comes back as it
    // is, doubled braces included. A text that cannot be filled comes back unfilled. Safe to
    // call from any thread while the UI thread switches the language.
    std::string tr(std::string_view key, std::initializer_list<TrArg> values = {}) const;
    std::string tr(std::string_view key, std::span<const TrArg> values) const;

private:
    struct Language {
        std::string code;
        Translations translations;  // empty for English
    };

    std::filesystem::path directory() const;
    std::vector<LanguageFile> language_files() const;
    std::shared_ptr<const Language> snapshot() const;

    std::optional<std::filesystem::path> dir_;
    mutable std::mutex mutex_;  // guards current_ only; the Language it points to never changes
    std::shared_ptr<const Language> current_;
};

// The directory that holds the executable, set once by the program's entry point. The language
// directory is its "lang" folder; before it is set that is "lang" under the working directory.
void set_program_dir(std::filesystem::path dir);
std::filesystem::path lang_dir();

// The process-wide translator, in English from the start.
Translator& translator();

// Shorthands for the process-wide translator.
std::string tr(std::string_view key, std::initializer_list<TrArg> values = {});
std::string tr(std::string_view key, std::span<const TrArg> values);  // values built at run time
std::optional<std::string> set_language(std::string_view code);
std::string current_language();
LanguageList available_languages();

}  // namespace relaydesk
