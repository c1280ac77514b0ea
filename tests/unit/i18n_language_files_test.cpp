// Language files: which bytes make a language, which files are listed, and in what order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/i18n/language_files.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {
namespace {

namespace fs = std::filesystem;

// Each case must yield an empty table: a leading byte-order mark, a top level that is not an
// object, an object without string members, broken or trailing JSON, bad UTF-8 and an embedded NUL
// all make no language.
TEST(I18nLanguageFile, BytesThatMakeNoLanguage) {
    // The last case passes its length, 27, so the NUL inside the value stays in the string instead
    // of ending the literal.
    const std::vector<std::string> cases = {
        "",
        "\xEF\xBB\xBF{\"status_ready\": \"Bereit\"}",   // byte-order mark
        "[\"status_ready\", \"Bereit\"]",                 // array at the top
        "\"Bereit\"",
        "{\"status_ready\": 1, \"menu_file\": 2.5}",      // only numbers
        "{\"a\": null, \"b\": true, \"c\": [\"x\"], \"d\": {\"e\": \"f\"}, \"g\": NaN}",
        "{}",
        "{\"status_ready\": \"Bereit\"",                 // not valid JSON
        "{\"status_ready\": \"Bereit\"} x",
        "{\"status_ready\": \"Ber\xFFit\"}",             // not valid UTF-8
        "{\"status_ready\": \"Bereit\"}\xC3",
        std::string("{\"status_ready\": \"Be\0reit\"}", 27),
    };
    for (const std::string& bytes : cases) EXPECT_TRUE(parse_language_file(bytes).empty()) << bytes;
}

// Surrounding white space and a trailing CR LF are accepted, members whose value is not a string
// are dropped, and a nested object is skipped whole rather than searched.
TEST(I18nLanguageFile, KeepsStringMembersOnly) {
    const Translations t = parse_language_file(
        "  {\"status_ready\": \"Bereit\", \"count\": 3, \"menu_file\": \"Datei\", \"status_ready\": \"Fertig\","
        " \"x\": \"\\u65e5\\ud800\", \"nested\": {\"menu_edit\": \"no\"}, \"empty\": \"\"}\r\n");
    // Four members survive: status_ready once despite its repeat, menu_file, x and empty; count
    // and nested are gone.
    EXPECT_EQ(t.size(), 4u);
    EXPECT_EQ(t.at("status_ready"), "Fertig");  // the last of repeated members
    EXPECT_EQ(t.at("menu_file"), "Datei");
    EXPECT_EQ(t.at("x"), "日\uFFFD");
    EXPECT_EQ(t.at("empty"), "");
    EXPECT_FALSE(t.contains("menu_edit"));
}

// A fresh directory under the system's temporary folder, removed afterwards.
class I18nLangDir : public ::testing::Test {
protected:
    // A random number plus the steady clock count keeps directory names apart between runs, so a
    // leftover tree from one run cannot feed another.
    void SetUp() override {
        std::random_device random;
        root_ = fs::temp_directory_path() /
                ("relaydesk-i18n-" + std::to_string(random()) + "-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root_ / "lang");
    }
    // The error_code overload keeps a failed removal from throwing out of teardown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path lang() const { return root_ / "lang"; }

    void write(const std::string& name, const std::string& bytes) const {
        // The name goes through u8string so it is read as UTF-8, and binary mode writes the bytes
        // unchanged, with no newline translation.
        std::ofstream out(lang() / fs::path(std::u8string(name.begin(), name.end())), std::ios::binary);
        out << bytes;
    }

    // Keeps only the code of each entry, in list order, so codes can be compared without the
    // display names.
    static std::vector<std::string> codes(const LanguageList& list) {
        std::vector<std::string> out;
        for (const auto& entry : list) out.push_back(entry.first);
        return out;
    }

    fs::path root_;
};

// Files are written in reverse order; the list still starts with built-in English and follows
// file-name order, pairing each code with its own display name.
TEST_F(I18nLangDir, ListsKnownLanguagesInFileNameOrderWithTheirNames) {
    for (const char* code : {"zh", "pt-BR", "ko", "ja", "es", "de"}) {
        write(std::string(code) + ".json", "{\"status_ready\": \"x\"}");
    }
    const LanguageList expected = {
        {"en", "English"}, {"de", "Deutsch"}, {"es", "Español"}, {"ja", "日本語"},
        {"ko", "한국어"}, {"pt-BR", "Português (Brasil)"}, {"zh", "简体中文"},
    };
    EXPECT_EQ(Translator(lang()).available_languages(), expected);
}

// Of these, only fr and it count: en.json adds no second English, the extension matches in any
// case, and the rest fail by content, extension, an empty stem, or by being a directory.
TEST_F(I18nLangDir, ListsOnlyUsableFiles) {
    const std::string valid = "{\"status_ready\": \"Prêt\"}";
    write("en.json", valid);                   // English is built in
    write("fr.json", valid);
    write("it.JSON", valid);                   // extension in any case
    write("bom.json", "\xEF\xBB\xBF" + valid);
    write("array.json", "[1]");
    write("numbers.json", "{\"status_ready\": 1}");
    write("broken.json", "{");
    write("notes.txt", valid);
    write("de.json.bak", valid);
    write(".json", valid);                     // names no language
    fs::create_directories(lang() / "dir.json");
    const LanguageList list = Translator(lang()).available_languages();
    EXPECT_EQ(codes(list), (std::vector<std::string>{"en", "fr", "it"}));
    // A code with no known display name is listed under the code itself.
    EXPECT_EQ(list[1].second, "fr");
}

// A path that does not exist and a path to a regular file both leave English as the only language.
TEST_F(I18nLangDir, MissingDirectoryLeavesEnglish) {
    const LanguageList english_only = {{"en", "English"}};
    EXPECT_EQ(Translator(root_ / "nowhere").available_languages(), english_only);
    write("plain", "{}");
    EXPECT_EQ(Translator(lang() / "plain").available_languages(), english_only);  // a file, no directory
}

TEST_F(I18nLangDir, SwitchingLanguage) {
    write("de.json", R"json({"status_ready": "Bereit", "status_find_found": "Gefunden ({index} von {total})",
                         "status_capture_success": "{{x}} {count}", "dialog_template_prompt": "Wert je {{variable}}:",
                         "status_undo_success": 5})json");
    // This file is not used: switching to en below still gives the built-in Ready.
    write("en.json", R"({"status_ready": "Not English"})");
    // The byte-order mark makes this file unusable, so ja falls back to English below.
    write("ja.json", "\xEF\xBB\xBF{\"status_ready\": \"準備完了\"}");
    Translator t(lang());
    EXPECT_EQ(t.current_language(), "en");

    t.set_language("de");
    EXPECT_EQ(t.current_language(), "de");
    EXPECT_EQ(t.tr("status_ready"), "Bereit");
    EXPECT_EQ(t.tr("status_ready", {{"count", 1}}), "Bereit");
    // A key missing from the German file, or holding a non-string, falls back to the built-in
    // English text.
    EXPECT_EQ(t.tr("status_redo_success"), "Redone.");   // missing: English
    EXPECT_EQ(t.tr("status_undo_success"), "Undone.");   // not a string: English
    // A key unknown everywhere comes back as itself, with or without arguments.
    EXPECT_EQ(t.tr("no_such_key"), "no_such_key");
    EXPECT_EQ(t.tr("no_such_key", {{"count", 1}}), "no_such_key");
    // A field the callers never fill leaves the translated text unfilled.
    EXPECT_EQ(t.tr("status_find_found", {{"index", 2}, {"count", 5}}), "Gefunden ({index} von {total})");
    // With every field supplied the text is formatted: the doubled braces collapse to {x} and
    // count becomes 2.
    EXPECT_EQ(t.tr("status_capture_success", {{"count", 2}}), "{x} 2");
    // Without arguments no formatting happens, so doubled braces stay doubled.
    EXPECT_EQ(t.tr("status_capture_success"), "{{x}} {count}");
    EXPECT_EQ(t.tr("dialog_template_prompt"), "Wert je {{variable}}:");

    // Each round starts from German, so any rejected code is seen to reset to English: explicit
    // en, the unusable ja file, a case or space mismatch, a missing file, the empty code and a
    // path all end there.
    for (const char* code : {"en", "ja", "DE", "de ", "fr", "", "../lang/de"}) {
        t.set_language("de");
        t.set_language(code);
        EXPECT_EQ(t.current_language(), "en") << code;
        EXPECT_EQ(t.tr("status_ready"), "Ready") << code;
    }

    // The file is read again on every switch.
    t.set_language("de");
    write("de.json", "{\"status_ready\": 7}");
    t.set_language("de");
    // The new file has no string member, so the switch falls back to English even though German
    // was current.
    EXPECT_EQ(t.current_language(), "en");
    EXPECT_EQ(t.tr("status_ready"), "Ready");
}

// A directory that does not exist still gives the full built-in English table.
TEST(I18nTranslator, EnglishWithoutValues) {
    Translator t(fs::path("/nonexistent-relaydesk-lang"));
    EXPECT_EQ(t.tr("status_find_found", {{"index", 2}, {"count", 5}}), "Found (2/5)");
    EXPECT_EQ(t.tr("status_template_none_found"), "No {{variable}} placeholders found in this tab.");
    // Any argument turns formatting on, even one the text does not name, so {{variable}} collapses
    // to {variable}.
    EXPECT_EQ(t.tr("status_template_none_found", {{"count", 1}}), "No {variable} placeholders found in this tab.");
    EXPECT_EQ(t.tr("status_find_found"), "Found ({index}/{count})");
    // A field left without a value leaves the whole template unformatted, index included.
    EXPECT_EQ(t.tr("status_find_found", {{"index", 2}}), "Found ({index}/{count})");
    // An exception passed as an argument is filled in by its message text.
    EXPECT_EQ(t.tr("status_capture_copy_failed", {{"error", std::runtime_error("Access is denied.")}}),
              "Failed to copy the selection: Access is denied.");
}

// The process-wide functions share one translator rooted at the lang folder under the program
// directory.
TEST_F(I18nLangDir, ProcessWideTranslatorUsesTheProgramDirectory) {
    write("ko.json", R"({"status_ready": "준비"})");
    set_program_dir(root_);
    EXPECT_EQ(lang_dir(), root_ / "lang");
    EXPECT_EQ(codes(available_languages()), (std::vector<std::string>{"en", "ko"}));
    set_language("ko");
    EXPECT_EQ(current_language(), "ko");
    EXPECT_EQ(tr("status_ready"), "준비");
    EXPECT_EQ(tr("status_find_found", {{"index", 1}, {"count", 1}}), "Found (1/1)");
    // A prebuilt vector of arguments works like the braced list.
    const std::vector<TrArg> built = {{"index", 3}, {"count", 4}};
    EXPECT_EQ(tr("status_find_found", built), "Found (3/4)");
    // Returning to English and clearing the program directory restores the shared state for other
    // tests.
    set_language("en");
    set_program_dir({});
    EXPECT_EQ(current_language(), "en");
    EXPECT_EQ(tr("status_ready"), "Ready");
}

// A lookup on another thread sees the old language or the new one, whole.
TEST_F(I18nLangDir, LookupsDuringSwitchesSeeOneLanguage) {
    write("de.json", R"({"status_find_found": "Treffer {index} von {count}"})");
    Translator t(lang());
    std::atomic<bool> stop = false;
    std::atomic<int> bad = 0;
    // The reader counts any text or code that belongs to neither language while the main thread
    // keeps switching.
    std::thread reader([&] {
        while (!stop) {
            const std::string text = t.tr("status_find_found", {{"index", 1}, {"count", 2}});
            if (text != "Found (1/2)" && text != "Treffer 1 von 2") ++bad;
            const std::string code = t.current_language();
            if (code != "en" && code != "de") ++bad;
        }
    });
    // Two hundred switches alternate between de and en, ending on English at i = 199.
    for (int i = 0; i < 200; ++i) t.set_language(i % 2 == 0 ? "de" : "en");
    // Stop is set before join so the loop ends, and join waits for its last pass before bad is
    // checked.
    stop = true;
    reader.join();
    EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace relaydesk
