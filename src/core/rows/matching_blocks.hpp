#pragma once
// Longest-matching-block comparison of two row sequences. In the current ranges the longest run
// of equal rows is taken (among runs of that length the one starting earliest in `a`, then
// earliest in `b`); the ranges before and after it are compared the same way. No row is ever
// treated as junk or ignored for being frequent.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace relaydesk {

struct MatchingBlock {
    std::size_t a_start = 0;
    std::size_t b_start = 0;
    std::size_t length = 0;  // always > 0

    friend bool operator==(const MatchingBlock&, const MatchingBlock&) = default;
};

// Rows found more often than this in `b` (blank rows, repeated separators) are matched through
// hashed windows instead of pair by pair, so that they cannot make a comparison quadratic. The
// result never depends on it.
inline constexpr std::size_t DEFAULT_FREQUENT_ROW_THRESHOLD = 32;

// Every block the recursion finds, in ascending order (of both starts). Adjacent blocks are
// not merged. Rows compare by exact bytes.
std::vector<MatchingBlock> matching_blocks(std::span<const std::string> a, std::span<const std::string> b,
                                           std::size_t frequent_row_threshold = DEFAULT_FREQUENT_ROW_THRESHOLD);

}  // namespace relaydesk
