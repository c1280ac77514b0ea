#include "core/files/import_file.hpp"

#include <system_error>

#include "core/files/file_io.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::files {

namespace {

bool starts_like_utf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;  // also UTF-32 LE
    if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) return true;
    // Without a byte-order mark: text of ASCII letters has every other byte zero.
    return bytes.size() >= 4 && ((bytes[0] != 0 && bytes[1] == 0 && bytes[2] != 0 && bytes[3] == 0) ||
                                 (bytes[0] == 0 && bytes[1] != 0 && bytes[2] == 0 && bytes[3] != 0));
}

}  // namespace

ImportBytes read_import_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    ImportBytes read;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > max_bytes) {
        read.error = ImportError{ImportProblem::too_large, size, {}};
        return read;
    }
    // A size that could not be taken is left to the read, which tells absent from unreadable.
    FileRead whole = read_file_retrying(path);
    if (whole.absent()) {
        read.error.problem = ImportProblem::absent;
        return read;
    }
    if (whole.failed()) {
        read.error = ImportError{ImportProblem::unreadable, 0, std::move(whole.error)};
        return read;
    }
    std::optional<std::string> bytes = std::move(whole.bytes);
    // The file may have grown between the size check and the read.
    if (bytes->size() > max_bytes) {
        read.error = ImportError{ImportProblem::too_large, bytes->size(), {}};
        return read;
    }
    read.bytes = std::move(*bytes);
    return read;
}

ImportError check_utf8_text(std::string_view bytes) {
    if (starts_like_utf16(bytes)) return ImportError{ImportProblem::utf16, 0, {}};
    if (!text::is_valid_utf8(bytes)) {
        for (std::size_t pos = 0; pos < bytes.size();) {
            const std::size_t at = pos;
            if (text::decode_next(bytes, pos) == text::REPLACEMENT_CHARACTER &&
                bytes.substr(at, 3) != "\xEF\xBF\xBD")
                return ImportError{ImportProblem::not_utf8, at, {}};
        }
    }
    if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos)
        return ImportError{ImportProblem::binary, zero, {}};
    return {};
}

}  // namespace relaydesk::files
