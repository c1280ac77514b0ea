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

TabExportRead read_ok(std::string_view bytes) {
    TabExportRead read = read_tab_export(bytes);
    EXPECT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.tabs.size(), TAB_COUNT);
    return read;
}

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
    const Case cases[] = {
        {"not an object", "[1, 2]", {}},
        {"no tabs", "{\"other\": []}", {}},
        {"tabs not an array", "{\"tabs\": {\"name\": \"x\"}}", {}},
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
        if (read.tabs.size() != TAB_COUNT) continue;
        for (std::size_t t = 0; t < TAB_COUNT; ++t) {
            const ExportedTab expected = t < c.first.size() ? c.first[t] : ExportedTab{};
            EXPECT_EQ(read.tabs[t], expected) << c.what << ", tab " << t;
        }
    }
}

TEST(TabExport, OnlyTheFirstTenTabsAreRead) {
    std::string json = "{\"tabs\": [";
    for (int t = 0; t < 12; ++t) json += (t ? ", " : "") + std::string("{\"name\": \"T") + std::to_string(t) + "\"}";
    json += "]}";
    const TabExportRead read = read_ok(json);
    ASSERT_EQ(read.tabs.size(), TAB_COUNT);
    EXPECT_EQ(read.tabs[9].name, "T9");
}

TEST(TabExport, RefusesWhatIsNotJsonText) {
    struct Case {
        std::string_view bytes;
        std::string_view error_start;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF{\"tabs\": []}", "Unexpected UTF-8 byte-order mark"},
        {"{\"tabs\": [\"\xFF\"]}", "The file is not valid UTF-8 text (invalid byte at offset 11)"},
        {"{\"tabs\": [", "Expecting"},
        {"", "Expecting value"},
    };
    for (const Case& c : cases) {
        const TabExportRead read = read_tab_export(c.bytes);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.error.starts_with(c.error_start)) << read.error;
        EXPECT_TRUE(read.tabs.empty());
    }
}

TEST(TabExport, ImportedRowsAreClampedWithoutWarning) {
    const Rows rows{"abcdef", "äöüßxyz", "short", "dropped"};
    EXPECT_EQ(clamp_imported_items(rows, 3, 4), (Rows{"abcd", "äöüß", "shor"}));
    EXPECT_EQ(clamp_imported_items(rows, 100, 100), rows);
}

TEST(TabExport, SingleTabTextFile) {
    EXPECT_EQ(tab_text_export_bytes(Rows{"a", "", "ü"}), "a\r\n\r\nü");
    EXPECT_EQ(tab_text_export_bytes(Rows{}), "");

    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    const Case cases[] = {
        {"a\r\nb\rc\nd", "a\nb\nc\nd"},
        {"\r\r\n", "\n\n"},
        {"\xEF\xBB\xBFrow", "row"},  // a byte-order mark does not stick to the first row
        {"", ""},
    };
    for (const Case& c : cases) {
        const TabTextRead read = read_tab_text(c.bytes);
        EXPECT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.text, c.text);
    }
    const TabTextRead latin1 = read_tab_text("caf\xE9");
    EXPECT_FALSE(latin1.ok());
    EXPECT_NE(latin1.error.find("offset 3"), std::string::npos) << latin1.error;
}

TEST(TabExport, FilesOnDisk) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("relaydesk-tab-export-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    std::vector<TabState> tabs(TAB_COUNT);
    tabs[0].items = {"one", "two"};
    tabs[0].name = "First";

    write_tab_export_file(dir / "all.json", tabs);
    const TabExportRead all = read_tab_export_file(dir / "all.json");
    ASSERT_TRUE(all.ok()) << all.error;
    EXPECT_EQ(all.tabs[0], (ExportedTab{"First", {"one", "two"}, {}}));

    write_tab_text_file(dir / "one.txt", tabs[0].items);
    EXPECT_EQ(files::read_file(dir / "one.txt"), std::optional<std::string>("one\r\ntwo"));
    EXPECT_EQ(read_tab_text_file(dir / "one.txt").text, "one\ntwo");

    EXPECT_FALSE(read_tab_export_file(dir / "missing.json").ok());
    EXPECT_FALSE(read_tab_text_file(dir / "missing.txt").ok());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace relaydesk
