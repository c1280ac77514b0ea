#pragma once
// Files the user picks for import come from anywhere: before one is parsed it is read with a
// size limit and checked to be UTF-8 text, and every refusal says why in terms a user can act on.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace relaydesk::files {

// Far above any file the program writes itself (ten full tabs), low enough that a wrong pick
// (a video, a disk image) is refused before it is read into memory.
inline constexpr std::uintmax_t MAX_IMPORT_FILE_BYTES = 64u * 1024u * 1024u;

enum class ImportProblem {
    none,
    absent,           // no such file
    unreadable,       // a folder, locked, no permission, cut short; `detail` holds the reason
    too_large,        // `position` holds the file's size
    utf16,            // UTF-16 (or UTF-32) text instead of UTF-8
    not_utf8,         // `position` holds the offset of the first bad byte
    binary,           // `position` holds the offset of the first zero byte
    byte_order_mark,  // a UTF-8 byte-order mark where the format has none
    not_json,         // `detail` holds the JSON reader's description
    not_ours,         // valid, but not the file the command reads
};

struct ImportError {
    ImportProblem problem = ImportProblem::none;
    std::uintmax_t position = 0;
    std::string detail;
    explicit operator bool() const noexcept { return problem != ImportProblem::none; }
};

struct ImportBytes {
    std::string bytes;
    ImportError error;
};

// The whole file, or unreadable / too_large; never throws.
ImportBytes read_import_file(const std::filesystem::path& path, std::uintmax_t max_bytes = MAX_IMPORT_FILE_BYTES);

// The first reason `bytes` are not UTF-8 text: a UTF-16/UTF-32 byte-order mark or the zero
// bytes of BOM-less UTF-16, a malformed sequence, a zero byte. A UTF-8 byte-order mark passes.
ImportError check_utf8_text(std::string_view bytes);

}  // namespace relaydesk::files
