/*
 * Checks matching_blocks, which finds the blocks of equal rows shared by two row lists. It takes
 * the longest common run, searches the same way on its left and right, and sorts the blocks by
 * position in a. A plain pair-by-pair search below gives the expected result. Hand-picked cases,
 * random small-alphabet lists, edited texts with many blank rows and moved pieces compare the fast
 * matcher with it at several thresholds. The last test checks that long runs of one identical row
 * give a single block.
 */
#include "core/rows/matching_blocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace relaydesk {
namespace {

using Rows = std::vector<std::string>;

// The plain recursion, pair by pair, as the reference the fast matcher must agree with.
std::vector<MatchingBlock> reference_blocks(const Rows& a, const Rows& b) {
    // positions maps each row of b to its indices in ascending order, which lets the inner loop
    // stop at the first index at or past bhi.
    std::map<std::string, std::vector<std::size_t>> positions;
    for (std::size_t j = 0; j < b.size(); ++j) positions[b[j]].push_back(j);
    std::vector<MatchingBlock> blocks;
    // A stack of half-open ranges [alo, ahi) × [blo, bhi) replaces recursion. The sort at the end
    // orders the blocks, whatever order the ranges are popped in.
    std::vector<std::array<std::size_t, 4>> pending{{0, a.size(), 0, b.size()}};
    while (!pending.empty()) {
        const auto [alo, ahi, blo, bhi] = pending.back();
        pending.pop_back();
        std::size_t best_i = alo, best_j = blo, best_k = 0;
        // run_ending_at[j] holds the length of the equal run ending at a[i−1] and b[j], and each
        // matching row extends the run ending at j−1 by one. For "ab" against "ab", this gives a
        // run of 1 at j=0 and then 2 at j=1.
        std::map<std::size_t, std::size_t> run_ending_at;
        for (std::size_t i = alo; i < ahi; ++i) {
            std::map<std::size_t, std::size_t> next;
            const auto it = positions.find(a[i]);
            if (it != positions.end()) {
                for (const std::size_t j : it->second) {
                    if (j < blo) continue;
                    if (j >= bhi) break;
                    const auto prev = j > 0 ? run_ending_at.find(j - 1) : run_ending_at.end();
                    const std::size_t k = (prev == run_ending_at.end() ? 0 : prev->second) + 1;
                    next[j] = k;
                    // Strict greater-than keeps the first maximum found. Because i and j both
                    // rise, ties go to the earliest a start and then the earliest b start: "ab"
                    // against "ba" gives (0, 1, 1).
                    if (k > best_k) {
                        best_i = i + 1 - k;
                        best_j = j + 1 - k;
                        best_k = k;
                    }
                }
            }
            // Only the previous row's runs may be extended. Keeping older entries would join runs
            // across rows of a that are not adjacent.
            run_ending_at.swap(next);
        }
        // No row is shared in this range, so there is no block to add and nothing to split.
        if (best_k == 0) continue;
        blocks.push_back({best_i, best_j, best_k});
        // A side range is pushed only if it is non-empty in both a and b. Rows are never paired
        // across a found block, which is why moved rows keep only the longest block.
        if (alo < best_i && blo < best_j) pending.push_back({alo, best_i, blo, best_j});
        if (best_i + best_k < ahi && best_j + best_k < bhi) pending.push_back({best_i + best_k, ahi, best_j + best_k, bhi});
    }
    std::sort(blocks.begin(), blocks.end(), [](auto& x, auto& y) { return x.a_start < y.a_start; });
    return blocks;
}

// One row per character, so cases can be written as short strings.
Rows letters(std::string_view s) {
    Rows rows;
    for (const char c : s) rows.emplace_back(1, c);
    return rows;
}

// Each case also runs through the plain search, which ties it to known answers. In "abxcd" against
// "abcd", the run "ab" at (0, 0, 2) leaves "xcd" and "cd" to its right, where "cd" is found at (3,
// 2, 2).
TEST(MatchingBlocks, KnownComparisons) {
    struct Case {
        std::string_view a, b;
        std::vector<MatchingBlock> blocks;
    };
    const Case cases[] = {
        {"", "abc", {}},
        {"abc", "", {}},
        {"abc", "xyz", {}},
        {"abc", "abc", {{0, 0, 3}}},
        {"abxcd", "abcd", {{0, 0, 2}, {3, 2, 2}}},
        // The longest run wins even when a shorter one starts earlier.
        {"pqrpqrs", "pqrs", {{3, 0, 4}}},
        // Equal lengths: earliest in a, then earliest in b.
        {"ab", "ba", {{0, 1, 1}}},
        {"xx", "x", {{0, 0, 1}}},
        {"x", "xx", {{0, 0, 1}}},
        // Moved rows: only the longest block survives on its side.
        {"abcde", "deabc", {{0, 2, 3}}},
        // Recursion on both sides of the longest block, with repeated rows.
        {"xy1abc2xy", "xy3abc4xy", {{0, 0, 2}, {3, 3, 3}, {7, 7, 2}}},
        {"axbyaxb", "xbaxbya", {{0, 2, 5}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matching_blocks(letters(c.a), letters(c.b)), c.blocks) << c.a << " / " << c.b;
        EXPECT_EQ(reference_blocks(letters(c.a), letters(c.b)), c.blocks) << c.a << " / " << c.b;
    }
}

// Small alphabets make every row frequent at low thresholds, which sends the search through
// the hashed windows; each threshold must give the plain recursion's result.
TEST(MatchingBlocks, AgreesWithPlainRecursionForAnyThreshold) {
    // A fixed seed keeps the 3000 rounds repeatable, so the round number in a failure message
    // points to one input.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        // Alphabets of one to five letters make repeated rows common. List lengths of 0 to 39
        // include empty lists.
        const int alphabet = 1 + static_cast<int>(rng() % 5);
        const auto random_rows = [&](std::size_t n) {
            Rows rows;
            for (std::size_t t = 0; t < n; ++t) rows.push_back(std::string(1, static_cast<char>('a' + rng() % alphabet)));
            return rows;
        };
        const Rows a = random_rows(rng() % 40);
        // Half the time b is an edit of a, so long shared runs occur as well.
        Rows b;
        if (round % 2 == 0) {
            b = random_rows(rng() % 40);
        } else {
            b = a;
            // Up to three edits erase, insert or overwrite a row. The overwrite uses "z", which
            // generated rows never hold because letters stop at 'e', so it always breaks a run.
            for (int edits = static_cast<int>(rng() % 4); edits > 0 && !b.empty(); --edits) {
                const std::size_t at = rng() % b.size();
                switch (rng() % 3) {
                    case 0: b.erase(b.begin() + static_cast<std::ptrdiff_t>(at)); break;
                    case 1: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), random_rows(1 + rng() % 3)[0]); break;
                    default: b[at] = "z"; break;
                }
            }
        }
        const auto expected = reference_blocks(a, b);
        // The expected blocks must come out the same for every threshold, from 0 up to 1000, which
        // exceeds any list length here.
        for (const std::size_t threshold : {0u, 1u, 2u, 4u, 1000u}) {
            ASSERT_EQ(matching_blocks(a, b, threshold), expected) << "round " << round << " threshold " << threshold;
        }
    }
}

// Texts full of blank rows, as prose and code have, with edits and moved paragraphs.
TEST(MatchingBlocks, AgreesWithPlainRecursionOnTextsWithManyBlankRows) {
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        Rows a;
        for (int t = 0; t < 400; ++t) {
            const unsigned pick = rng() % 10;
            // Three rows in ten are blank and one in ten is "}", so these repeat far more often
            // than the "line N" rows drawn from 300 values.
            a.push_back(pick < 3 ? "" : pick < 4 ? "}" : "line " + std::to_string(rng() % 300));
        }
        Rows b = a;
        for (int edits = 0; edits < 12; ++edits) {
            const std::size_t at = rng() % b.size();
            if (rng() % 2) {
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), rng() % 2 ? std::string() : "new");
            } else {
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        // Moves rows 50 to 119 ahead of rows 0 to 49. After twelve edits b keeps at least 388
        // rows, so the range always fits.
        std::rotate(b.begin(), b.begin() + 50, b.begin() + 120);
        const auto expected = reference_blocks(a, b);
        ASSERT_EQ(matching_blocks(a, b), expected) << "round " << round;
        ASSERT_EQ(matching_blocks(a, b, 3), expected) << "round " << round;
    }
}

// Rows moved around in pieces, with some repeated rows, compared both ways.
TEST(MatchingBlocks, AgreesWithPlainRecursionOnMovedRows) {
    std::mt19937 rng(99);
    for (int round = 0; round < 300; ++round) {
        Rows a;
        const std::size_t n = 20 + rng() % 200;
        // Rows are unique "u" plus index, except about one in six, which take one of three "dup"
        // values. Repeats therefore occur but stay rare.
        for (std::size_t t = 0; t < n; ++t) a.push_back(rng() % 6 == 0 ? "dup" + std::to_string(rng() % 3) : "u" + std::to_string(t));
        Rows b;
        // Cut a into pieces and lay them down in a shuffled or interleaved order.
        std::vector<Rows> pieces;
        for (std::size_t at = 0; at < a.size();) {
            // Pieces of 1 to 6 rows cover a in order, and the last one is cut to fit.
            const std::size_t len = std::min<std::size_t>(1 + rng() % 6, a.size() - at);
            pieces.emplace_back(a.begin() + static_cast<std::ptrdiff_t>(at), a.begin() + static_cast<std::ptrdiff_t>(at + len));
            at += len;
        }
        // Every third round lays pieces from both ends in turn (first, last, second,
        // second-to-last, …). The other rounds shuffle them.
        if (round % 3 == 0) {
            for (std::size_t front = 0, back = pieces.size(); front < back;) {
                b.insert(b.end(), pieces[front].begin(), pieces[front].end());
                if (++front < back) {
                    --back;
                    b.insert(b.end(), pieces[back].begin(), pieces[back].end());
                }
            }
        } else {
            std::shuffle(pieces.begin(), pieces.end(), rng);
            for (const Rows& piece : pieces) b.insert(b.end(), piece.begin(), piece.end());
        }
        for (const std::size_t threshold : {2u, 32u}) {
            ASSERT_EQ(matching_blocks(a, b, threshold), reference_blocks(a, b)) << "round " << round;
            // Swapping the arguments checks tie-breaking and splitting from b's side as well.
            ASSERT_EQ(matching_blocks(b, a, threshold), reference_blocks(b, a)) << "round " << round;
        }
    }
}

// Every row of b matches a row of a, so the one block starts at 0 in both lists and is as long as
// b.
TEST(MatchingBlocks, ManyIdenticalRowsGiveOneBlock) {
    const Rows a(20000, "");
    const Rows b(15000, "");
    EXPECT_EQ(matching_blocks(a, b), (std::vector<MatchingBlock>{{0, 0, 15000}}));
}

}  // namespace
}  // namespace relaydesk
