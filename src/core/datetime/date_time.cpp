/*
 * Converts between ISO 8601 text, wall-clock fields and microseconds since the epoch. Parsing runs
 * a Reader cursor over the text field by field, and read_clock serves both the time of day and the
 * UTC offset. to_utc turns the fields into a day count and subtracts the offset, and utc_fields
 * goes back the other way for format_utc_iso. Day counts use March-based years, so the leap day
 * falls at the end of a year.
 */
#include "core/datetime/date_time.hpp"

#include <cstdio>

namespace relaydesk::datetime {
namespace {

using std::chrono::microseconds;

constexpr std::int64_t MICROS_PER_SECOND = 1'000'000;
constexpr std::int64_t MICROS_PER_DAY = 86'400 * MICROS_PER_SECOND;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) noexcept {
    // Counts January and February as the last two months of the previous year, so a leap day is
    // the last day of its shifted year.
    y -= m <= 2;
    // Floor division for negative years, so each 400-year era of 146097 days (400*365 plus 97 leap
    // days) starts at a multiple of 400.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the shifted year: the month term gives 0 for March, 31 for April and 306 for January.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Example: days_from_civil(1970, 1, 1) gives y 1969, era 4, yoe 369, doy 306 and doe 135080.
    // Then 4*146097 + 135080 = 719468, and subtracting 719468 yields day 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr void civil_from_days(std::int64_t z, int& year, int& month, int& day) noexcept {
    // Inverse of days_from_civil: the same epoch shift and floor division, then the year, day and
    // month within the era.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Adding (m <= 2) undoes the March-based year, because January and February belong to the next
    // calendar year.
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

constexpr bool is_leap(int y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int days_in_month(int y, int m) noexcept {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A leap February gets 29 days; years 2000 and 2024 are leap years, but 1900 is not.
    return m == 2 && is_leap(y) ? 29 : DAYS[m - 1];
}

// Reads the ISO forms field by field; every accessor fails softly at the end of the text.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    bool at_end() const noexcept { return pos_ == s_.size(); }
    char peek() const noexcept { return at_end() ? '\0' : s_[pos_]; }
    bool accept(char c) noexcept {
        // Also false at the end, where peek returns '\0', so accept('\0') never steps past the
        // text.
        if (peek() != c || at_end()) return false;
        ++pos_;
        return true;
    }
    bool digit_next() const noexcept { return !at_end() && s_[pos_] >= '0' && s_[pos_] <= '9'; }

    // Exactly `n` ASCII digits.
    bool number(int n, int& out) noexcept {
        out = 0;
        for (int i = 0; i < n; ++i) {
            if (!digit_next()) return false;
            // Digits are consumed as they are read. A failure midway leaves the cursor past them,
            // but every caller then fails the whole parse.
            out = out * 10 + (s_[pos_++] - '0');
        }
        return true;
    }

    // One or more digits after the decimal mark, kept to microseconds (further digits dropped).
    bool fraction(int& micros) noexcept {
        if (!digit_next()) return false;
        micros = 0;
        // Place values run from 100000 down to 1. After the sixth digit scale is 0, so ".1234567"
        // gives 123456; later digits add nothing but are still consumed.
        int scale = 100'000;
        while (digit_next()) {
            micros += (s_[pos_++] - '0') * scale;
            scale /= 10;
        }
        return true;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

// HH[[:]MM[[:]SS[(.|,)f+]]]: the same separator throughout; returns microseconds in the day.
bool read_clock(Reader& r, bool allow_fraction, std::int64_t& micros, int& hour, int& minute, int& second,
                int& fraction) {
    hour = minute = second = fraction = 0;
    if (!r.number(2, hour)) return false;
    // The character after the hour fixes the form. A colon commits to colons and anything else to
    // plain digits, so "12:3045" stops after the minute and the caller rejects the leftover text.
    const bool extended = r.peek() == ':';
    const auto next_field = [&](int& field) {
        if (extended ? !r.accept(':') : !r.digit_next()) return false;
        return r.number(2, field);
    };
    if (extended || r.digit_next()) {
        if (!next_field(minute)) return false;
        if ((extended && r.peek() == ':') || (!extended && r.digit_next())) {
            if (!next_field(second)) return false;
            // A fraction is read only after seconds, so "12:30.5" fails on the leftover ".".
            if (allow_fraction && (r.accept('.') || r.accept(','))) {
                if (!r.fraction(fraction)) return false;
            }
        }
    }
    // Ranges are checked only after all fields are read, so hour 24 and second 60 are rejected. An
    // offset goes through the same limits, which makes +23:59:59 its largest value.
    if (hour > 23 || minute > 59 || second > 59) return false;
    micros = ((hour * 60LL + minute) * 60 + second) * MICROS_PER_SECOND + fraction;
    return true;
}

}  // namespace

std::string format_iso_seconds(const LocalDateTime& t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

std::string format_utc_iso(UtcTime t) {
    const LocalDateTime f = utc_fields(t);
    std::string out = format_iso_seconds(f);
    // The fraction is written as six digits, so 5000 becomes ".005000". It is left out when zero.
    if (f.microsecond != 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, ".%06d", f.microsecond);
        out += buf;
    }
    out += "+00:00";
    return out;
}

std::optional<IsoDateTime> parse_iso_datetime(std::string_view text) {
    Reader r(text);
    IsoDateTime out;
    LocalDateTime& t = out.local;
    if (!r.number(4, t.year)) return std::nullopt;
    // The dash after the year selects the extended or basic form, and the second separator must
    // agree, so "YYYY-MMDD" is rejected.
    const bool extended_date = r.accept('-');
    if (!r.number(2, t.month)) return std::nullopt;
    if (extended_date && !r.accept('-')) return std::nullopt;
    if (!r.number(2, t.day)) return std::nullopt;
    // Month and day are validated before any time is read; days_in_month rejects 29 February
    // outside leap years.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > days_in_month(t.year, t.month)) {
        return std::nullopt;
    }
    // A bare date comes back at midnight with no offset.
    if (r.at_end()) return out;
    if (!(r.accept('T') || r.accept('t') || r.accept(' '))) return std::nullopt;
    std::int64_t clock = 0;
    if (!read_clock(r, true, clock, t.hour, t.minute, t.second, t.microsecond)) return std::nullopt;
    if (r.accept('Z') || r.accept('z')) {
        out.utc_offset = microseconds{0};
    } else if (r.peek() == '+' || r.peek() == '-') {
        const bool negative = r.peek() == '-';
        // Consumes the sign that was just peeked.
        r.accept(r.peek());
        std::int64_t offset = 0;
        int h = 0, m = 0, s = 0, f = 0;
        // The offset reuses the clock reader, so +HH, +HHMM, +HH:MM:SS and even a fraction are
        // accepted. The reader yields the magnitude, and the sign is applied afterwards.
        if (!read_clock(r, true, offset, h, m, s, f)) return std::nullopt;
        out.utc_offset = microseconds{negative ? -offset : offset};
    }
    // Any text left after the time or offset makes the whole input invalid.
    if (!r.at_end()) return std::nullopt;
    return out;
}

UtcTime to_utc(const IsoDateTime& t) noexcept {
    const LocalDateTime& l = t.local;
    const std::int64_t days = days_from_civil(l.year, static_cast<unsigned>(l.month), static_cast<unsigned>(l.day));
    const std::int64_t micros = days * MICROS_PER_DAY +
                                ((l.hour * 60LL + l.minute) * 60 + l.second) * MICROS_PER_SECOND + l.microsecond;
    // A time without an offset is taken as UTC.
    const std::int64_t offset = t.utc_offset ? t.utc_offset->count() : 0;
    // The offset is subtracted: local 10:00 at +02:00 is 08:00 UTC.
    return UtcTime{microseconds{micros - offset}};
}

LocalDateTime utc_fields(UtcTime t) noexcept {
    const std::int64_t micros = t.time_since_epoch().count();
    // Division truncates toward zero, so a negative remainder is moved into the previous day. For
    // example, -1 microsecond gives days -1 and rest 86399999999, which is 23:59:59.999999.
    std::int64_t days = micros / MICROS_PER_DAY;
    std::int64_t rest = micros % MICROS_PER_DAY;
    if (rest < 0) {
        rest += MICROS_PER_DAY;
        --days;
    }
    LocalDateTime f;
    civil_from_days(days, f.year, f.month, f.day);
    const std::int64_t seconds = rest / MICROS_PER_SECOND;
    f.microsecond = static_cast<int>(rest % MICROS_PER_SECOND);
    f.hour = static_cast<int>(seconds / 3600);
    f.minute = static_cast<int>(seconds / 60 % 60);
    f.second = static_cast<int>(seconds % 60);
    return f;
}

}  // namespace relaydesk::datetime
