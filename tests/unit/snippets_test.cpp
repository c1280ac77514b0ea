/*
 * Tests for reading, writing and naming snippet lists. snippets_from_bytes keeps the elements it
 * can use and flags text it cannot parse. snippets_to_bytes must give an exact CRLF JSON layout
 * that reads back equal, and saving and loading run through a temporary directory. The naming
 * helpers are checked for trimming, the 60-character cut, case-folded unique names with numbered
 * suffixes, and labels that cannot break a menu.
 */
#include "core/snippets/snippets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/files/file_io.hpp"

namespace relaydesk {
namespace {

using Names = std::vector<std::string>;

TEST(Snippets, ReadsUsableElementsAndSkipsTheRest) {
    const LoadedSnippets loaded = snippets_from_bytes(R"({"snippets": [
        {"name": "Deploy", "items": ["git pull", "make"]},
        "not an object",
        {"items": ["no name"]},
        {"name": 42, "items": []},
        {"name": " \t\u3000", "items": ["blank name"]},
        {"name": "  Spaced  ", "items": "not an array"},
        {"name": "Numbers", "items": [7, -12, 99999999999999999999999, "x"]},
        {"name": "Deploy", "items": []}
    ]})");
    // An element without a usable string name is dropped, yet the file as a whole still counts as
    // readable.
    EXPECT_FALSE(loaded.unreadable);
    // items that is not an array gives an empty list, and numbers are kept as their text, even one
    // too large for any integer.
    const std::vector<Snippet> expected{
        {"Deploy", {"git pull", "make"}},
        {"  Spaced  ", {}},  // names are kept as stored
        {"Numbers", {"7", "-12", "99999999999999999999999", "x"}},
        {"Deploy", {}},      // hand-made duplicates stay
    };
    EXPECT_EQ(loaded.snippets, expected);
}

TEST(Snippets, UnusableFilesGiveAnEmptyListAndAreFlagged) {
    struct Case {
        std::string_view bytes;
        bool unreadable;
    };
    // Empty or blank text counts as an empty list that is not flagged, while broken JSON, a
    // non-object root, a missing or non-array snippets member, and invalid UTF-8 are flagged.
    const Case cases[] = {
        {"", false},
        {" \r\n", false},
        {"{\"snippets\": []}", false},
        {"\xEF\xBB\xBF{\"snippets\": []}", false},
        {"{\"snippets\": [", true},
        {"[]", true},
        {"{\"other\": 1}", true},
        {"{\"snippets\": {}}", true},
        {"{\"snippets\": [{\"name\": \"\xC3\"}]}", true},  // not UTF-8
    };
    for (const Case& c : cases) {
        const LoadedSnippets loaded = snippets_from_bytes(c.bytes);
        EXPECT_TRUE(loaded.snippets.empty()) << c.bytes;
        EXPECT_EQ(loaded.unreadable, c.unreadable) << c.bytes;
    }
    // After a byte-order mark, an element with a name but no items member is still kept.
    EXPECT_EQ(snippets_from_bytes("\xEF\xBB\xBF{\"snippets\": [{\"name\": \"a\"}]}").snippets.size(), 1u);
}

TEST(Snippets, WritesTheDocumentedLayout) {
    const std::vector<Snippet> snippets{{"Grüße", {"a\tb", "日本"}}, {"Empty", {}}};
    // Two-space indentation with CRLF and no final line break. Non-ASCII text is written as UTF-8
    // while a tab is escaped, and an empty items array stays on one line.
    EXPECT_EQ(snippets_to_bytes(snippets),
              "{\r\n"
              "  \"snippets\": [\r\n"
              "    {\r\n"
              "      \"name\": \"Grüße\",\r\n"
              "      \"items\": [\r\n"
              "        \"a\\tb\",\r\n"
              "        \"日本\"\r\n"
              "      ]\r\n"
              "    },\r\n"
              "    {\r\n"
              "      \"name\": \"Empty\",\r\n"
              "      \"items\": []\r\n"
              "    }\r\n"
              "  ]\r\n"
              "}");
    EXPECT_EQ(snippets_to_bytes({}), "{\r\n  \"snippets\": []\r\n}");
    EXPECT_EQ(snippets_from_bytes(snippets_to_bytes(snippets)).snippets, snippets);
}

TEST(Snippets, SavesAtomicallyAndLoadsBack) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("relaydesk-snippets-" + std::to_string(std::random_device{}()));
    const std::filesystem::path path = default_snippets_path(dir / "missing" / "parent");
    EXPECT_EQ(path.filename(), "RelaydeskSnippets.json");
    // A file that does not exist reads as an empty list that is not flagged.
    EXPECT_TRUE(load_snippets(path).empty());
    EXPECT_FALSE(load_snippets_file(path).unreadable);

    const std::vector<Snippet> snippets{{"One", {"1"}}, {"Two", {"2", "2"}}};
    save_snippets(snippets, path);  // creates the missing directories
    EXPECT_EQ(load_snippets(path), snippets);
    // No .tmp file may remain beside the saved file.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    // A file that cannot be parsed gives an empty list and is flagged, so a caller can tell it
    // apart from a missing file.
    files::write_file_atomic(path, "{broken");
    const LoadedSnippets broken = load_snippets_file(path);
    EXPECT_TRUE(broken.snippets.empty());
    EXPECT_TRUE(broken.unreadable);
    std::filesystem::remove_all(dir);
}

TEST(Snippets, UniqueNamesCompareByFullCaseFolding) {
    struct Case {
        Names existing;
        std::string_view desired;
        std::string result;
    };
    // Names clash after full case folding. The suffix takes the first free number from 2: with
    // daily and Daily (2) taken, Daily becomes Daily (3), but DAILY (3) alone leaves (2) free.
    // Daily (2) alone does not block Daily, and a trailing space makes a different name.
    const Case cases[] = {
        {{}, "Daily", "Daily"},
        {{"daily"}, "Daily", "Daily (2)"},
        {{"daily", "Daily (2)"}, "Daily", "Daily (3)"},
        {{"daily", "DAILY (3)"}, "Daily", "Daily (2)"},
        {{"STRASSE"}, "straße", "straße (2)"},  // ß folds to ss
        {{"straße"}, "STRASSE", "STRASSE (2)"},
        {{"ΟΔΟΣ"}, "οδος", "οδος (2)"},  // final sigma folds like any sigma
        {{"İstanbul"}, "istanbul", "istanbul"},  // dotted capital I folds to i + combining dot
        {{"Daily (2)"}, "Daily", "Daily"},
        {{"Deploy"}, "Deploy ", "Deploy "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unique_snippet_name(c.existing, c.desired), c.result) << c.desired;
    }
}

TEST(Snippets, EnteredNamesAreTrimmedAndCut) {
    const std::string seventy(70, 'n');
    // Trimming comes first and then the cut: 70 letters inside spaces become 60.
    EXPECT_EQ(normalized_snippet_name("  " + seventy + "  "), std::string(60, 'n'));
    EXPECT_EQ(normalized_snippet_name("\u3000 Daily\t"), std::optional<std::string>("Daily"));
    EXPECT_EQ(normalized_snippet_name(" \t "), std::nullopt);
    EXPECT_EQ(normalized_snippet_name(""), std::nullopt);
    // The suffix comes after the cut, so a final name may be longer than 60.
    const std::string cut = *normalized_snippet_name(seventy);
    EXPECT_EQ(unique_snippet_name(Names{cut}, cut), cut + " (2)");
}

TEST(Snippets, LabelsNeverBreakAMenuOrAList) {
    EXPECT_EQ(snippet_label("Deploy & test"), "Deploy & test");
    // Each tab, carriage return and line feed becomes one space, so a CRLF gives two.
    EXPECT_EQ(snippet_label("a\tb\r\nc"), "a b  c");  // a tab would start a menu accelerator
    // Labels longer than 80 characters are cut to 80 and end with an ellipsis.
    EXPECT_EQ(snippet_label(std::string(100, 'x')), std::string(80, 'x') + "\u2026");
    EXPECT_EQ(snippet_manager_line(Snippet{"Deploy steps", {"a", "b"}}), "Deploy steps (2)");
    EXPECT_EQ(snippet_manager_line(Snippet{"Empty", {}}), "Empty (0)");
}

}  // namespace
}  // namespace relaydesk
