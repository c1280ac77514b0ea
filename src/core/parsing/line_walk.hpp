#pragma once
// Walks the LF-separated lines of a text as views: n line feeds give n + 1 lines, the last one
// possibly empty, exactly like splitting at "\n". A CR before an LF stays in its line.
#include <cstddef>
#include <cstring>
#include <string_view>

namespace relaydesk {

// Calls fn(line, offset_of_line_in_text) for every line, top to bottom.
template <class Fn>
void for_each_line(std::string_view text, Fn&& fn) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t begin = 0;
    for (;;) {
        const void* hit = size > begin ? std::memchr(data + begin, '\n', size - begin) : nullptr;
        const std::size_t end =
            hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : size;
        fn(std::string_view(data + begin, end - begin), begin);
        if (end == size) return;
        begin = end + 1;
    }
}

}  // namespace relaydesk
