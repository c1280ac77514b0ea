/*
 * Checks the two tab export formats: a JSON file with each tab's name, rows and transform, and a
 * plain-text file with one tab's rows. tab_export_bytes writes the JSON. read_tab_export checks
 * the bytes and gives either TAB_COUNT ExportedTab records or an error with problem, position and
 * detail. tabs_from_exported turns the records into TabState under row and length limits, and the
 * file variants are exercised in a temporary directory.
 */
#include "core/tabs/tab_export.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/files/file_io.hpp"

namespace relaydesk {
namespace {

using Rows = std::vector<std::string>;

// Expects success and exactly TAB_COUNT records, then returns the result for further checks.
TabExportRead read_ok(std::string_view bytes) {
    TabExportRead read = read_tab_export(bytes);
    EXPECT_TRUE(read.ok()) << read.error.detail;
    EXPECT_EQ(read.tabs.size(), TAB_COUNT);
    return read;
}

// Unlike the state file, each tab is written as name, items, transform, with no sent marks,
// selection or active tab. Both tabs given are written.
TEST(TabExport, WritesTheDocumentedLayout) {
    std::vector<TabState> tabs(2);
    tabs[0].name = "Größe";
    tabs[0].items = {"echo \"hi\"", "日本"};
    tabs[0].sent_indices = {1};
    tabs[0].selected_index = 1;
    tabs[1].transform.trim = true;
    tabs[1].transform.case_ = "upper";
    const std::string expected =
        "{\r\n"
        "  \"tabs\": [\r\n"
        "    {\r\n"
        "      \"name\": \"Größe\",\r\n"
        "      \"items\": [\r\n"
        "        \"echo \\\"hi\\\"\",\r\n"
        "        \"日本\"\r\n"
        "      ],\r\n"
        "      \"transform\": {\r\n"
        "        \"fullwidth_ascii_to_halfwidth\": false,\r\n"
        "        \"halfwidth_kana_to_fullwidth\": false,\r\n"
        "        \"remove_line_breaks\": false,\r\n"
        "        \"collapse_whitespace\": false,\r\n"
        "        \"trim\": false,\r\n"
        "        \"case\": \"none\"\r\n"
        "      }\r\n"
        "    },\r\n"
        "    {\r\n"
        "      \"name\": \"\",\r\n"
        "      \"items\": [],\r\n"
        "      \"transform\": {\r\n"
        "        \"fullwidth_ascii_to_halfwidth\": false,\r\n"
        "        \"halfwidth_kana_to_fullwidth\": false,\r\n"
        "        \"remove_line_breaks\": false,\r\n"
        "        \"collapse_whitespace\": false,\r\n"
        "        \"trim\": true,\r\n"
        "        \"case\": \"upper\"\r\n"
        "      }\r\n"
        "    }\r\n"
        "  ]\r\n"
        "}";
    EXPECT_EQ(tab_export_bytes(tabs), expected);
}

TEST(TabExport, RoundTripKeepsNamesRowsAndTransformsButNoState) {
    AppState state;
    for (std::size_t t = 0; t < TAB_COUNT; ++t) {
        state.tabs[t].items = {"row " + std::to_string(t), "", "tab\there"};
        state.tabs[t].sent_indices = {0, 2};
        state.tabs[t].selected_index = 2;
    }
    state.tabs[3].name = "";  // unnamed: comes back unnamed, shows TAB_4 again
    state.tabs[4].name = "Ölçü ✓";
    state.tabs[5].transform.halfwidth_kana_to_fullwidth = true;
    state.tabs[5].transform.case_ = "lower";

    const TabExportRead read = read_ok(tab_export_bytes(state.tabs));
    // The two limits are high enough that no row is cut. Sent marks and selection come back reset.
    const std::vector<TabState> imported = tabs_from_exported(read.tabs, 5000, 5000);
    ASSERT_EQ(imported.size(), TAB_COUNT);
    for (std::size_t t = 0; t < TAB_COUNT; ++t) {
        EXPECT_EQ(imported[t].items, state.tabs[t].items);
        EXPECT_EQ(imported[t].name, state.tabs[t].name);
        EXPECT_EQ(imported[t].transform, state.tabs[t].transform);
        EXPECT_TRUE(imported[t].sent_indices.empty());
        EXPECT_EQ(imported[t].selected_index, 0u);
    }
}

TEST(TabExport, OddStructuresBecomeEmptyTabs) {
    struct Case {
        const char* what;
        std::string_view json;
        std::vector<ExportedTab> first;  // the leading records expected; the rest must be empty
    };
    TextTransform trim;
    trim.trim = true;
    // An invalid member gives its default while valid ones in the same tab are kept. A tab that is
    // not an object gives an empty record, and non-string rows keep their JSON text, huge integers
    // digit for digit.
    const Case cases[] = {
        {"three tabs", "{\"tabs\": [{\"name\": \"a\"}, {\"items\": [\"r\"]}, {\"transform\": {\"trim\": true}}]}",
         {{"a", {}, {}}, {"", {"r"}, {}}, {"", {}, trim}}},
        {"items as a string, name as a number", "{\"tabs\": [{\"name\": 5, \"items\": \"abc\"}]}", {{}}},
        {"element not an object", "{\"tabs\": [7, {\"name\": \"second\"}]}", {{}, {"second", {}, {}}}},
        {"non-string rows", "{\"tabs\": [{\"items\": [12, -3, 123456789012345678901234567890, true, null]}]}",
         {{"", {"12", "-3", "123456789012345678901234567890", "true", "null"}, {}}}},
        {"malformed transform", "{\"tabs\": [{\"transform\": {\"trim\": 1, \"case\": \"UPPER\"}}]}", {{}}},
    };
    for (const Case& c : cases) {
        const TabExportRead read = read_ok(c.json);
        // Skips the per-tab checks when read_ok has already failed, so the loop never indexes a
        // short result.
        if (read.tabs.size() != TAB_COUNT) continue;
        for (std::size_t t = 0; t < TAB_COUNT; ++t) {
            const ExportedTab expected = t < c.first.size() ? c.first[t] : ExportedTab{};
            EXPECT_EQ(read.tabs[t], expected) << c.what << ", tab " << t;
        }
    }
}

TEST(TabExport, OnlyTheFirstTenTabsAreRead) {
    std::string json = "{\"tabs\": [";
    // Twelve tabs, of which only the first ten are read.
    for (int t = 0; t < 12; ++t) json += (t ? ", " : "") + std::string("{\"name\": \"T") + std::to_string(t) + "\"}";
    json += "]}";
    const TabExportRead read = read_ok(json);
    ASSERT_EQ(read.tabs.size(), TAB_COUNT);
    EXPECT_EQ(read.tabs[9].name, "T9");
}

TEST(TabExport, TheLenientConverterTurnsAnyValueIntoTenEmptyTabs) {
    // These are the same shapes that read_tab_export refuses as not_ours, but here each one gives
    // ten empty records.
    for (const std::string_view text : {"[1, 2]", "{\"other\": []}", "{\"tabs\": {\"name\": \"x\"}}", "\"tabs\""}) {
        const json::ParseResult parsed = json::parse(text);
        ASSERT_TRUE(parsed.ok()) << text;
        EXPECT_EQ(tabs_from_export_dict(*parsed.value), std::vector<ExportedTab>(TAB_COUNT)) << text;
    }
}

TEST(TabExport, RefusesFilesThatAreNotATabExport) {
    using files::ImportProblem;
    struct Case {
        std::string_view bytes;
        ImportProblem problem;
        std::uintmax_t position = 0;
        std::string_view detail_start = {};
    };
    // A byte-order mark is refused, unlike in the state file, and UTF-16 is found with or without
    // one. Positions are byte offsets: the bare 0xFF follows the 11 bytes {"tabs": [", so it sits
    // at 11, and é after "caf" sits at 14. A NUL at offset 10 counts as binary, and a not_json
    // error gives position 0 with the parser message in detail.
    const Case cases[] = {
        {"\xEF\xBB\xBF{\"tabs\": [{}]}", ImportProblem::byte_order_mark},
        {"\xFF\xFE{\0\"\0", ImportProblem::utf16},
        {std::string_view("{\0\"\0t\0", 6), ImportProblem::utf16},  // UTF-16 without a byte-order mark
        {"{\"tabs\": [\"\xFF\"]}", ImportProblem::not_utf8, 11},
        {"{\"tabs\": [\"caf\xE9\"]}", ImportProblem::not_utf8, 14},  // Latin-1
        {std::string_view("{\"tabs\": [\0]}", 14), ImportProblem::binary, 10},
        {"{\"tabs\": [{\"name\": \"a\"}, {\"na", ImportProblem::not_json, 0, "Unterminated string"},  // cut short
        {"", ImportProblem::not_json, 0, "Expecting value"},
        {"[1, 2]", ImportProblem::not_ours},
        {"{\"other\": []}", ImportProblem::not_ours},
        {"{\"tabs\": {\"name\": \"x\"}}", ImportProblem::not_ours},
        {"{\"tabs\": []}", ImportProblem::not_ours},  // would only empty every tab
    };
    for (const Case& c : cases) {
        const TabExportRead read = read_tab_export(c.bytes);
        EXPECT_EQ(read.error.problem, c.problem) << c.bytes;
        EXPECT_EQ(read.error.position, c.position) << c.bytes;
        EXPECT_TRUE(read.error.detail.starts_with(c.detail_start)) << read.error.detail;
        // On any refusal no records are returned.
        EXPECT_TRUE(read.tabs.empty());
    }
}

TEST(TabExport, ImportedRowsAreClampedWithoutWarning) {
    const Rows rows{"abcdef", "äöüßxyz", "short", "dropped"};
    // At most 3 rows, each cut to 4 characters counted as code points, not bytes. "äöüßxyz" keeps
    // 8 bytes, and the fourth row is dropped.
    EXPECT_EQ(clamp_imported_items(rows, 3, 4), (Rows{"abcd", "äöüß", "shor"}));
    EXPECT_EQ(clamp_imported_items(rows, 100, 100), rows);
}

TEST(TabExport, SingleTabTextFile) {
    // Rows are joined with CRLF, with no line end after the last row.
    EXPECT_EQ(tab_text_export_bytes(Rows{"a", "", "ü"}), "a\r\n\r\nü");
    EXPECT_EQ(tab_text_export_bytes(Rows{}), "");

    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    // Reading turns CRLF, a lone CR and LF each into LF, so "\r\r\n" is two line breaks.
    const Case cases[] = {
        {"a\r\nb\rc\nd", "a\nb\nc\nd"},
        {"\r\r\n", "\n\n"},
        {"\xEF\xBB\xBFrow", "row"},  // a byte-order mark does not stick to the first row
        {"", ""},
    };
    for (const Case& c : cases) {
        const TabTextRead read = read_tab_text(c.bytes);
        EXPECT_TRUE(read.ok()) << c.bytes;
        EXPECT_EQ(read.text, c.text);
    }
    const TabTextRead latin1 = read_tab_text("caf\xE9");
    EXPECT_EQ(latin1.error.problem, files::ImportProblem::not_utf8);
    // The position is the byte offset of the first byte that is not valid UTF-8.
    EXPECT_EQ(latin1.error.position, 3u);
    EXPECT_EQ(read_tab_text(std::string_view("ab\0cd", 5)).error.problem, files::ImportProblem::binary);
    EXPECT_EQ(read_tab_text(std::string_view("\xFF\xFE" "a\0b\0", 6)).error.problem, files::ImportProblem::utf16);
}

TEST(TabExport, ProposedFileNamesAreSafeForWindows) {
    // Forbidden characters and tab become underscores, and trailing dots and spaces are cut. A
    // name of only dots becomes "_", and reserved Windows device names get "_" in any case, while
    // COM10 is not reserved.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"TAB_3", "TAB_3.txt"},
        {"Größe 日本", "Größe 日本.txt"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.txt"},
        {"tab\there", "tab_here.txt"},
        {"dots. . ", "dots.txt"},
        {"...", "_.txt"},
        {"con", "con_.txt"},
        {"LPT1", "LPT1_.txt"},
        {"COM10", "COM10.txt"},
    };
    for (const auto& [display, file] : cases) EXPECT_EQ(proposed_tab_file_name(display), file) << display;
}

TEST(TabExport, FilesOnDisk) {
    // A random suffix keeps runs from sharing a directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("relaydesk-tab-export-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    std::vector<TabState> tabs(TAB_COUNT);
    tabs[0].items = {"one", "two"};
    tabs[0].name = "First";

    write_tab_export_file(dir / "all.json", tabs);
    const TabExportRead all = read_tab_export_file(dir / "all.json");
    ASSERT_TRUE(all.ok()) << all.error.detail;
    EXPECT_EQ(all.tabs[0], (ExportedTab{"First", {"one", "two"}, {}}));

    write_tab_text_file(dir / "one.txt", tabs[0].items);
    // The file holds CRLF, and reading it gives LF.
    EXPECT_EQ(files::read_file(dir / "one.txt"), std::optional<std::string>("one\r\ntwo"));
    EXPECT_EQ(read_tab_text_file(dir / "one.txt").text, "one\ntwo");

    EXPECT_EQ(read_tab_export_file(dir / "missing.json").error.problem, files::ImportProblem::absent);
    EXPECT_EQ(read_tab_text_file(dir / "missing.txt").error.problem, files::ImportProblem::absent);
    // A directory gives unreadable, not absent.
    EXPECT_EQ(read_tab_text_file(dir).error.problem, files::ImportProblem::unreadable);  // a folder

    // Too large: refused from its size, before it is read.
    files::write_file_atomic(dir / "big.txt", std::string(1001, 'x'));
    // 1001 bytes against a limit of 1000 is too_large, with the file's size as the position. A
    // limit equal to the size is accepted.
    const files::ImportBytes big = files::read_import_file(dir / "big.txt", 1000);
    EXPECT_EQ(big.error.problem, files::ImportProblem::too_large);
    EXPECT_EQ(big.error.position, 1001u);
    EXPECT_FALSE(files::read_import_file(dir / "big.txt", 1001).error);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace relaydesk
