#pragma once
// The in-memory send log and its CSV export text.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/datetime/date_time.hpp"
#include "core/send/send_method.hpp"

namespace relaydesk::logs {

struct SendLogEntry {
    datetime::LocalDateTime timestamp;  // when the delivery finished
    std::string tab_name;               // the tab's display name at that moment
    std::size_t item_index = 0;         // row index in its tab, from 0
    std::string text;                   // as delivered, after transform and masking
    SendMethod method = SendMethod::paste;

    friend bool operator==(const SendLogEntry&, const SendLogEntry&) = default;
};

// Characters that make a spreadsheet read a cell as a formula: the four operators, and a tab or a
// carriage return, which spreadsheets skip before such an operator on import.
inline constexpr std::string_view FORMULA_LEADING_CHARS = "=+-@\t\r";

// `text` with an apostrophe in front when it starts with a formula character, so a spreadsheet
// shows it as text instead of evaluating it.
std::string _escape_csv_formula(std::string_view text);

// The CSV text: the header "timestamp,tab,item_index,text,method", then one record per entry;
// records end with LF. Fields holding a comma, a double quote, CR or LF are quoted with inner
// quotes doubled.
std::string format_send_log_csv(std::span<const SendLogEntry> entries);

}  // namespace relaydesk::logs
