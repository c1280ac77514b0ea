#include "core/state/state_file_image.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/files/byte_buffer.hpp"
#include "core/json/json.hpp"
#include "core/json/plain_bytes.hpp"

namespace relaydesk {

namespace {

// The layout json::dump gives the state document with an indent of two and CR LF line ends:
// tabs at depth 2 (4 spaces), their members at depth 3, rows and sent marks at depth 4.
constexpr std::string_view NL_ROW = "\r\n        ";
constexpr std::string_view NL_MEMBER = "\r\n      ";
constexpr std::string_view NL_TAB = "\r\n    ";

void append_number(std::string& out, std::size_t n) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// A plain row's bytes besides its text: the separator, the line break and the two quotes.
constexpr std::size_t ROW_FRAME = 1 + NL_ROW.size() + 2;
// A sent mark's bytes at most: the separator, the line break and twenty digits.
constexpr std::size_t MARK_ROOM = 1 + NL_ROW.size() + 20;
// Rows written per stretch of room made in the output (about 30 KB for rows of 100 characters).
constexpr std::size_t ROWS_PER_STRETCH = 256;
constexpr std::size_t PREFETCH_ROWS = 16;

// Appends rows [first, last) as they stand inside the rows array: each after its separator and
// line break. Plain rows (nearly all) are copied straight into room made ahead for a stretch of
// rows (into a std::string, a stretch at a time keeps the zero fill of that room in the cache,
// just ahead of the copy); the next rows' texts are fetched while one is copied, since each row
// lives in an allocation of its own. A row that needs escaping is written the long way.
// Room for rows [first, last) as written when none needs escaping (escapes only grow them).
std::size_t rows_room(const std::vector<std::string>& items, std::size_t first, std::size_t last) {
    std::size_t n = 0;
    for (std::size_t i = first; i < last; ++i) n += items[i].size() + ROW_FRAME;
    return n;
}

template <class Out>
void append_rows(Out& out, const std::vector<std::string>& items, std::size_t first, std::size_t last) {
    std::string escaped;
    for (std::size_t begin = first; begin < last;) {
        const std::size_t end = std::min(last, begin + ROWS_PER_STRETCH);
        // What the rows not yet written need at most if they are plain.
        std::size_t rest = rows_room(items, begin, end);
        std::size_t pos = out.size();
        resize_for_overwrite(out, pos + rest);
        for (std::size_t i = begin; i < end; ++i) {
            const std::string& row = items[i];
            rest -= row.size() + ROW_FRAME;
            if (i + PREFETCH_ROWS < last) {
                const std::string& ahead = items[i + PREFETCH_ROWS];
                __builtin_prefetch(ahead.data());
                if (ahead.size() > 64) __builtin_prefetch(ahead.data() + 64);
            }
            char* w = out.data() + pos;
            if (i > 0) *w++ = ',';
            std::memcpy(w, NL_ROW.data(), NL_ROW.size());
            w += NL_ROW.size();
            *w++ = '"';
            if (json::copy_if_plain(row, w)) {
                w += row.size();
                *w++ = '"';
                pos = static_cast<std::size_t>(w - out.data());
                continue;
            }
            pos = static_cast<std::size_t>(w - 1 - out.data());  // back to the opening quote
            escaped.clear();
            json::append_string_literal(escaped, row);
            if (pos + escaped.size() + rest > out.size()) resize_for_overwrite(out, pos + escaped.size() + rest);
            std::memcpy(out.data() + pos, escaped.data(), escaped.size());
            pos += escaped.size();
        }
        resize_for_overwrite(out, pos);
        begin = end;
    }
}

template <class Out>
void append_items(Out& out, const std::vector<std::string>& items) {
    if (items.empty()) {
        out += "[]";
        return;
    }
    out.push_back('[');
    append_rows(out, items, 0, items.size());
    out.append(NL_MEMBER);
    out.push_back(']');
}

// Rows [first, last) as they stand inside the rows array: each after its separator and line break.
std::string items_block(const std::vector<std::string>& items, std::size_t first, std::size_t last) {
    std::string out;
    append_rows(out, items, first, last);
    return out;
}

// The fixed texts around a tab's row blocks, shared by every image.
struct RowsFrame {
    std::shared_ptr<const std::string> empty = std::make_shared<const std::string>("[]");
    std::shared_ptr<const std::string> open = std::make_shared<const std::string>("[");
    std::shared_ptr<const std::string> close = std::make_shared<const std::string>(std::string(NL_MEMBER) + "]");
};
const RowsFrame& rows_frame() {
    static const RowsFrame frame;
    return frame;
}

template <class Out>
void append_sent(Out& out, const std::vector<std::size_t>& sent) {
    if (sent.empty()) {
        out += "[]";
        return;
    }
    out.push_back('[');
    // Written through a small buffer: a tab may hold a hundred thousand marks.
    char buf[128 * MARK_ROOM];
    char* w = buf;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (static_cast<std::size_t>(buf + sizeof buf - w) < MARK_ROOM) {
            out.append(buf, w);
            w = buf;
        }
        if (i > 0) *w++ = ',';
        std::memcpy(w, NL_ROW.data(), NL_ROW.size());
        w = std::to_chars(w + NL_ROW.size(), buf + sizeof buf, sent[i]).ptr;
    }
    out.append(buf, w);
    out.append(NL_MEMBER);
    out.push_back(']');
}

std::string sent_block(const std::vector<std::size_t>& sent) {
    std::string out;
    out.reserve(sent.size() * (NL_ROW.size() + 8) + 16);
    append_sent(out, sent);
    return out;
}

// The transform object as dump writes it at the depth of a tab member.
void append_transform(std::string& out, const TextTransform& transform) {
    const std::string flat = json::dump(transform.to_json(), json::DumpOptions{.indent = 2, .newline = "\r\n"});
    std::size_t pos = 0;
    for (std::size_t br; (br = flat.find("\r\n", pos)) != std::string::npos; pos = br + 2) {
        out.append(flat, pos, br - pos);
        out.append(NL_MEMBER);
    }
    out.append(flat, pos);
}

// The document around the rows and sent marks: `glue` gets the text between them, `items(t)`
// and `sent(t)` stand for tab t's two arrays.
template <class Glue, class Items, class Sent>
void lay_out(const AppState& state, Glue&& glue_out, Items&& items, Sent&& sent) {
    std::string glue = "{\r\n  \"tabs\": [";
    if (state.tabs.empty()) glue += ']';
    for (std::size_t t = 0; t < state.tabs.size(); ++t) {
        const TabState& tab = state.tabs[t];
        if (t > 0) glue += ',';
        glue += NL_TAB;
        glue += '{';
        glue += NL_MEMBER;
        glue += "\"items\": ";
        glue_out(std::move(glue));
        items(t);
        glue = ",";
        glue += NL_MEMBER;
        glue += "\"sent_indices\": ";
        glue_out(std::move(glue));
        sent(t);
        glue = ",";
        glue += NL_MEMBER;
        glue += "\"selected_index\": ";
        append_number(glue, tab.selected_index);
        glue += ',';
        glue += NL_MEMBER;
        glue += "\"name\": ";
        json::append_string_literal(glue, tab.name);
        glue += ',';
        glue += NL_MEMBER;
        glue += "\"transform\": ";
        append_transform(glue, tab.transform);
        glue += NL_TAB;
        glue += '}';
    }
    if (!state.tabs.empty()) glue += "\r\n  ]";
    glue += ",\r\n  \"active_tab\": ";
    append_number(glue, state.active_tab);
    glue += "\r\n}";
    glue_out(std::move(glue));
}

}  // namespace

std::size_t StateFileImage::size() const noexcept {
    std::size_t n = 0;
    for (const auto& piece : pieces) n += piece->size();
    return n;
}

std::string StateFileImage::bytes() const {
    std::string out;
    out.reserve(size());
    for (const auto& piece : pieces) out += *piece;
    return out;
}

void StateFileCache::rows_changed(std::size_t tab) {
    if (tab < tabs_.size()) tabs_[tab].rows.clear();
}

void StateFileCache::row_changed(std::size_t tab, std::size_t row) {
    if (tab >= tabs_.size()) return;
    std::vector<RowBlock>& rows = tabs_[tab].rows;
    if (row / ROWS_PER_BLOCK < rows.size()) rows[row / ROWS_PER_BLOCK].text.reset();
}

void StateFileCache::clear() { tabs_.clear(); }

StateFileImage StateFileCache::prepare(const AppState& state) {
    tabs_.resize(state.tabs.size());
    std::size_t block_count = 0;
    for (std::size_t t = 0; t < state.tabs.size(); ++t) {
        const TabState& tab = state.tabs[t];
        TabBlocks& blocks = tabs_[t];
        const std::size_t n = tab.items.size();
        // Rows inserted or removed shift every later row across the blocks' edges: start over.
        if (n != blocks.row_count) blocks.rows.clear();
        blocks.row_count = n;
        blocks.rows.resize((n + ROWS_PER_BLOCK - 1) / ROWS_PER_BLOCK);
        block_count += blocks.rows.size();
        for (std::size_t b = 0; b < blocks.rows.size(); ++b) {
            const std::size_t first = b * ROWS_PER_BLOCK;
            const std::size_t last = std::min(n, first + ROWS_PER_BLOCK);
            // The storage address catches replaced row vectors and tabs that swapped places even
            // when nobody said so; in the active tab, where the commands edit, the total length
            // also catches most edits. (Summing every tab's lengths would make each save, even a
            // selection change, cost a walk over the whole state.)
            RowBlock& block = blocks.rows[b];
            std::size_t bytes = block.bytes;
            if (t == state.active_tab || !block.text) {
                bytes = 0;
                for (std::size_t i = first; i < last; ++i) bytes += tab.items[i].size();
            }
            if (!block.text || block.storage != tab.items.data() + first || block.count != last - first ||
                block.bytes != bytes)
                block = RowBlock{std::make_shared<const std::string>(items_block(tab.items, first, last)),
                                 tab.items.data() + first, last - first, bytes};
        }
        if (!blocks.sent || blocks.sent_key != tab.sent_indices) {
            blocks.sent = std::make_shared<const std::string>(sent_block(tab.sent_indices));
            blocks.sent_key = tab.sent_indices;
        }
    }
    StateFileImage image;
    image.pieces.reserve(state.tabs.size() * 6 + block_count + 1);
    lay_out(
        state, [&](std::string&& glue) { image.pieces.push_back(std::make_shared<const std::string>(std::move(glue))); },
        [&](std::size_t t) {
            if (tabs_[t].rows.empty()) {
                image.pieces.push_back(rows_frame().empty);
                return;
            }
            image.pieces.push_back(rows_frame().open);
            for (const RowBlock& block : tabs_[t].rows) image.pieces.push_back(block.text);
            image.pieces.push_back(rows_frame().close);
        },
        [&](std::size_t t) { image.pieces.push_back(tabs_[t].sent); });
    return image;
}

ByteBuffer serialise_state(const AppState& state) {
    // Enough when no row needs escaping, so the buffer is not grown (and copied) on the way.
    std::size_t hint = 4096;
    for (const TabState& tab : state.tabs)
        hint += 16 + rows_room(tab.items, 0, tab.items.size()) + tab.sent_indices.size() * MARK_ROOM + 512 + 8 * tab.name.size();
    ByteBuffer out;
    out.reserve(hint);
    lay_out(
        state, [&](std::string&& glue) { out += glue; }, [&](std::size_t t) { append_items(out, state.tabs[t].items); },
        [&](std::size_t t) { append_sent(out, state.tabs[t].sent_indices); });
    return out;
}

}  // namespace relaydesk
