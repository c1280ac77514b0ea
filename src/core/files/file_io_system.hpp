#pragma once
// Between the common part of the file layer (file_io.cpp) and its operating system's half:
// core/files/file_io_posix.cpp on Linux, win32/file_io_windows.cpp in the Windows build. The
// system's half defines read_whole_file (file_io.hpp) and write_and_replace below; the common
// part gives it the fault seam and the wording of failures. Not for other callers.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/file_io.hpp"

namespace relaydesk::files::system_half {

// The test seam's answer for one operation (see set_file_faults).
std::optional<std::string> injected(FileOp op, const std::filesystem::path& path);
// A failed read naming the file.
FileRead read_failure(const std::string& reason, const std::filesystem::path& path);
// The reason given for a file that ended before the size it had when opened.
std::string cut_short_reason();
// Throws FileError naming the file.
[[noreturn]] void fail(const std::filesystem::path& path, const std::string& reason);

// Defined by the system's half: writes `bytes` to `tmp`, flushes it to disk and replaces
// `target` with it in one step. On any failure `tmp` is removed, `target` keeps its content and
// FileError is thrown.
void write_and_replace(const std::filesystem::path& target, const std::filesystem::path& tmp,
                       std::string_view bytes);

}  // namespace relaydesk::files::system_half
