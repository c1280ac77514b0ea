#include "core/logs/export_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/logs/pair_log.hpp"
#include "core/logs/send_log.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::logs {
namespace {

TEST(ExportText, LineBreaksBecomeCrLf) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"", ""},
        {"a\nb\n", "a\r\nb\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"a\r\nb", "a\r\nb"},        // an existing CR LF is not doubled
        {"a\rb", "a\rb"},            // a lone CR is kept
        {"a\r\r\nb", "a\r\r\nb"},
        {"\u65E5\n", "\u65E5\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(export_file_bytes(c.text), c.bytes);
}

TEST(ExportText, AlwaysValidUtf8) {
    // A lone surrogate (as 8-bit text) and stray bytes become U+FFFD instead of invalid UTF-8.
    const std::string bytes = export_file_bytes("a\xED\xA0\x80" "b\xFF\n");
    EXPECT_TRUE(text::is_valid_utf8(bytes));
    EXPECT_EQ(bytes, "a\uFFFD\uFFFD\uFFFD" "b\uFFFD\r\n");
    EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF"));
}

TEST(ExportText, TwoLineRowInCsvFile) {
    const std::vector<SendLogEntry> entries{{{2025, 3, 2, 14, 5, 9, 0}, "TAB_1", 0, "one\ntwo", SendMethod::paste}};
    EXPECT_EQ(export_file_bytes(format_send_log_csv(entries)),
              "timestamp,tab,item_index,text,method\r\n2025-03-02T14:05:09,TAB_1,0,\"one\r\ntwo\",paste\r\n");
}

}  // namespace
}  // namespace relaydesk::logs
