// The language files shipped in lang/ translate the whole English catalogue: every key, no
// unknown ones, the same placeholders, and texts that format once those placeholders are given.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_io.hpp"
#include "core/i18n/catalogue.hpp"
#include "core/i18n/language_files.hpp"
#include "core/i18n/message_format.hpp"
#include "core/json/json.hpp"
#include "core/text/utf8.hpp"
#include "support/source_tree.hpp"

namespace relaydesk {
namespace {

namespace fs = std::filesystem;

// Resolved from the source tree, so the checks run on the language files kept with the code.
const fs::path LANG_DIR = tests::source_tree() / "lang";

// Two texts agree when their name multisets are equal and both literal-brace counts match.
struct Fields {
    std::multiset<std::string> names;  // a multiset, so a field given twice is seen
    std::size_t literal_open = 0;      // "{{"
    std::size_t literal_close = 0;     // "}}"
};

// The fields and literal braces of a message text, read the way format_message reads it;
// empty when a brace is unpaired.
std::optional<Fields> scan_fields(std::string_view text) {
    Fields fields;
    std::size_t i = 0;
    while (i < text.size()) {
        // Doubled braces are tested before single ones, so {{ is always a literal and never opens
        // a field.
        if (text.compare(i, 2, "{{") == 0) {
            ++fields.literal_open;
            i += 2;
        } else if (text.compare(i, 2, "}}") == 0) {
            ++fields.literal_close;
            i += 2;
        } else if (text[i] == '}') {
            return std::nullopt;
        } else if (text[i] == '{') {
            // The field ends at the next brace of either kind. Meeting { first, or reaching the
            // end, means the brace is unpaired: {a{b} and {error are both refused.
            const std::size_t close = text.find_first_of("{}", i + 1);
            if (close == std::string_view::npos || text[close] != '}') return std::nullopt;
            // The name is kept raw, so {0} gives the name 0. Example: "Keine {{variable}}
            // gefunden." yields no names and one literal pair, while "Keine {variable} gefunden."
            // yields the name variable and no literals.
            fields.names.emplace(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            ++i;
        }
    }
    return fields;
}

std::string join(const std::multiset<std::string>& names) {
    std::string out;
    // Names come in sorted multiset order as {a}, {b}, which keeps reports stable.
    for (const std::string& name : names) out += (out.empty() ? "{" : ", {") + name + "}";
    return out.empty() ? "none" : out;
}

// What is wrong with one key's translation, given its English text.
void check_text(std::string_view key, std::string_view english, std::string_view translated,
                std::vector<std::string>& problems) {
    const std::string where = std::string(key) + ": ";
    // A blank text is reported alone, and the later checks are skipped.
    if (text::is_blank(translated)) {
        problems.push_back(where + "blank translation");
        return;
    }
    const std::optional<Fields> want = scan_fields(english);
    const std::optional<Fields> got = scan_fields(translated);
    // A fault in the English text is reported on the key as well, since the comparison needs both
    // texts to scan.
    if (!want) {
        problems.push_back(where + "the English text has an unpaired brace");
        return;
    }
    if (!got) {
        problems.push_back(where + "unpaired brace in \"" + std::string(translated) + "\"");
        return;
    }
    // Comparing multisets catches a renamed, dropped, extra or repeated placeholder with one test;
    // {text}: {text} differs from a single {text}.
    if (got->names != want->names) {
        problems.push_back(where + "placeholders " + join(got->names) + ", expected " + join(want->names));
    }
    if (got->literal_open != want->literal_open || got->literal_close != want->literal_close) {
        problems.push_back(where + "literal (doubled) braces differ from the English text");
    }

    std::vector<TrArg> values;
    // Each placeholder is given the value <name>, so a failure from format_message means the text
    // is refused even with all its fields supplied.
    for (const std::string& name : want->names) values.emplace_back(name, "<" + name + ">");
    if (!format_message(translated, values)) {
        problems.push_back(where + "does not format with its placeholders supplied");
    }

    // Texts are concatenated (" Warning: ") or shown on several lines; keep both shapes.
    if (std::count(translated.begin(), translated.end(), '\n') != std::count(english.begin(), english.end(), '\n')) {
        problems.push_back(where + "number of line breaks differs from the English text");
    }
    if (english.starts_with(' ') != translated.starts_with(' ')) {
        problems.push_back(where + "leading blank differs from the English text");
    }
}

// Every problem of a language file's bytes, each naming the key it concerns; empty when the
// file is a complete translation of the catalogue.
std::vector<std::string> translation_problems(std::string_view bytes) {
    std::vector<std::string> problems;
    const Translations translations = parse_language_file(bytes);
    // parse_language_file gives an empty result for any file it refuses, so one message covers all
    // those causes and the per-key checks are skipped.
    if (translations.empty()) {
        problems.push_back("not a usable language file (byte-order mark, invalid UTF-8 or JSON, or no strings)");
        return problems;
    }

    // Each catalogue key is looked up; a missing key is reported and its text checks are skipped.
    for (const CatalogueEntry& entry : STRINGS) {
        const auto it = translations.find(entry.key);
        if (it == translations.end()) {
            problems.push_back(std::string(entry.key) + ": missing");
            continue;
        }
        check_text(entry.key, entry.text, it->second, problems);
    }

    // The bytes are parsed again as raw JSON to see the keys in file order, together with each
    // value's type.
    const json::ParseResult parsed = json::parse(bytes);
    std::vector<std::string_view> known_in_file_order;
    for (const auto& [key, value] : parsed.value->as_object()) {
        if (!english_text(key)) {
            problems.push_back(key + ": not a catalogue key");
        } else if (!value.is_string()) {
            problems.push_back(key + ": value is not a string");
        } else {
            known_in_file_order.push_back(key);
        }
    }
    // Holds the same known keys as the file, reordered into catalogue order, so the two sequences
    // have equal length.
    std::vector<std::string_view> catalogue_order;
    for (const CatalogueEntry& entry : STRINGS) {
        if (std::find(known_in_file_order.begin(), known_in_file_order.end(), entry.key) != known_in_file_order.end()) {
            catalogue_order.push_back(entry.key);
        }
    }
    // Only the first difference is reported, naming the file's key there and the key expected.
    // Swapping the first two entries reports the catalogue's second key, which is why the
    // out-of-order case expects status_tray_init_failed.
    const auto [file_it, catalogue_it] =
        std::mismatch(known_in_file_order.begin(), known_in_file_order.end(), catalogue_order.begin());
    if (file_it != known_in_file_order.end()) {
        problems.push_back(std::string(*file_it) + ": out of catalogue order (expected " + std::string(*catalogue_it) +
                           " here)");
    }
    return problems;
}

// The English catalogue written as a language file, optionally changed first.
std::string catalogue_as_file(const std::function<void(json::Object&)>& change = {}) {
    json::Object members;
    // Members are built in catalogue order, so the unchanged output passes the order check.
    for (const CatalogueEntry& entry : STRINGS) members.emplace_back(std::string(entry.key), entry.text);
    // change may edit, add or remove members before the JSON is dumped with two-space indentation.
    if (change) change(members);
    return json::dump(json::Value(std::move(members)), {.indent = 2});
}

// Linear search returning a pointer into members, or null when no member has that name; the cases
// dereference it at once, so they name only catalogue keys.
json::Value* member(json::Object& members, std::string_view key) {
    for (auto& [name, value] : members) {
        if (name == key) return &value;
    }
    return nullptr;
}

std::vector<fs::path> shipped_language_files() {
    std::vector<fs::path> found;
    std::error_code ec;
    // The error_code overload turns a missing directory into an empty loop instead of an
    // exception; the later ASSERT then reports the empty list.
    for (const fs::directory_entry& entry : fs::directory_iterator(LANG_DIR, ec)) {
        const std::string name = entry.path().filename().string();
        // Keeps names ending in .json in any letter case, and longer than the extension alone.
        if (name.size() > 5 && text::ascii_iequals(std::string_view(name).substr(name.size() - 5), ".json")) {
            found.push_back(entry.path());
        }
    }
    // Sorting fixes the order in which files are checked and reported.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(ShippedTranslations, CheckerAcceptsTheCatalogueItself) {
    // The checker must find nothing wrong in the catalogue itself, or its reports on real files
    // would mean nothing.
    EXPECT_EQ(translation_problems(catalogue_as_file()), std::vector<std::string>{});
}

TEST(ShippedTranslations, CheckerReportsEachFaultByKey) {
    struct Case {
        const char* what;
        std::function<void(json::Object&)> change;
        std::string_view key;  // the key the report must name
    };
    // The inner lambda captures key and text by value, because it runs after set_text has
    // returned.
    const auto set_text = [](std::string_view key, std::string text) {
        return [key, text](json::Object& members) { *member(members, key) = json::Value(text); };
    };
    const std::vector<Case> cases = {
        {"missing key",
         [](json::Object& m) {
             m.erase(std::find_if(m.begin(), m.end(), [](const auto& p) { return p.first == "status_find_found"; }));
         },
         "status_find_found"},
        {"non-string value", [](json::Object& m) { *member(m, "menu_file") = json::Value(7); }, "menu_file"},
        {"unknown key", [](json::Object& m) { m.emplace_back("status_no_such_key", "x"); }, "status_no_such_key"},
        {"renamed placeholder", set_text("status_find_found", "Gefunden ({index}/{total})"), "status_find_found"},
        {"dropped placeholder", set_text("status_broadcast_partial", "An {delivered} Fenster gesendet."),
         "status_broadcast_partial"},
        {"placeholder given twice", set_text("status_send_success", "{text}: {text}"), "status_send_success"},
        {"extra placeholder", set_text("status_ready", "Bereit ({count})"), "status_ready"},
        {"numbered field", set_text("status_send_failed", "Fehler: {0}"), "status_send_failed"},
        {"unpaired brace", set_text("status_export_failed", "Fehler: {error"), "status_export_failed"},
        {"single braces where doubled", set_text("status_template_none_found", "Keine {variable} gefunden."),
         "status_template_none_found"},
        {"doubled braces dropped", set_text("dialog_template_prompt", "Werte eingeben:"), "dialog_template_prompt"},
        {"line break lost", set_text("already_running_message", "Läuft bereits."), "already_running_message"},
        {"leading blank lost", set_text("status_warning_prefix", "Warnung: "), "status_warning_prefix"},
        {"blank text", set_text("menu_edit", " "), "menu_edit"},
        {"out of order",
         [](json::Object& m) { std::swap(m[0], m[1]); },
         "status_tray_init_failed"},
    };
    // A case passes when any report begins with its key and a colon; other reports from the same
    // edit are allowed.
    for (const Case& c : cases) {
        const std::vector<std::string> problems = translation_problems(catalogue_as_file(c.change));
        const bool named = std::any_of(problems.begin(), problems.end(),
                                       [&](const std::string& p) { return p.starts_with(std::string(c.key) + ": "); });
        EXPECT_TRUE(named) << c.what << ": no problem reported for " << c.key;
    }
}

TEST(ShippedTranslations, CheckerRejectsUnusableFiles) {
    // A byte-order mark, a JSON array and text missing its first character must each yield at
    // least one problem.
    for (const std::string& bytes : {"\xEF\xBB\xBF" + catalogue_as_file(), std::string("[]"),
                                     catalogue_as_file().substr(1)}) {
        EXPECT_FALSE(translation_problems(bytes).empty());
    }
}

TEST(ShippedTranslations, GermanAndJapaneseShipAsSelectableLanguages) {
    std::set<std::string> shipped;
    for (const fs::path& path : shipped_language_files()) shipped.insert(path.stem().string());
    EXPECT_TRUE(shipped.contains("de"));
    EXPECT_TRUE(shipped.contains("ja"));

    std::set<std::string> listed;
    for (const LanguageFile& file : find_language_files(LANG_DIR)) listed.insert(file.code);
    // Every shipped file except the default language's must appear in find_language_files, so the
    // directory listing and the selectable languages agree.
    shipped.erase(std::string(DEFAULT_LANGUAGE));
    EXPECT_EQ(listed, shipped) << "every shipped file other than en.json must be a selectable language";
}

TEST(ShippedTranslations, EveryFileTranslatesTheWholeCatalogue) {
    const std::vector<fs::path> files = shipped_language_files();
    ASSERT_FALSE(files.empty()) << "no language files in " << LANG_DIR;
    for (const fs::path& path : files) {
        const std::optional<std::string> bytes = files::read_file(path);
        ASSERT_TRUE(bytes.has_value()) << path;
        std::string report;
        // All problems of a file are gathered into one report, so a failing file shows every fault
        // at once.
        for (const std::string& problem : translation_problems(*bytes)) report += "\n  " + problem;
        EXPECT_TRUE(report.empty()) << path.filename() << ":" << report;
    }
}

}  // namespace
}  // namespace relaydesk
