#pragma once
// The state file's bytes as shareable pieces. Each tab's rows and sent marks are serialised once
// and reused until they change, so saving after a selection change or an edit in one tab costs
// the UI thread almost nothing, and a writer thread can share the pieces without copying.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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
    // The rows of `tab` changed or may have: serialise them again at the next prepare. Inserts,
    // removals and whole-vector replacements are noticed without it (the row count or the row
    // storage changes), and so are edits that change the rows' total length; an edit in place to
    // a text of the same length is not.
    void rows_changed(std::size_t tab);
    // Forget everything (the tabs were replaced wholesale).
    void clear();
    // The file for `state`, byte for byte what state_to_bytes writes.
    StateFileImage prepare(const AppState& state);

private:
    struct TabBlocks {
        std::shared_ptr<const std::string> items;
        const std::string* items_storage = nullptr;
        std::size_t items_count = 0;
        std::size_t items_bytes = 0;
        std::shared_ptr<const std::string> sent;
        std::vector<std::size_t> sent_key;
    };
    std::vector<TabBlocks> tabs_;
};

// The whole state file in one go, into one buffer (no cache).
std::string serialise_state(const AppState& state);

}  // namespace relaydesk
