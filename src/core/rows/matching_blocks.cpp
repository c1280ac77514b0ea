#include "core/rows/matching_blocks.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace relaydesk {

namespace {

// Rows are compared through small integer ids: the distinct rows of `b` are numbered, and a row
// of `a` that `b` lacks gets NO_MATCH, which equals no id of `b`.
constexpr std::uint32_t NO_MATCH = UINT32_MAX;

// Gives every row of `a` and `b` its id. One flat open-addressing table of (hash, row) slots,
// probed with prefetching: a node-based map costs an allocation and a few cache misses per row,
// which dominated large comparisons. Returns the number of distinct rows of `b`.
std::size_t number_rows(std::span<const std::string> a, std::span<const std::string> b,
                        std::vector<std::uint32_t>& a_ids, std::vector<std::uint32_t>& b_ids) {
    constexpr std::uint32_t EMPTY = UINT32_MAX;
    constexpr std::size_t AHEAD = 16;
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t row = EMPTY;  // a position in b holding the text
    };
    const auto hashes_of = [](std::span<const std::string> rows) {
        std::vector<std::uint64_t> hashes(rows.size());
        for (std::size_t n = 0; n < rows.size(); ++n) {
            // Mixed so that the low bits used for the slot depend on every bit of the hash.
            std::uint64_t h = std::hash<std::string_view>{}(rows[n]);
            h ^= h >> 33;
            h *= 0xFF51AFD7ED558CCDULL;
            hashes[n] = h ^ (h >> 33);
        }
        return hashes;
    };
    const std::size_t mask = std::bit_ceil(std::max<std::size_t>(16, b.size() * 2)) - 1;
    std::vector<Slot> slots(mask + 1);
    // The slot holding `text`, or the empty slot where it belongs.
    const auto probe = [&](std::string_view text, std::uint64_t h) -> Slot& {
        const auto tag = static_cast<std::uint32_t>(h >> 32);
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            Slot& slot = slots[at];
            if (slot.row == EMPTY || (slot.tag == tag && b[slot.row] == text)) return slot;
        }
    };

    const std::vector<std::uint64_t> b_hashes = hashes_of(b);
    b_ids.resize(b.size());
    std::uint32_t distinct = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
        if (j + AHEAD < b.size()) __builtin_prefetch(&slots[b_hashes[j + AHEAD] & mask]);
        Slot& slot = probe(b[j], b_hashes[j]);
        if (slot.row == EMPTY) {
            slot = Slot{static_cast<std::uint32_t>(b_hashes[j] >> 32), static_cast<std::uint32_t>(j)};
            b_ids[j] = distinct++;
        } else {
            b_ids[j] = b_ids[slot.row];
        }
    }
    const std::vector<std::uint64_t> a_hashes = hashes_of(a);
    a_ids.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i + AHEAD < a.size()) __builtin_prefetch(&slots[a_hashes[i + AHEAD] & mask]);
        const Slot& slot = probe(a[i], a_hashes[i]);
        a_ids[i] = slot.row == EMPTY ? NO_MATCH : b_ids[slot.row];
    }
    return distinct;
}

// Window hashes modulo the Mersenne prime 2^61 - 1. Every hash hit is verified, so a collision
// only costs time, never correctness.
constexpr std::uint64_t HASH_MOD = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t HASH_BASE = 0x1D8E4E27C47D124FULL % HASH_MOD;
__extension__ using Uint128 = unsigned __int128;

std::uint64_t mul_mod(std::uint64_t x, std::uint64_t y) noexcept {
    const Uint128 p = static_cast<Uint128>(x) * y;
    std::uint64_t r = static_cast<std::uint64_t>(p & HASH_MOD) + static_cast<std::uint64_t>(p >> 61);
    r = (r & HASH_MOD) + (r >> 61);
    return r >= HASH_MOD ? r - HASH_MOD : r;
}

std::uint64_t add_mod(std::uint64_t x, std::uint64_t y) noexcept {
    const std::uint64_t r = x + y;
    return r >= HASH_MOD ? r - HASH_MOD : r;
}

std::vector<std::uint64_t> prefix_hashes(const std::vector<std::uint32_t>& ids) {
    std::vector<std::uint64_t> prefix(ids.size() + 1, 0);
    for (std::size_t x = 0; x < ids.size(); ++x)
        prefix[x + 1] = add_mod(mul_mod(prefix[x], HASH_BASE), std::uint64_t{ids[x]} + 1);
    return prefix;
}

// Maxima over ranges of a fixed array: the maximum of each block of BLOCK values and a sparse
// table over those, so a query scans at most two partial blocks.
class RangeMax {
public:
    RangeMax() = default;
    explicit RangeMax(std::vector<std::uint32_t> values) : values_(std::move(values)) {
        std::vector<std::uint32_t> block_max((values_.size() + BLOCK - 1) / BLOCK, 0);
        for (std::size_t x = 0; x < values_.size(); ++x) block_max[x / BLOCK] = std::max(block_max[x / BLOCK], values_[x]);
        levels_.push_back(std::move(block_max));
        for (std::size_t width = 2; width <= levels_[0].size(); width *= 2) {
            const std::vector<std::uint32_t>& prev = levels_.back();
            std::vector<std::uint32_t> level(levels_[0].size() - width + 1);
            for (std::size_t x = 0; x < level.size(); ++x) level[x] = std::max(prev[x], prev[x + width / 2]);
            levels_.push_back(std::move(level));
        }
    }

    std::uint32_t operator[](std::size_t x) const { return values_[x]; }

    // The largest value in [lo, hi); 0 for an empty range.
    std::uint32_t max(std::size_t lo, std::size_t hi) const {
        std::uint32_t best = 0;
        const std::size_t first_full = (lo + BLOCK - 1) / BLOCK, end_full = hi / BLOCK;
        if (first_full >= end_full) {
            for (std::size_t x = lo; x < hi; ++x) best = std::max(best, values_[x]);
            return best;
        }
        for (std::size_t x = lo; x < first_full * BLOCK; ++x) best = std::max(best, values_[x]);
        for (std::size_t x = end_full * BLOCK; x < hi; ++x) best = std::max(best, values_[x]);
        const auto level = static_cast<std::size_t>(std::bit_width(end_full - first_full) - 1);
        const std::size_t width = std::size_t{1} << level;
        return std::max({best, levels_[level][first_full], levels_[level][end_full - width]});
    }

private:
    static constexpr std::size_t BLOCK = 32;
    std::vector<std::uint32_t> values_;
    std::vector<std::vector<std::uint32_t>> levels_;  // block maxima, then maxima of 2^n blocks
};

// The runs of consecutive frequent rows in one sequence: walked without visiting other rows,
// and the longest one inside any range found in constant time.
class FrequentStretches {
public:
    FrequentStretches() = default;

    template <class IsFrequent>
    FrequentStretches(std::size_t size, IsFrequent is_frequent) : next_(size + 1, size), start_(size, 0) {
        std::vector<std::uint32_t> rest(size, 0);
        for (std::size_t x = size; x-- > 0;) {
            if (!is_frequent(x)) {
                next_[x] = next_[x + 1];
                continue;
            }
            next_[x] = x;
            rest[x] = (x + 1 < size && next_[x + 1] == x + 1) ? rest[x + 1] + 1 : 1;
        }
        for (std::size_t x = 0; x < size; ++x) {
            if (rest[x] != 0) start_[x] = (x > 0 && rest[x - 1] != 0) ? start_[x - 1] : static_cast<std::uint32_t>(x);
        }
        rest_ = RangeMax(std::move(rest));
    }

    bool empty() const noexcept { return next_.empty() || next_[0] + 1 == next_.size(); }
    std::size_t first_at_or_after(std::size_t x) const noexcept { return next_[x]; }

    // The longest stretch inside [lo, hi), counting only its rows inside.
    std::size_t longest(std::size_t lo, std::size_t hi) const {
        if (lo >= hi || next_[lo] >= hi) return 0;
        // Every stretch but the one holding hi - 1 ends inside the range.
        std::size_t cut = hi;
        std::size_t best = 0;
        if (rest_[hi - 1] != 0) {
            cut = std::max<std::size_t>(start_[hi - 1], lo);
            best = hi - cut;
        }
        return std::max<std::size_t>(best, rest_.max(lo, cut));
    }

    // Calls f(start, end) for each stretch, clipped to [lo, hi), of at least `min_length` rows,
    // in ascending order, until f returns true. Returns whether f stopped the walk.
    template <class F>
    bool for_each(std::size_t lo, std::size_t hi, std::size_t min_length, F f) const {
        for (std::size_t x = next_[lo]; x < hi;) {
            const std::size_t e = std::min<std::size_t>(x + rest_[x], hi);
            if (e - x >= min_length && f(x, e)) return true;
            if (e >= hi) break;
            x = next_[e];
        }
        return false;
    }

private:
    std::vector<std::size_t> next_;    // first frequent position >= x, or the size
    RangeMax rest_;                     // frequent rows from x to the end of its stretch; 0 if none
    std::vector<std::uint32_t> start_;  // start of the stretch holding frequent position x
};

class Matcher {
public:
    Matcher(std::span<const std::string> a, std::span<const std::string> b, std::size_t threshold) {
        const std::size_t distinct = number_rows(a, b, a_, b_);

        // Positions of each row of b, grouped by id, ascending.
        post_begin_.assign(distinct + 1, 0);
        for (const std::uint32_t id : b_) ++post_begin_[id + 1];
        for (std::size_t id = 0; id < distinct; ++id) post_begin_[id + 1] += post_begin_[id];
        post_.resize(b_.size());
        std::vector<std::uint32_t> fill(post_begin_.begin(), post_begin_.end() - 1);
        for (std::size_t j = 0; j < b_.size(); ++j) post_[fill[b_[j]]++] = static_cast<std::uint32_t>(j);

        frequent_.assign(distinct, false);
        for (std::size_t id = 0; id < distinct; ++id) frequent_[id] = post_begin_[id + 1] - post_begin_[id] > threshold;

        // Rows of a worth a look pair by pair: in b, and not frequent there.
        next_infrequent_.assign(a_.size() + 1, a_.size());
        for (std::size_t i = a_.size(); i-- > 0;)
            next_infrequent_[i] = (a_[i] != NO_MATCH && !frequent_[a_[i]]) ? i : next_infrequent_[i + 1];

        // The whole comparison's scan doubles as the first range's.
        std::vector<std::uint32_t> longest_through(a_.size(), 0);
        whole_ = Ranges{0, a_.size(), 0, b_.size(), std::min(a_.size(), b_.size())};
        whole_infrequent_ = longest_with_infrequent_row(whole_, &longest_through);
        run_bound_ = RangeMax(std::move(longest_through));

        FrequentStretches a_frequent(a_.size(), [&](std::size_t i) { return a_[i] != NO_MATCH && frequent_[a_[i]]; });
        if (!a_frequent.empty()) {
            FrequentStretches b_frequent(b_.size(), [&](std::size_t j) { return frequent_[b_[j]]; });
            a_frequent_ = std::move(a_frequent);
            b_frequent_ = std::move(b_frequent);
            a_prefix_ = prefix_hashes(a_);
            b_prefix_ = prefix_hashes(b_);
            power_.assign(std::max(a_.size(), b_.size()) + 1, 1);
            for (std::size_t k = 1; k < power_.size(); ++k) power_[k] = mul_mod(power_[k - 1], HASH_BASE);
            any_frequent_ = true;
        }
    }

    std::vector<MatchingBlock> blocks() {
        std::vector<MatchingBlock> found;
        // An explicit stack: the recursion can be as deep as there are rows.
        std::vector<Ranges> pending{whole_};
        while (!pending.empty()) {
            const Ranges r = pending.back();
            pending.pop_back();
            const Run m = longest(r);
            if (m.k == 0) continue;
            found.push_back({m.i, m.j, m.k});
            // Inner ranges hold no run longer than this one.
            if (r.alo < m.i && r.blo < m.j) pending.push_back({r.alo, m.i, r.blo, m.j, m.k});
            if (m.i + m.k < r.ahi && m.j + m.k < r.bhi) pending.push_back({m.i + m.k, r.ahi, m.j + m.k, r.bhi, m.k});
        }
        std::sort(found.begin(), found.end(),
                  [](const MatchingBlock& x, const MatchingBlock& y) { return x.a_start < y.a_start; });
        return found;
    }

private:
    struct Ranges {
        std::size_t alo, ahi, blo, bhi;
        std::size_t max_k;  // no run in the ranges is longer
    };
    struct Run {
        std::size_t i = 0, j = 0, k = 0;
    };

    static bool precedes(const Run& x, const Run& y) {
        return x.k > y.k || (x.k == y.k && (x.i < y.i || (x.i == y.i && x.j < y.j)));
    }

    // The longest run of equal rows in the ranges; ties go to the earliest start in a, then in b.
    Run longest(const Ranges& r) {
        const bool whole = r.alo == 0 && r.ahi == a_.size() && r.blo == 0 && r.bhi == b_.size();
        Run best = whole ? whole_infrequent_ : longest_with_infrequent_row(r, nullptr);
        if (!any_frequent_) return best;

        // Runs made only of frequent rows lie inside stretches of frequent rows on both sides.
        const std::size_t upper =
            std::min({a_frequent_.longest(r.alo, r.ahi), b_frequent_.longest(r.blo, r.bhi), r.max_k});
        if (upper > best.k) {
            // A window of frequent rows longer than `best` can only belong to such a run, and
            // whether a common window exists shrinks with its length: search the length.
            if (auto first = earliest_frequent_window(r, best.k + 1, r.ahi)) {
                std::size_t lo = best.k + 1, hi = upper;
                Run longer = *first;
                while (lo < hi) {
                    const std::size_t mid = lo + (hi - lo + 1) / 2;
                    if (auto w = earliest_frequent_window(r, mid, r.ahi)) {
                        lo = mid;
                        longer = *w;
                    } else {
                        hi = mid - 1;
                    }
                }
                return longer;
            }
        }
        if (best.k > 0 && upper >= best.k) {
            // A run of frequent rows as long as `best` wins when it starts earlier.
            if (auto w = earliest_frequent_window(r, best.k, best.i); w && precedes(*w, best)) return *w;
        }
        return best;
    }

    // The best run that holds at least one infrequent row. Each run is measured once, from its
    // first infrequent pair; the pairs of frequent rows it crosses are walked, never enumerated.
    // With `longest_through`, notes for every infrequent row of a the longest run through it:
    // the bound that lets the scans of inner ranges stop as soon as nothing better can follow.
    Run longest_with_infrequent_row(const Ranges& r, std::vector<std::uint32_t>* longest_through) const {
        constexpr std::size_t CHECK_EVERY = 64;
        Run best{r.alo, r.blo, 0};
        bool improved = false;
        std::size_t checked_at = r.alo;
        for (std::size_t i = next_infrequent_[r.alo]; i < r.ahi; i = next_infrequent_[i + 1]) {
            // A run found from row i on has an infrequent row at or after i, so it is no longer
            // than the bound; and its rows before that one are frequent, so it starts after the
            // first infrequent row of `best`: at equal length it loses.
            if (longest_through == nullptr && best.k > 0 && (improved || i - checked_at >= CHECK_EVERY)) {
                if (run_bound_.max(i, r.ahi) <= best.k) break;
                improved = false;
                checked_at = i;
            }
            const std::uint32_t id = a_[i];
            const auto first = post_.begin() + post_begin_[id];
            const auto last = post_.begin() + post_begin_[id + 1];
            for (auto p = std::lower_bound(first, last, r.blo); p != last && *p < r.bhi; ++p) {
                const std::size_t j = *p;
                std::size_t si = i, sj = j;
                bool starts_run = true;
                while (si > r.alo && sj > r.blo && a_[si - 1] == b_[sj - 1]) {
                    if (!frequent_[a_[si - 1]]) {
                        starts_run = false;
                        break;
                    }
                    --si;
                    --sj;
                }
                if (!starts_run) continue;
                std::size_t ei = i + 1, ej = j + 1;
                while (ei < r.ahi && ej < r.bhi && a_[ei] == b_[ej]) {
                    ++ei;
                    ++ej;
                }
                const Run run{si, sj, ei - si};
                if (longest_through != nullptr) {
                    for (std::size_t x = i; x < ei; ++x) {
                        if (!frequent_[a_[x]]) (*longest_through)[x] = std::max((*longest_through)[x], static_cast<std::uint32_t>(run.k));
                    }
                }
                if (precedes(run, best)) {
                    best = run;
                    improved = true;
                }
            }
        }
        return best;
    }

    std::uint64_t window_hash(const std::vector<std::uint64_t>& prefix, std::size_t x, std::size_t k) const {
        return add_mod(prefix[x + k], HASH_MOD - mul_mod(prefix[x], power_[k]));
    }

    bool windows_equal(std::size_t i, std::size_t j, std::size_t k) const {
        return std::equal(a_.begin() + static_cast<std::ptrdiff_t>(i), a_.begin() + static_cast<std::ptrdiff_t>(i + k),
                          b_.begin() + static_cast<std::ptrdiff_t>(j));
    }

    // The earliest a-window of k frequent rows starting at or before `i_limit` that equals a
    // b-window of k frequent rows, paired with the earliest such b-window.
    std::optional<Run> earliest_frequent_window(const Ranges& r, std::size_t k, std::size_t i_limit) {
        if (k == 1) return earliest_frequent_row(r, i_limit);

        std::size_t b_windows = 0;
        b_frequent_.for_each(r.blo, r.bhi, k, [&](std::size_t s, std::size_t e) {
            b_windows += e - s - k + 1;
            return false;
        });
        if (b_windows == 0) return std::nullopt;
        start_window_table(b_windows);
        b_frequent_.for_each(r.blo, r.bhi, k, [&](std::size_t s, std::size_t e) {
            for (std::size_t j = s; j + k <= e; ++j) {
                if (j + PREFETCH_AHEAD + k <= e) prefetch_window(window_hash(b_prefix_, j + PREFETCH_AHEAD, k));
                insert_window(window_hash(b_prefix_, j, k), j);
            }
            return false;
        });

        std::optional<Run> found;
        a_frequent_.for_each(r.alo, r.ahi, k, [&](std::size_t s, std::size_t e) {
            for (std::size_t i = s; i + k <= e; ++i) {
                if (i > i_limit) return true;
                if (i + PREFETCH_AHEAD + k <= e) prefetch_window(window_hash(a_prefix_, i + PREFETCH_AHEAD, k));
                const std::uint64_t h = window_hash(a_prefix_, i, k);
                const std::optional<std::size_t> first_j = find_window(h);
                if (!first_j) continue;
                if (windows_equal(i, *first_j, k)) {
                    found = Run{i, *first_j, k};
                    return true;
                }
                // A hash collision: look for an equal window the slow way.
                b_frequent_.for_each(r.blo, r.bhi, k, [&](std::size_t bs, std::size_t be) {
                    for (std::size_t j = bs; j + k <= be; ++j) {
                        if (window_hash(b_prefix_, j, k) == h && windows_equal(i, j, k)) {
                            found = Run{i, j, k};
                            return true;
                        }
                    }
                    return false;
                });
                if (found) return true;
            }
            return false;
        });
        return found;
    }

    // Windows of one row need no hashing: the earliest frequent row of a (at or before
    // `i_limit`) that b holds in its range, with its first position there.
    std::optional<Run> earliest_frequent_row(const Ranges& r, std::size_t i_limit) const {
        const std::size_t end = std::min(r.ahi, i_limit + 1);
        for (std::size_t i = a_frequent_.first_at_or_after(r.alo); i < end; i = a_frequent_.first_at_or_after(i + 1)) {
            const std::uint32_t id = a_[i];
            const auto last = post_.begin() + post_begin_[id + 1];
            const auto p = std::lower_bound(post_.begin() + post_begin_[id], last, r.blo);
            if (p != last && *p < r.bhi) return Run{i, *p, 1};
        }
        return std::nullopt;
    }

    // A flat table from window hash to the first b-window with it, reused across searches:
    // slots stamped by an older search count as empty, so it is never cleared.
    struct WindowSlot {
        std::uint64_t hash = 0;
        std::uint32_t j = 0;
        std::uint32_t stamp = 0;
    };

    void start_window_table(std::size_t windows) {
        const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, windows * 2));
        if (window_slots_.size() < capacity) {
            window_slots_.assign(capacity, WindowSlot{});
            stamp_ = 0;
        }
        window_mask_ = capacity - 1;
        ++stamp_;
    }

    // Slots are far apart: asking for one a few windows ahead hides most of the memory latency.
    static constexpr std::size_t PREFETCH_AHEAD = 8;
    void prefetch_window(std::uint64_t h) const { __builtin_prefetch(&window_slots_[h & window_mask_]); }

    void insert_window(std::uint64_t h, std::size_t j) {
        for (std::size_t at = h & window_mask_;; at = (at + 1) & window_mask_) {
            WindowSlot& slot = window_slots_[at];
            if (slot.stamp != stamp_) {
                slot = WindowSlot{h, static_cast<std::uint32_t>(j), stamp_};
                return;
            }
            if (slot.hash == h) return;  // keep the earliest window
        }
    }

    std::optional<std::size_t> find_window(std::uint64_t h) const {
        for (std::size_t at = h & window_mask_;; at = (at + 1) & window_mask_) {
            const WindowSlot& slot = window_slots_[at];
            if (slot.stamp != stamp_) return std::nullopt;
            if (slot.hash == h) return slot.j;
        }
    }

    std::vector<std::uint32_t> a_, b_;
    std::vector<std::uint32_t> post_begin_, post_;
    std::vector<bool> frequent_;
    std::vector<std::size_t> next_infrequent_;
    Ranges whole_{};
    Run whole_infrequent_;
    RangeMax run_bound_;  // per row of a: the longest run through it as an infrequent row

    bool any_frequent_ = false;  // some row of a is frequent in b
    FrequentStretches a_frequent_, b_frequent_;
    std::vector<std::uint64_t> a_prefix_, b_prefix_, power_;
    std::vector<WindowSlot> window_slots_;
    std::size_t window_mask_ = 0;
    std::uint32_t stamp_ = 0;
};

}  // namespace

std::vector<MatchingBlock> matching_blocks(std::span<const std::string> a, std::span<const std::string> b,
                                           std::size_t frequent_row_threshold) {
    if (a.empty() || b.empty()) return {};
    return Matcher(a, b, frequent_row_threshold).blocks();
}

}  // namespace relaydesk
