/*
 * Checks that the block-cached state writer gives exactly the bytes of the JSON-tree layout.
 * tree_bytes builds the reference by assembling one json::Object per tab and dumping it, and each
 * test compares against it. A StateFileCache learns about row edits through rows_changed,
 * row_changed or clear. Its prepare then returns a StateFileImage made of pointer-like pieces, and
 * pieces it did not rebuild keep their handles from one prepare to the next. The last test drives
 * the string escaper directly around eight-byte word boundaries.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/json/json.hpp"
#include "core/state/state_file.hpp"
#include "core/state/state_file_image.hpp"

namespace relaydesk {
namespace {

// The state document built as a JSON tree and dumped: the layout the file has always had.
std::string tree_bytes(const AppState& state) {
    // Members go in the order the saved file is compared in: items, sent_indices, selected_index,
    // name, transform.
    json::Array tabs;
    for (const TabState& tab : state.tabs) {
        json::Array items(tab.items.begin(), tab.items.end());
        json::Array sent;
        // Each std::size_t index is converted to std::int64_t, the integer type the json values
        // are built from here.
        for (std::size_t i : tab.sent_indices) sent.emplace_back(static_cast<std::int64_t>(i));
        tabs.emplace_back(json::Object{
            {"items", std::move(items)},
            {"sent_indices", std::move(sent)},
            {"selected_index", static_cast<std::int64_t>(tab.selected_index)},
            {"name", tab.name},
            {"transform", tab.transform.to_json()},
        });
    }
    // Two-space indentation and CRLF between lines, with nothing after the closing brace.
    return json::dump(json::Value(json::Object{{"tabs", std::move(tabs)},
                                               {"active_tab", static_cast<std::int64_t>(state.active_tab)}}),
                      json::DumpOptions{.indent = 2, .newline = "\r\n"});
}

// Tab 0 gathers escaping edge cases: an empty row, a row of exactly eight bytes, one whose eighth
// byte is a quote, control bytes and DEL, multi-byte UTF-8, an emoji, stray invalid bytes and a
// truncated sequence. Tab 4 spans several cache blocks.
AppState awkward_state() {
    AppState s;
    s.tabs[0].items = {"", "plain", "12345678", "1234567\"", "quote \" and back \\ slash", "tab\there\r\nnew",
                       "\x01\x1f\x7f del", "日本語 テキスト", "emoji 😀 x", "bad \xff\xfe byte \xe3\x81", "\xef\xbf\xbd"};
    // Index 10 is the last of the eleven rows, so a sent mark sits on the final row.
    s.tabs[0].sent_indices = {0, 3, 10};
    s.tabs[0].selected_index = 4;
    s.tabs[0].name = "Ops \"main\"";
    s.tabs[0].transform.trim = true;
    s.tabs[0].transform.case_ = "lower";
    s.tabs[3].items = std::vector<std::string>(50, "echo row with enough text to span words");
    s.tabs[3].selected_index = 49;
    // Three row blocks, the last one short, with rows of differing lengths.
    for (std::size_t i = 0; i < 2 * StateFileCache::ROWS_PER_BLOCK + 30; ++i)
        s.tabs[4].items.push_back("row " + std::to_string(i) + (i % 7 == 0 ? " \"quoted\"" : ""));
    // These marks sit at 255, 256 and 511, the positions the later tests treat as sitting on
    // either side of block boundaries.
    s.tabs[4].sent_indices = {0, 255, 256, 511};
    s.tabs[9].name = "名前";
    s.tabs[9].items = {"last"};
    // The active tab is a non-zero one, so a writer that assumes tab 0 would not match.
    s.active_tab = 3;
    return s;
}

// Rows whose escapes take several times their own length, mixed with plain ones: the output
// outgrows the room made for it as if every row were plain.
AppState escape_heavy_state() {
    AppState s;
    for (std::size_t i = 0; i < 3 * StateFileCache::ROWS_PER_BLOCK; ++i)
        s.tabs[1].items.push_back(i % 3 == 0 ? "plain row " + std::to_string(i) : std::string(40 + i % 50, '\x01') + "\"");
    // The marks cover neighbouring rows and a row far into the third block.
    s.tabs[1].sent_indices = {1, 2, 700};
    return s;
}

// Covers the default state, both stress states, and one built with designated initialisers.
TEST(StateFileImage, FullAndCachedSerialisationMatchTheJsonTreeLayout) {
    for (const AppState& state :
         {AppState{}, awkward_state(), escape_heavy_state(), AppState{.tabs = {}, .active_tab = 0}}) {
        const std::string expected = tree_bytes(state);
        EXPECT_EQ(state_to_bytes(state), expected);
        // A fresh cache each time, so this is the cold path where nothing is reused.
        EXPECT_EQ(StateFileCache().prepare(state).bytes(), expected);
    }
}

// Changes run in sequence on one state and one cache, so each starts from the result of the one
// before. Some are reported to the cache and some (selection, insert, remove, tab swap) are not,
// and every one must still give the tree's bytes.
TEST(StateFileImage, CachedSaveIsByteIdenticalAfterEveryKindOfChange) {
    struct Change {
        const char* name;
        std::function<void(AppState&, StateFileCache&)> apply;
    };
    const std::vector<Change> changes = {
        {"selection", [](AppState& s, StateFileCache&) { s.tabs[3].selected_index = 7; }},
        {"edit in place",
         [](AppState& s, StateFileCache& c) {
             // The row count and length stay the same, so the test reports the edit with
             // rows_changed instead of counting on the cache to see it.
             s.tabs[3].items[5] = "edited row with enough text to span words";  // same length, same storage
             c.rows_changed(3);
         }},
        {"edit to longer",
         [](AppState& s, StateFileCache& c) {
             s.tabs[0].items[1] = "a much longer replacement text \"quoted\"";
             c.rows_changed(0);
         }},
        {"one row edited in place, said for that row",
         [](AppState& s, StateFileCache& c) {
             s.tabs[4].items[300] = "row 3xx";  // same length, same storage
             c.row_changed(4, 300);
         }},
        {"rows swapped across a block boundary",
         [](AppState& s, StateFileCache& c) {
             // The swap moves one row into each neighbouring block, so both rows are reported and
             // the sent marks are moved along with them.
             std::swap(s.tabs[4].items[255], s.tabs[4].items[256]);
             s.tabs[4].sent_indices = {0, 256, 257, 511};
             c.row_changed(4, 255);
             c.row_changed(4, 256);
         }},
        {"row past the end said changed", [](AppState&, StateFileCache& c) { c.row_changed(4, 100000); }},
        {"insert before every block",
         [](AppState& s, StateFileCache&) { s.tabs[4].items.insert(s.tabs[4].items.begin(), "first"); }},
        {"remove from a middle block",
         [](AppState& s, StateFileCache&) { s.tabs[4].items.erase(s.tabs[4].items.begin() + 260); }},
        {"insert", [](AppState& s, StateFileCache&) { s.tabs[0].items.insert(s.tabs[0].items.begin() + 2, "new"); }},
        {"remove", [](AppState& s, StateFileCache&) { s.tabs[3].items.pop_back(); }},
        {"replace all rows, same count",
         [](AppState& s, StateFileCache& c) {
             s.tabs[9].items = {"other"};
             c.rows_changed(9);
         }},
        {"sent mark", [](AppState& s, StateFileCache&) { s.tabs[3].sent_indices = {1, 2, 48}; }},
        {"unsent", [](AppState& s, StateFileCache&) { s.tabs[3].sent_indices.clear(); }},
        {"tabs swapped", [](AppState& s, StateFileCache&) { std::swap(s.tabs[0], s.tabs[3]); }},
        {"rename", [](AppState& s, StateFileCache&) { s.tabs[2].name = "renamed \\ tab"; }},
        {"transform", [](AppState& s, StateFileCache&) { s.tabs[2].transform.collapse_whitespace = true; }},
        {"active tab", [](AppState& s, StateFileCache&) { s.active_tab = 9; }},
        {"capture into empty tab", [](AppState& s, StateFileCache&) { s.tabs[5].items = {"a", "b"}; }},
        {"clear tab", [](AppState& s, StateFileCache&) { s.tabs[5].items.clear(); }},
        {"reset", [](AppState& s, StateFileCache& c) {
             // The whole state is replaced, so the cache is cleared to drop every block it holds.
             s = AppState{};
             c.clear();
         }},
    };
    AppState state = awkward_state();
    StateFileCache cache;
    // This first prepare fills the cache that every later change builds on.
    ASSERT_EQ(cache.prepare(state).bytes(), tree_bytes(state));
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(state, cache);
        const StateFileImage image = cache.prepare(state);
        EXPECT_EQ(image.bytes(), tree_bytes(state));
        // size() must equal the length of the joined bytes.
        EXPECT_EQ(image.size(), image.bytes().size());
    }
}

// The document's own members around the cached blocks, written fresh each time.
bool is_glue(const std::string& piece) {
    // A row block can never match these patterns, because every quote inside a written row is
    // escaped as \" and so no bare quote follows a member name there.
    for (const char* member : {"\"items\": ", "\"sent_indices\": ", "\"selected_index\": ", "\"active_tab\": "})
        if (piece.find(member) != std::string::npos) return true;
    return false;
}

TEST(StateFileImage, UnchangedRowsAreSharedNotCopied) {
    AppState state = awkward_state();
    StateFileCache cache;
    const StateFileImage before = cache.prepare(state);
    state.tabs[3].selected_index = 1;
    state.tabs[4].items[300] = "row 3xx";
    cache.row_changed(4, 300);
    const StateFileImage after = cache.prepare(state);
    // No rows were added or removed, so both images have the same number of pieces.
    ASSERT_EQ(before.pieces.size(), after.pieces.size());
    // Only the glue that holds the selections and the block with row 300 are made again.
    std::vector<std::string> remade;
    // Pieces are compared as handles, not by text, so any rebuilt piece counts even if its text is
    // the same.
    for (std::size_t i = 0; i < after.pieces.size(); ++i)
        if (before.pieces[i] != after.pieces[i] && !is_glue(*after.pieces[i]))
            remade.push_back(*after.pieces[i]);
    ASSERT_EQ(remade.size(), 1u);
    EXPECT_NE(remade[0].find("\"row 3xx\""), std::string::npos);
    // The remade block holds neither row 255 nor row 512, so it covers only the block with row
    // 300.
    EXPECT_EQ(remade[0].find("\"row 255\""), std::string::npos);
    EXPECT_EQ(remade[0].find("\"row 512\""), std::string::npos);

    // Saying a whole tab changed makes only that tab's rows again.
    cache.rows_changed(0);
    const StateFileImage whole = cache.prepare(state);
    std::size_t rows_remade = 0;
    for (std::size_t i = 0; i < whole.pieces.size(); ++i)
        rows_remade += whole.pieces[i] != after.pieces[i] && !is_glue(*whole.pieces[i]);
    EXPECT_EQ(rows_remade, 1u);  // tab 0's eleven rows are one block
}

// The word-at-a-time scan of string escaping: every special byte at every position around the
// eight-byte boundaries is still escaped or checked.
TEST(StateFileImage, StringEscapingSeesSpecialBytesAtEveryPosition) {
    struct Special {
        std::string raw;
        std::string written;
    };
    const std::vector<Special> specials = {{"\"", "\\\""}, {"\\", "\\\\"}, {"\n", "\\n"}, {"\x01", "\\u0001"},
                                           {"\x1f", "\\u001f"}, {"\x7f", "\x7f"}, {"é", "é"}, {"\xff", "\xef\xbf\xbd"},
                                           {"\xe3\x81", "\xef\xbf\xbd\xef\xbf\xbd"}, {" ", " "}, {"~", "~"}};
    for (const Special& special : specials) {
        for (std::size_t at = 0; at < 20; ++at) {
            // With at from 0 to 19 the special bytes start at every offset across the 8 and 16
            // byte boundaries. At 7, for example, a one-byte special is the last byte of the first
            // word.
            const std::string raw = std::string(at, 'a') + special.raw + std::string(19 - at, 'b');
            std::string out;
            json::append_string_literal(out, raw);
            EXPECT_EQ(out, "\"" + std::string(at, 'a') + special.written + std::string(19 - at, 'b') + "\"")
                << "special " << special.written << " at " << at;
        }
    }
}

}  // namespace
}  // namespace relaydesk
