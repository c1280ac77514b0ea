#pragma once
// The state file's bytes as shareable pieces. Each tab's rows and sent marks are serialised once
// and reused until they change, so saving after a selection change or an edit in one tab costs
// the UI thread almost nothing, and a writer thread can share the pieces without copying.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/files/byte_buffer.hpp"
#include "core/state/app_state.hpp"

namespace relaydesk {

struct StateFileImage {
    std::vector<std::shared_ptr<const std::string>> pieces;

    std::size_t size() const noexcept;
    // The whole document (the pieces joined).
    std::string bytes() const;
};

class StateFileCache {
public:
    // Rows are cached in blocks of this many, so a change to one row re-serialises one block.
    static constexpr std::size_t ROWS_PER_BLOCK = 256;

    // The rows of `tab` changed or may have: serialise them again at the next prepare. Inserts,
    // removals and whole-vector replacements are noticed without it (the row count or the row
    // storage changes), and so are edits that change a block's total length; an edit in place to
    // a text of the same length is not.
    void rows_changed(std::size_t tab);
    // Only the row at `row` of `tab` changed (the row count stays): its block alone is redone.
    void row_changed(std::size_t tab, std::size_t row);
    // Forget everything (the tabs were replaced wholesale).
    void clear();
    // The file for `state`, byte for byte what state_to_bytes writes.
    StateFileImage prepare(const AppState& state);

private:
    struct RowBlock {
        std::shared_ptr<const std::string> text;
        const std::string* storage = nullptr;  // the block's first row when it was serialised
        std::size_t count = 0;
        std::size_t bytes = 0;
    };
    struct TabBlocks {
        std::vector<RowBlock> rows;
        std::size_t row_count = 0;
        std::shared_ptr<const std::string> sent;
        std::vector<std::size_t> sent_key;
    };
    std::vector<TabBlocks> tabs_;
};

// The whole state file in one go, into one buffer (no cache).
ByteBuffer serialise_state(const AppState& state);

}  // namespace relaydesk
