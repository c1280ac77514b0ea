#include "core/rows/matching_blocks.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace relaydesk {

namespace {

// Rows are compared through small integer ids: the distinct rows of `b` are numbered, and a row
// of `a` that `b` lacks gets NO_MATCH, which equals no id of `b`.
constexpr std::uint32_t NO_MATCH = UINT32_MAX;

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

// The runs of consecutive frequent rows in one sequence, walked without visiting other rows.
struct FrequentStretches {
    std::vector<std::size_t> next;  // next[x]: first frequent position >= x, or the size
    std::vector<std::size_t> end;   // end[x]: end of the run of frequent rows holding position x

    template <class IsFrequent>
    FrequentStretches(std::size_t size, IsFrequent is_frequent) : next(size + 1, size), end(size, 0) {
        for (std::size_t x = size; x-- > 0;) {
            if (!is_frequent(x)) {
                next[x] = next[x + 1];
                continue;
            }
            next[x] = x;
            end[x] = (x + 1 < size && next[x + 1] == x + 1) ? end[x + 1] : x + 1;
        }
    }

    // Calls f(start, end) for each stretch, clipped to [lo, hi), of at least `min_length` rows,
    // in ascending order, until f returns true. Returns whether f stopped the walk.
    template <class F>
    bool for_each(std::size_t lo, std::size_t hi, std::size_t min_length, F f) const {
        for (std::size_t x = next[lo]; x < hi;) {
            const std::size_t e = std::min(end[x], hi);
            if (e - x >= min_length && f(x, e)) return true;
            if (e >= hi) break;
            x = next[e];
        }
        return false;
    }

    std::size_t longest(std::size_t lo, std::size_t hi) const {
        std::size_t best = 0;
        for_each(lo, hi, 1, [&](std::size_t s, std::size_t e) {
            best = std::max(best, e - s);
            return false;
        });
        return best;
    }
};

class Matcher {
public:
    Matcher(std::span<const std::string> a, std::span<const std::string> b, std::size_t threshold)
        : a_(a.size()), b_(b.size()) {
        std::unordered_map<std::string_view, std::uint32_t> ids;
        ids.reserve(b.size());
        for (std::size_t j = 0; j < b.size(); ++j)
            b_[j] = ids.try_emplace(b[j], static_cast<std::uint32_t>(ids.size())).first->second;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto it = ids.find(a[i]);
            a_[i] = it == ids.end() ? NO_MATCH : it->second;
        }

        // Positions of each row of b, grouped by id, ascending.
        post_begin_.assign(ids.size() + 1, 0);
        for (const std::uint32_t id : b_) ++post_begin_[id + 1];
        for (std::size_t id = 0; id < ids.size(); ++id) post_begin_[id + 1] += post_begin_[id];
        post_.resize(b_.size());
        std::vector<std::size_t> fill(post_begin_.begin(), post_begin_.end() - 1);
        for (std::size_t j = 0; j < b_.size(); ++j) post_[fill[b_[j]]++] = j;

        frequent_.assign(ids.size(), false);
        for (std::size_t id = 0; id < ids.size(); ++id)
            frequent_[id] = post_begin_[id + 1] - post_begin_[id] > threshold;

        a_stretches_.emplace(a_.size(), [&](std::size_t i) { return is_frequent(a_[i]); });
        b_stretches_.emplace(b_.size(), [&](std::size_t j) { return is_frequent(b_[j]); });
        if (a_stretches_->next[0] < a_.size() && b_stretches_->next[0] < b_.size()) {
            a_prefix_ = prefix_hashes(a_);
            b_prefix_ = prefix_hashes(b_);
            power_.assign(std::max(a_.size(), b_.size()) + 1, 1);
            for (std::size_t k = 1; k < power_.size(); ++k) power_[k] = mul_mod(power_[k - 1], HASH_BASE);
        }
    }

    std::vector<MatchingBlock> blocks() {
        std::vector<MatchingBlock> found;
        // An explicit stack: the recursion can be as deep as there are rows.
        std::vector<Ranges> pending{{0, a_.size(), 0, b_.size()}};
        while (!pending.empty()) {
            const Ranges r = pending.back();
            pending.pop_back();
            const Run m = longest(r);
            if (m.k == 0) continue;
            found.push_back({m.i, m.j, m.k});
            if (r.alo < m.i && r.blo < m.j) pending.push_back({r.alo, m.i, r.blo, m.j});
            if (m.i + m.k < r.ahi && m.j + m.k < r.bhi) pending.push_back({m.i + m.k, r.ahi, m.j + m.k, r.bhi});
        }
        std::sort(found.begin(), found.end(),
                  [](const MatchingBlock& x, const MatchingBlock& y) { return x.a_start < y.a_start; });
        return found;
    }

private:
    struct Ranges {
        std::size_t alo, ahi, blo, bhi;
    };
    struct Run {
        std::size_t i = 0, j = 0, k = 0;
    };

    bool is_frequent(std::uint32_t id) const { return id != NO_MATCH && frequent_[id]; }

    static bool precedes(const Run& x, const Run& y) {
        return x.k > y.k || (x.k == y.k && (x.i < y.i || (x.i == y.i && x.j < y.j)));
    }

    // The longest run of equal rows in the ranges; ties go to the earliest start in a, then in b.
    Run longest(const Ranges& r) {
        Run best = longest_with_infrequent_row(r);

        // Runs made only of frequent rows lie inside stretches of frequent rows on both sides.
        const std::size_t upper =
            std::min(a_stretches_->longest(r.alo, r.ahi), b_stretches_->longest(r.blo, r.bhi));
        if (upper > best.k) {
            // A window of frequent rows longer than `best` can only belong to such a run, and
            // the existence of a common window shrinks with its length: search the length.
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
                longer.k = lo;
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
    Run longest_with_infrequent_row(const Ranges& r) const {
        Run best{r.alo, r.blo, 0};
        for (std::size_t i = r.alo; i < r.ahi; ++i) {
            const std::uint32_t id = a_[i];
            if (id == NO_MATCH || frequent_[id]) continue;
            const auto first = post_.begin() + static_cast<std::ptrdiff_t>(post_begin_[id]);
            const auto last = post_.begin() + static_cast<std::ptrdiff_t>(post_begin_[id + 1]);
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
                if (precedes(run, best)) best = run;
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
        first_b_window_.clear();
        b_stretches_->for_each(r.blo, r.bhi, k, [&](std::size_t s, std::size_t e) {
            for (std::size_t j = s; j + k <= e; ++j) first_b_window_.try_emplace(window_hash(b_prefix_, j, k), j);
            return false;
        });
        if (first_b_window_.empty()) return std::nullopt;

        std::optional<Run> found;
        a_stretches_->for_each(r.alo, r.ahi, k, [&](std::size_t s, std::size_t e) {
            for (std::size_t i = s; i + k <= e; ++i) {
                if (i > i_limit) return true;
                const std::uint64_t h = window_hash(a_prefix_, i, k);
                const auto hit = first_b_window_.find(h);
                if (hit == first_b_window_.end()) continue;
                if (windows_equal(i, hit->second, k)) {
                    found = Run{i, hit->second, k};
                    return true;
                }
                // A hash collision: look for an equal window the slow way.
                std::optional<std::size_t> j_equal;
                b_stretches_->for_each(r.blo, r.bhi, k, [&](std::size_t bs, std::size_t be) {
                    for (std::size_t j = bs; j + k <= be; ++j) {
                        if (window_hash(b_prefix_, j, k) == h && windows_equal(i, j, k)) {
                            j_equal = j;
                            return true;
                        }
                    }
                    return false;
                });
                if (j_equal) {
                    found = Run{i, *j_equal, k};
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    std::vector<std::uint32_t> a_, b_;
    std::vector<std::size_t> post_begin_, post_;
    std::vector<bool> frequent_;
    std::optional<FrequentStretches> a_stretches_, b_stretches_;
    std::vector<std::uint64_t> a_prefix_, b_prefix_, power_;
    std::unordered_map<std::uint64_t, std::size_t> first_b_window_;
};

}  // namespace

std::vector<MatchingBlock> matching_blocks(std::span<const std::string> a, std::span<const std::string> b,
                                           std::size_t frequent_row_threshold) {
    if (a.empty() || b.empty()) return {};
    return Matcher(a, b, frequent_row_threshold).blocks();
}

}  // namespace relaydesk
