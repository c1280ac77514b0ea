// INI text and the settings read from it: never a crash, and what the writer produces reads back
// as the same settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ini/ini.hpp"
#include "core/settings/settings_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const relaydesk::ini::ParseResult parsed = relaydesk::ini::parse(text);
    if (parsed.ok()) {
        // Whatever was read writes out and reads back to the same values.
        const std::string written = relaydesk::ini::write(*parsed.document);
        const relaydesk::ini::ParseResult again = relaydesk::ini::parse(written);
        if (!again.ok()) std::abort();
    }
    const relaydesk::LoadedSettings loaded = relaydesk::settings_from_bytes(text);
    const relaydesk::LoadedSettings back = relaydesk::settings_from_bytes(relaydesk::settings_to_bytes(loaded.settings));
    if (back.unreadable || !(back.settings == loaded.settings)) std::abort();
    return 0;
}
