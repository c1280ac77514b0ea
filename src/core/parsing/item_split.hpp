#pragma once
// Cuts captured text into rows by the item delimiter, keeping paragraph breaks.
//
// Newline delimiter: the text is cut at every line boundary (LF, CR, CR LF as one, U+000B,
// U+000C, U+001C..U+001E, U+0085, U+2028, U+2029) and every part is trimmed. Blank parts before
// the first and after the last non-blank part are dropped; each run of blank parts between two
// non-blank parts becomes one empty part, the paragraph break.
// Any other delimiter (",", "\t", ";"): the text is cut at every occurrence, every part is
// trimmed and empty parts are dropped; line breaks inside a part stay.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace relaydesk {

inline constexpr std::string_view NEWLINE_DELIMITER = "\n";

// Yields the parts one at a time as views into the text, so that a caller that only counts
// parts allocates nothing. The text and the delimiter must outlive the splitter. An empty
// delimiter is taken as the newline delimiter.
class ItemSplitter {
public:
    ItemSplitter(std::string_view text, std::string_view delimiter) noexcept;

    // The next part (empty for a paragraph break); false once the text is used up.
    bool next(std::string_view& part) noexcept;

private:
    bool next_paragraph_part(std::string_view& part) noexcept;
    bool next_delimited_part(std::string_view& part) noexcept;

    std::string_view text_;
    std::string_view delimiter_;
    std::size_t pos_ = 0;
    bool done_ = false;
    bool newline_mode_ = true;
    bool seen_text_ = false;   // a non-blank part has been yielded
    bool blank_run_ = false;   // blank parts since the last non-blank one
    std::string_view held_;    // non-blank part that waits behind a paragraph break
    bool holding_ = false;
};

std::vector<std::string> split_items(std::string_view text,
                                     std::string_view delimiter = NEWLINE_DELIMITER);

}  // namespace relaydesk
