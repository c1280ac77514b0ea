// The tab export readers survive any bytes; an accepted export survives a write and a read.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/tabs/tab_export.hpp"
#include "core/text/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const relaydesk::TabExportRead read = relaydesk::read_tab_export(bytes);
    if (read.ok()) {
        constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();
        if (read.tabs.size() != relaydesk::TAB_COUNT) __builtin_trap();
        const std::vector<relaydesk::TabState> tabs = relaydesk::tabs_from_exported(read.tabs, unlimited, unlimited);
        const relaydesk::TabExportRead again = relaydesk::read_tab_export(relaydesk::tab_export_bytes(tabs));
        if (!again.ok() || again.tabs != read.tabs) __builtin_trap();
    } else if (!read.tabs.empty()) {
        __builtin_trap();
    }

    // Whatever passes the text check is UTF-8 without zero bytes, and so is what the reader gives.
    const relaydesk::TabTextRead text = relaydesk::read_tab_text(bytes);
    if (text.ok() != !relaydesk::files::check_utf8_text(bytes)) __builtin_trap();
    if (text.ok() && (text.text.find('\r') != std::string::npos || text.text.find('\0') != std::string::npos ||
                      !relaydesk::text::is_valid_utf8(text.text)))
        __builtin_trap();

    // A proposed file name never holds a character Windows refuses.
    const std::string name = relaydesk::proposed_tab_file_name(relaydesk::text::sanitize_utf8(bytes.substr(0, 64)));
    if (name.find_first_of("<>:\"/\\|?*") != std::string::npos) __builtin_trap();
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20) __builtin_trap();
    return 0;
}
