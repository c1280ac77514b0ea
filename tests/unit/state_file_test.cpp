/*
 * Checks loading and saving of the whole application state. state_to_bytes writes a fixed CRLF
 * layout and state_from_bytes reads it back, repairing or defaulting each field it cannot use.
 * Documents that are not usable give the default AppState with unreadable set, while a bad member
 * falls back on its own. The tests also cover the fixed tab count, the older single-tab layout,
 * TextTransform's JSON form and the AppState accessors for the active tab.
 */
#include <gtest/gtest.h>

#include "core/state/state_file.hpp"

namespace relaydesk {
namespace {

// Drops the unreadable flag, for tests that check only the resulting state.
AppState read_state(std::string_view bytes) { return state_from_bytes(bytes).state; }

TEST(StateFile, DefaultStateIsWrittenInTheExactLayout) {
    AppState state;
    state.tabs[0].items = {"echo \"hi\"", "日本語 \\ tab\t"};
    state.tabs[0].sent_indices = {1};
    state.tabs[0].selected_index = 1;
    state.tabs[0].name = "Ops";
    state.tabs[0].transform.trim = true;
    state.tabs[0].transform.case_ = "upper";
    state.active_tab = 0;
    const std::string bytes = state_to_bytes(state);
    // Only the prefix up to the second tab's name is spelled out. The transform is written as six
    // members in a fixed order, with case as a string.
    const std::string first_tab =
        "{\r\n"
        "  \"tabs\": [\r\n"
        "    {\r\n"
        "      \"items\": [\r\n"
        "        \"echo \\\"hi\\\"\",\r\n"
        "        \"日本語 \\\\ tab\\t\"\r\n"
        "      ],\r\n"
        "      \"sent_indices\": [\r\n"
        "        1\r\n"
        "      ],\r\n"
        "      \"selected_index\": 1,\r\n"
        "      \"name\": \"Ops\",\r\n"
        "      \"transform\": {\r\n"
        "        \"fullwidth_ascii_to_halfwidth\": false,\r\n"
        "        \"halfwidth_kana_to_fullwidth\": false,\r\n"
        "        \"remove_line_breaks\": false,\r\n"
        "        \"collapse_whitespace\": false,\r\n"
        "        \"trim\": true,\r\n"
        "        \"case\": \"upper\"\r\n"
        "      }\r\n"
        "    },\r\n"
        "    {\r\n"
        "      \"items\": [],\r\n"
        "      \"sent_indices\": [],\r\n"
        "      \"selected_index\": 0,\r\n"
        "      \"name\": \"\",\r\n";
    EXPECT_TRUE(bytes.starts_with(first_tab)) << bytes.substr(0, 900);
    // active_tab follows the tabs array, and the file ends at the closing brace with no line
    // break.
    EXPECT_TRUE(bytes.ends_with("    }\r\n  ],\r\n  \"active_tab\": 0\r\n}")) << bytes.substr(bytes.size() - 80);
    // The first \n is preceded by \r, so the first line ending is CRLF.
    EXPECT_EQ(bytes.find('\n', 0) - 1, bytes.find("\r\n"));
    EXPECT_EQ(read_state(bytes), state);
}

TEST(StateFile, UnusableDocumentsGiveTheDefaultStateAndAreFlagged) {
    // Covers empty input, non-JSON, a non-object top level, a truncated object and invalid bytes
    // before the braces.
    for (const std::string_view bytes : {"", "not json", "[1, 2]", "\"text\"", "{\"tabs\": [", "\xff\xfe{}"}) {
        SCOPED_TRACE(std::string(bytes));
        const LoadedState loaded = state_from_bytes(bytes);
        EXPECT_EQ(loaded.state, AppState{});
        EXPECT_TRUE(loaded.unreadable);
    }
}

TEST(StateFile, ByteOrderMarkIsAccepted) {
    // The leading byte-order mark is skipped, and the members that are missing take their
    // defaults.
    const LoadedState loaded = state_from_bytes("\xEF\xBB\xBF{\"tabs\": [{\"items\": [\"a\"]}]}");
    EXPECT_FALSE(loaded.unreadable);
    EXPECT_EQ(loaded.state.tabs[0].items, std::vector<std::string>{"a"});
}

TEST(StateFile, TabCountIsAlwaysTen) {
    // Builds n tabs, each holding the single row "t<i>".
    const auto tabs_json = [](int n) {
        std::string s = "{\"tabs\": [";
        for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::string("{\"items\": [\"t") + std::to_string(i) + "\"]}";
        return s + "]}";
    };
    // Tabs past the tenth are dropped; tab 9 still holds t9.
    const AppState twelve = read_state(tabs_json(12));
    ASSERT_EQ(twelve.tabs.size(), TAB_COUNT);
    EXPECT_EQ(twelve.tabs[9].items, std::vector<std::string>{"t9"});
    // Fewer tabs are padded with empty ones up to the full count.
    const AppState three = read_state(tabs_json(3));
    ASSERT_EQ(three.tabs.size(), TAB_COUNT);
    EXPECT_EQ(three.tabs[2].items, std::vector<std::string>{"t2"});
    EXPECT_TRUE(three.tabs[3].items.empty());
    EXPECT_TRUE(read_state("{\"tabs\": []}").tabs[0].items.empty());
}

TEST(StateFile, ActiveTabIsClampedOrDefaulted) {
    // Integers above range clamp to 9 and negatives to 0, even past the 64-bit range. Strings, 2.0
    // and true are not integers and give 0.
    const struct {
        const char* value;
        std::size_t expected;
    } cases[] = {{"15", 9}, {"-3", 0}, {"\"2\"", 0}, {"2.0", 0}, {"true", 0}, {"4", 4},
                 {"123456789012345678901234567890", 9}, {"-123456789012345678901234567890", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(read_state(std::string("{\"tabs\": [], \"active_tab\": ") + c.value + "}").active_tab, c.expected);
    }
}

TEST(StateFile, RowsSelectionAndSentMarksAreRepaired) {
    const struct {
        const char* tab;
        std::vector<std::string> items;
        std::vector<std::size_t> sent;
        std::size_t selected;
    } cases[] = {
        {R"({"items": ["a","b","c","d","e"], "selected_index": 99})", {"a", "b", "c", "d", "e"}, {}, 4},
        {R"({"items": [], "selected_index": 3})", {}, {}, 0},
        {R"({"items": ["a","b"], "selected_index": -1})", {"a", "b"}, {}, 0},
        {R"({"items": ["a","b","c","d","e"], "sent_indices": [3, 1, 3, 7, "x", -1]})", {"a", "b", "c", "d", "e"}, {1, 3}, 0},
        {R"({"items": "nope", "sent_indices": [0]})", {}, {}, 0},
        {R"({"items": [1, 2.5, true, null, ["x"], {"k": 1}]})", {"1", "2.5", "true", "null", "[\"x\"]", "{\"k\": 1}"}, {}, 0},
        {R"({"items": ["a"], "sent_indices": {"0": 0}, "selected_index": "0"})", {"a"}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        const TabState tab = read_state(std::string("{\"tabs\": [") + c.tab + "]}").tabs[0];
        EXPECT_EQ(tab.items, c.items);
        EXPECT_EQ(tab.sent_indices, c.sent);
        EXPECT_EQ(tab.selected_index, c.selected);
    }
}

TEST(StateFile, OlderSingleTabLayoutBecomesTabOne) {
    // A top-level object without tabs but with items is read as tab 0 of the old layout, and
    // saving it writes the tabs layout.
    const AppState state = read_state(R"({"items": ["a", "b"], "sent_indices": [0], "selected_index": 1})");
    EXPECT_EQ(state.tabs[0].items, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(state.tabs[0].sent_indices, std::vector<std::size_t>{0});
    EXPECT_EQ(state.tabs[0].selected_index, 1u);
    EXPECT_EQ(state.active_tab, 0u);
    for (std::size_t i = 1; i < TAB_COUNT; ++i) EXPECT_TRUE(state.tabs[i].items.empty());
    EXPECT_NE(state_to_bytes(state).find("\"tabs\": ["), std::string::npos);
}

TEST(StateFile, NameAndTransformFallBackOneByOne) {
    // A non-string name gives "" and a missing transform the identity. A transform naming only
    // trim gives a trim-only transform.
    const AppState state = read_state(R"({"tabs": [{"items": ["a"], "name": 5}, {"name": "Mine", "transform": {"trim": true}}]})");
    EXPECT_EQ(state.tabs[0].name, "");
    EXPECT_TRUE(state.tabs[0].transform.is_identity());
    EXPECT_EQ(state.tabs[1].name, "Mine");
    TextTransform trim_only;
    trim_only.trim = true;
    EXPECT_EQ(state.tabs[1].transform, trim_only);
}

TEST(TextTransformJson, OnlyExactValuesCount) {
    // Non-object input gives the default. Each member counts only when its type and value are
    // exact, so 1, "true" and "UPPER" are ignored, while valid neighbours such as the two booleans
    // beside an array-valued case are kept.
    const struct {
        const char* raw;
        TextTransform expected;
    } cases[] = {
        {"[true]", {}},
        {"3", {}},
        {"null", {}},
        {R"({"trim": 1, "case": "UPPER"})", {}},
        {R"({"trim": "true"})", {}},
        {R"({"trim": true})", {.trim = true}},
        {R"({"case": "lower", "remove_line_breaks": true, "collapse_whitespace": false})",
         {.remove_line_breaks = true, .case_ = "lower"}},
        {R"({"fullwidth_ascii_to_halfwidth": true, "halfwidth_kana_to_fullwidth": true, "case": ["upper"]})",
         {.fullwidth_ascii_to_halfwidth = true, .halfwidth_kana_to_fullwidth = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        const auto parsed = json::parse(c.raw);
        ASSERT_TRUE(parsed.ok());
        EXPECT_EQ(transform_from_json(*parsed.value), c.expected);
    }
    // With default dump options the default transform is written on one line, and case is written
    // as "none".
    EXPECT_EQ(json::dump(TextTransform{}.to_json()),
              R"({"fullwidth_ascii_to_halfwidth": false, "halfwidth_kana_to_fullwidth": false, )"
              R"("remove_line_breaks": false, "collapse_whitespace": false, "trim": false, "case": "none"})");
}

// Going through items() with an out-of-range active_tab clamps it to the last tab and stores the
// clamped value back.
TEST(AppStateAccessors, CurrentTabClampsAndStoresTheActiveTab) {
    AppState state;
    state.active_tab = 42;
    state.items().push_back("x");
    EXPECT_EQ(state.active_tab, TAB_COUNT - 1);
    EXPECT_EQ(state.tabs[9].items, std::vector<std::string>{"x"});
    state.selected_index() = 0;
    state.sent_indices().push_back(0);
    EXPECT_EQ(state.tabs[9].sent_indices, std::vector<std::size_t>{0});
}

}  // namespace
}  // namespace relaydesk
