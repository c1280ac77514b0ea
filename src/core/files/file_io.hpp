#pragma once
// Whole-file reading and the one atomic writer every file of the program goes through.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace relaydesk::files {

// The file's bytes, or empty when it is missing or cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path);

// Writes `bytes` to "<path>.tmp" beside the target, flushes it to disk and replaces the target
// in one step. Creates missing parent directories. Throws FileError on any failure; the target
// then keeps its previous content.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

// Drops one leading UTF-8 byte-order mark.
std::string_view strip_utf8_bom(std::string_view bytes) noexcept;

// Keeps an existing file that could not be used under a new name beside it
// ("<name>.unreadable-YYYYMMDD-HHMMSS", with a counter when taken) so the next save cannot
// lose it. Returns the new path, or empty when nothing was moved.
std::optional<std::filesystem::path> keep_aside(const std::filesystem::path& path);

// Before a file that could not be read is replaced: keeps it aside (see keep_aside). Throws
// FileError when it exists but can be neither moved nor copied (held open by another program):
// then it must be left untouched.
void keep_aside_before_replacing(const std::filesystem::path& path);

}  // namespace relaydesk::files

namespace relaydesk::files {

// A failed file operation; what() is a readable sentence naming the file.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// UTF-8 <-> path, the same on Windows (wide paths) and Linux.
std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& path);

}  // namespace relaydesk::files
