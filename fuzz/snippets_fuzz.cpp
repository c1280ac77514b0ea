// The snippets reader survives any bytes, and what it reads survives a write and a read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/snippets/snippets.hpp"
#include "core/text/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const relaydesk::LoadedSnippets loaded = relaydesk::snippets_from_bytes(bytes);

    std::vector<std::string> names;
    for (const relaydesk::Snippet& s : loaded.snippets) {
        if (relaydesk::text::is_blank(s.name)) __builtin_trap();
        names.push_back(s.name);
    }
    const relaydesk::LoadedSnippets again = relaydesk::snippets_from_bytes(relaydesk::snippets_to_bytes(loaded.snippets));
    if (again.unreadable || again.snippets != loaded.snippets) __builtin_trap();

    // Naming against whatever names the input held, and the raw bytes as a desired name.
    const std::string desired = relaydesk::text::sanitize_utf8(bytes.substr(0, 80));
    const std::string unique = relaydesk::unique_snippet_name(names, desired);
    for (const std::string& name : names) {
        if (name == unique) __builtin_trap();
    }
    (void)relaydesk::normalized_snippet_name(bytes);

    // A label never carries a control character into a menu or a list.
    for (const char c : relaydesk::snippet_label(desired))
        if (static_cast<unsigned char>(c) < 0x20) __builtin_trap();
    return 0;
}
