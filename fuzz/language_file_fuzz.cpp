// A language file's bytes, then filling each translated text as a lookup would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/i18n/language_files.hpp"
#include "core/i18n/message_format.hpp"
#include "core/text/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace relaydesk;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Translations translations = parse_language_file(bytes);
    // The name value holds braces, so a filled text can hold braces that are not placeholders.
    const TrArg values[] = {{"count", 3}, {"name", "x{y}"}, {"error", "e"}};
    for (const auto& [key, text] : translations) {
        // Whatever the bytes, every key and text read from them must be valid UTF-8.
        if (!text::is_valid_utf8(key) || !text::is_valid_utf8(text)) std::abort();
        // An absent result is skipped. A filled text must stay valid UTF-8.
        if (const auto filled = format_message(text, values)) {
            if (!text::is_valid_utf8(*filled)) std::abort();
        }
    }
    return 0;
}
