/*
 * Translates message keys through one current language, which is held as an immutable shared
 * snapshot. `set_language` builds the next language entirely outside the lock and swaps it in
 * under `mutex_`. `tr` takes a snapshot, looks the key up in the translations, then in the English
 * catalogue, then falls back to the key itself before filling the fields. The program directory is
 * a separate locked global that `lang_dir` appends "lang" to; until it is set, that gives the
 * relative path "lang". The free functions all forward to one process-wide Translator.
 */
#include "core/i18n/translator.hpp"

#include <algorithm>

#include "core/files/file_io.hpp"
#include "core/i18n/catalogue.hpp"

namespace relaydesk {

namespace {

struct ProgramDir {
    std::mutex mutex;
    std::filesystem::path dir;
};

// Function-local so that it exists whenever the entry point or a test first sets it.
ProgramDir& program_dir() {
    // Initialisation of a function-local static happens once, even when the first calls come from
    // several threads.
    static ProgramDir instance;
    return instance;
}

}  // namespace

// A new translator is English with no translations, so `tr` gives catalogue text until a language
// is set.
Translator::Translator() : current_(std::make_shared<const Language>(Language{std::string(DEFAULT_LANGUAGE), {}})) {}

Translator::Translator(std::filesystem::path dir) : Translator() { dir_ = std::move(dir); }

// A directory given to the constructor takes the place of the program's language directory.
std::filesystem::path Translator::directory() const { return dir_ ? *dir_ : lang_dir(); }

std::vector<LanguageFile> Translator::language_files() const { return find_language_files(directory()); }

// English always comes first, followed by the language files in file-name order.
LanguageList Translator::available_languages() const {
    LanguageList list;
    list.emplace_back(std::string(DEFAULT_LANGUAGE), std::string(language_display_name(DEFAULT_LANGUAGE)));
    for (const LanguageFile& file : language_files()) {
        list.emplace_back(file.code, std::string(language_display_name(file.code)));
    }
    return list;
}

std::optional<std::string> Translator::set_language(std::string_view code) {
    std::optional<std::string> read_error;
    // The next language starts out as English, so an unknown code, a failed read or an empty file
    // all leave English set.
    auto next = std::make_shared<Language>(Language{std::string(DEFAULT_LANGUAGE), {}});
    if (code != DEFAULT_LANGUAGE) {
        const std::vector<LanguageFile> files = language_files();
        const auto file = std::find_if(files.begin(), files.end(),
                                       [&](const LanguageFile& f) { return f.code == code; });
        if (file != files.end()) {
            // Read again: the file may have changed since it was listed.
            files::FileRead read = files::read_file_retrying(file->path);
            // The read error is returned to the caller, even though English is installed in place
            // of the language.
            if (read.failed()) read_error = std::move(read.error);
            Translations translations = read.ok() ? parse_language_file(read.bytes) : Translations{};
            if (!translations.empty()) *next = Language{file->code, std::move(translations)};
        }
    }
    std::shared_ptr<const Language> old;
    {
        std::lock_guard lock(mutex_);
        // Only the pointer swap is done under the lock, so lookups are held up for no longer than
        // that.
        old = std::exchange(current_, std::move(next));
    }
    // `old` is released here, outside the lock; a lookup that still holds it finishes with it.
    return read_error;
}

// The pointer is copied under the lock; the caller's copy keeps that language alive after a later
// swap.
std::shared_ptr<const Translator::Language> Translator::snapshot() const {
    std::lock_guard lock(mutex_);
    return current_;
}

std::string Translator::current_language() const { return snapshot()->code; }

std::string Translator::tr(std::string_view key, std::initializer_list<TrArg> values) const {
    return tr(key, std::span<const TrArg>(values.begin(), values.size()));
}

std::string Translator::tr(std::string_view key, std::span<const TrArg> values) const {
    const std::shared_ptr<const Language> language = snapshot();
    std::string_view text = key;
    // The transparent hash lets the string_view key be looked up without building a std::string.
    const auto translated = language->translations.find(key);
    if (translated != language->translations.end()) {
        text = translated->second;
    } else if (const std::optional<std::string_view> english = english_text(key)) {
        text = *english;
    }
    // With no values the text is returned unformatted, so doubled braces stay doubled: "{{x}}"
    // stays as "{{x}}".
    if (values.empty()) return std::string(text);
    std::optional<std::string> formatted = format_message(text, values);
    // A template that cannot be filled is shown as its raw text rather than as nothing.
    return formatted ? std::move(*formatted) : std::string(text);
}

void set_program_dir(std::filesystem::path dir) {
    ProgramDir& program = program_dir();
    std::lock_guard lock(program.mutex);
    program.dir = std::move(dir);
}

std::filesystem::path lang_dir() {
    ProgramDir& program = program_dir();
    std::lock_guard lock(program.mutex);
    return program.dir / "lang";
}

Translator& translator() {
    // All the free functions below go through this one instance, which is created on first use.
    static Translator instance;
    return instance;
}

std::string tr(std::string_view key, std::initializer_list<TrArg> values) { return translator().tr(key, values); }

std::string tr(std::string_view key, std::span<const TrArg> values) { return translator().tr(key, values); }

std::optional<std::string> set_language(std::string_view code) { return translator().set_language(code); }

std::string current_language() { return translator().current_language(); }

LanguageList available_languages() { return translator().available_languages(); }

}  // namespace relaydesk
