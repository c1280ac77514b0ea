#pragma once
// The clipboard as a paste send saves it and gives it back: every format whose data could be
// copied, in the clipboard's own order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace relaydesk {

struct ClipboardFormat {
    std::uint32_t id = 0;   // the format number on the desktop it was read from
    std::string name;       // registered formats only (ids from 0xC000): the name to register again
    std::string bytes;      // the data block as it was, byte for byte

    friend bool operator==(const ClipboardFormat&, const ClipboardFormat&) = default;
};

struct SavedClipboard {
    enum class Status {
        complete,   // every copyable format is in `formats`
        text_only,  // over the size limit: `formats` holds only the Unicode text, if there was any
        failed,     // the clipboard could not be opened, or its text could not be read
    };
    Status status = Status::complete;
    std::vector<ClipboardFormat> formats;

    bool failed() const noexcept { return status == Status::failed; }
};

}  // namespace relaydesk
