/*
 * Checks the CSV export of the send log: the formula guard alone, single records, record order and
 * the header line that starts every export, even one with no entries.
 */
#include "core/logs/send_log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk::logs {
namespace {

constexpr datetime::LocalDateTime AT{2025, 3, 2, 14, 5, 9, 123456};
constexpr std::string_view HEADER = "timestamp,tab,item_index,text,method\n";

// Entries sit at the fixed timestamp and default to paste.
SendLogEntry entry(std::string tab, std::size_t index, std::string text, SendMethod method = SendMethod::paste) {
    return SendLogEntry{AT, std::move(tab), index, std::move(text), method};
}

TEST(SendLog, FormulaGuard) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    // A leading =, +, -, @, tab or carriage return gains one quote; a leading space or line feed,
    // empty text or an existing quote is left alone.
    const Case cases[] = {
        {"=SUM(A1)", "'=SUM(A1)"}, {"+tab", "'+tab"},   {"-rf", "'-rf"},   {"@user", "'@user"},
        {" =1", " =1"},            {"a=1", "a=1"},      {"", ""},          {"'=x", "'=x"},
        {"\t=1", "'\t=1"},        {"\r=1", "'\r=1"},   {"\t", "'\t"},    {"\n=1", "\n=1"},
    };
    for (const auto& c : cases) EXPECT_EQ(_escape_csv_formula(c.text), c.escaped) << c.text;
}

TEST(SendLog, CsvRecords) {
    struct Case {
        SendLogEntry entry;
        std::string record;
    };
    // Fields with a comma, quote, line feed or carriage return are quoted with inner quotes
    // doubled, after the formula guard, which also covers the tab name.
    const Case cases[] = {
        {entry("TAB_1", 3, "=SUM(A1)"), "2025-03-02T14:05:09,TAB_1,3,'=SUM(A1),paste\n"},
        {entry("+tab", 0, "ls", SendMethod::typing), "2025-03-02T14:05:09,'+tab,0,ls,typing\n"},
        {entry("T", 1, "a,\"b\""), "2025-03-02T14:05:09,T,1,\"a,\"\"b\"\"\",paste\n"},
        {entry("T", 2, "line 1\nline 2"), "2025-03-02T14:05:09,T,2,\"line 1\nline 2\",paste\n"},
        {entry("T", 2, "cr\ronly"), "2025-03-02T14:05:09,T,2,\"cr\ronly\",paste\n"},
        {entry("a,b", 7, "-x,y"), "2025-03-02T14:05:09,\"a,b\",7,\"'-x,y\",paste\n"},
        {entry("T", 0, ""), "2025-03-02T14:05:09,T,0,,paste\n"},
        {entry("\u30BF\u30D6", 12, "\u65E5\u672C\u8A9E \U0001F600"),
         "2025-03-02T14:05:09,\u30BF\u30D6,12,\u65E5\u672C\u8A9E \U0001F600,paste\n"},
    };
    for (const auto& c : cases) {
        const std::vector<SendLogEntry> one{c.entry};
        EXPECT_EQ(format_send_log_csv(one), std::string(HEADER) + c.record) << c.entry.text;
    }
}

// The later entry is given the earlier time yet stays second, so the export keeps vector order;
// year 987 pads to four digits.
TEST(SendLog, CsvKeepsLogOrderAndPadsTimestamps) {
    std::vector<SendLogEntry> entries{entry("A", 0, "first"), entry("B", 1, "second")};
    entries[1].timestamp = {987, 1, 2, 3, 4, 5, 0};
    EXPECT_EQ(format_send_log_csv(entries), std::string(HEADER) +
                                                "2025-03-02T14:05:09,A,0,first,paste\n"
                                                "0987-01-02T03:04:05,B,1,second,paste\n");
    EXPECT_EQ(format_send_log_csv({}), HEADER);
}

}  // namespace
}  // namespace relaydesk::logs
