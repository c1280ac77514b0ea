// The tab export readers survive any bytes; an accepted export survives a write and a read.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "core/tabs/tab_export.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const relaydesk::TabExportRead read = relaydesk::read_tab_export(bytes);
    if (read.ok()) {
        constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();
        if (read.tabs.size() != relaydesk::TAB_COUNT) __builtin_trap();
        const std::vector<relaydesk::TabState> tabs = relaydesk::tabs_from_exported(read.tabs, unlimited, unlimited);
        const relaydesk::TabExportRead again = relaydesk::read_tab_export(relaydesk::tab_export_bytes(tabs));
        if (!again.ok() || again.tabs != read.tabs) __builtin_trap();
    } else if (read.error.empty() || !read.tabs.empty()) {
        __builtin_trap();
    }

    const relaydesk::TabTextRead text = relaydesk::read_tab_text(bytes);
    if (text.ok() && text.text.find('\r') != std::string::npos) __builtin_trap();
    return 0;
}
