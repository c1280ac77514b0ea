#pragma once
// Whole-file reading and the one atomic writer every file of the program goes through.
#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace relaydesk::files {

// What reading a whole file found. A read that failed is never content: a file held by another
// program, a cloud placeholder that cannot be fetched, a dropped network drive or a folder in the
// file's place all give `failed` with the system's reason, never empty or partial bytes.
struct FileRead {
    enum class Outcome { bytes, absent, failed };
    Outcome outcome = Outcome::absent;
    std::string bytes;  // the whole file when `outcome` is bytes
    std::string error;  // the system's reason and the file when `outcome` is failed
    bool ok() const noexcept { return outcome == Outcome::bytes; }
    bool absent() const noexcept { return outcome == Outcome::absent; }
    bool failed() const noexcept { return outcome == Outcome::failed; }
};

// One try; never throws (a read too large for memory is `failed`).
FileRead read_whole_file(const std::filesystem::path& path);

// The same, tried again a few times over a fraction of a second while it fails: most programs that
// hold a file (a scanner, a sync client) let it go quickly.
FileRead read_file_retrying(const std::filesystem::path& path);

// The file's bytes, or empty when it is missing or cannot be read (one try).
std::optional<std::string> read_file(const std::filesystem::path& path);

// Whether a file is there. A check that fails (no permission on the folder, a dropped drive) is
// `unknown`, never "absent": treating it as absent would let a save replace the file unseen.
struct FilePresence {
    enum class Outcome { present, absent, unknown };
    Outcome outcome = Outcome::absent;
    std::string error;  // the reason when unknown
};
FilePresence probe_file(const std::filesystem::path& path);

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

// The path beside `path` that a change the program could not write to `path` itself goes to
// ("<name>.unsaved-YYYYMMDD-HHMMSS", with a counter when taken).
std::filesystem::path unsaved_copy_path(const std::filesystem::path& path);

// Copies beside `path` holding a change that could not be written to it (see unsaved_copy_path)
// and newer than `path` itself, newest first: a later successful save of `path` makes them old.
std::vector<std::filesystem::path> newer_unsaved_copies(const std::filesystem::path& path);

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

namespace relaydesk::files {

// The operations of the file layer that can fail, for the fault seam below.
enum class FileOp { open, read, short_read, write, flush, replace, exists, create_directory };
inline constexpr std::size_t FILE_OP_COUNT = 8;

// A seam for tests: asked before every operation of the file layer, it can make that one fail
// as the system would (a held file, a full disk, a dropped drive). Process-wide; none by default.
class FileFaults {
public:
    virtual ~FileFaults() = default;
    // A reason makes the operation fail with it; empty lets it run.
    virtual std::optional<std::string> inject(FileOp op, const std::filesystem::path& path) = 0;
    // The pause between two tries of a read; tests pass it at once.
    virtual void pause(std::chrono::milliseconds duration) = 0;
};
// nullptr removes the seam. The object must outlive its installation.
void set_file_faults(FileFaults* faults) noexcept;

}  // namespace relaydesk::files
