#pragma once
// Civil date-times for log records and ISO 8601 text for stored timestamps.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace relaydesk::datetime {

// A date and time as on a wall clock, without a time zone.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

// A parsed ISO 8601 date and time; the offset from UTC when the text carried one.
struct IsoDateTime {
    LocalDateTime local;
    std::optional<std::chrono::microseconds> utc_offset;
};

// "YYYY-MM-DDTHH:MM:SS", whole seconds (years below 1000 zero-padded to four digits).
std::string format_iso_seconds(const LocalDateTime& t);

// "YYYY-MM-DDTHH:MM:SS[.ffffff]+00:00": the UTC form stored for timestamps; the fraction is
// written only when it is not zero.
std::string format_utc_iso(UtcTime t);

// Reads ISO 8601: a date (YYYY-MM-DD or YYYYMMDD), optionally followed by "T" or a blank and a
// time (HH, HH:MM, HH:MM:SS or the basic forms, with a fraction after "." or "," of any
// length, kept to microseconds), optionally followed by "Z" or an offset (+HH, +HH:MM,
// +HHMM, +HH:MM:SS[.ffffff]). Years 1..9999. Absent when the text is not such a date-time.
std::optional<IsoDateTime> parse_iso_datetime(std::string_view text);

// The moment a parsed date-time stands for; a time without offset is taken as UTC.
UtcTime to_utc(const IsoDateTime& t) noexcept;

// The wall-clock fields of a UTC moment.
LocalDateTime utc_fields(UtcTime t) noexcept;

}  // namespace relaydesk::datetime
