/*
 * Gives each label of one menu or dialog an access key using a shared table of the 36 keys in
 * KEYS, marking each key as taken as soon as a label claims it. A first pass lets every label
 * claim a word initial, and only then does a second pass let the remaining labels claim any letter
 * or digit. That order means initials win over inner letters across the whole menu. Labels still
 * without a key get a free key appended, taken from their hint when possible. access_key reads a
 * key back out of a marked label, and clashing_access_keys counts those keys to report any
 * duplicates.
 */
#include "core/menus/access_keys.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace relaydesk::menus {

namespace {

bool is_key_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::size_t key_index(char c) {
    c = upper(c);
    // Letters map to 0..25 and digits to 26..35, the order of KEYS: 'c' becomes 'C' and then 2,
    // and '7' becomes 26 + 7 = 33. It is only called on key characters.
    return c >= 'A' ? static_cast<std::size_t>(c - 'A') : static_cast<std::size_t>(26 + c - '0');
}

constexpr std::string_view KEYS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A word starts after a space, a punctuation mark or a byte of a non-ASCII character.
bool starts_word(std::string_view label, std::size_t i) {
    if (i == 0) return true;
    const auto before = static_cast<unsigned char>(label[i - 1]);
    // An apostrophe does not end a word, so the t of "Don't" is not an initial.
    return !is_key_char(static_cast<char>(before)) && before != '\'';
}

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += '&';
        out += c;
    }
    return out;
}

std::string marked_at(std::string_view label, std::size_t at) {
    return escaped(label.substr(0, at)) + '&' + escaped(label.substr(at));
}

std::string with_appended_key(std::string_view label, char key) {
    std::size_t end = label.size();
    for (const std::string_view tail : {std::string_view("..."), std::string_view("\xE2\x80\xA6")}) {
        // Three dots or the single UTF-8 ellipsis stay behind the appended key, so "ファイル…" with
        // hint F becomes "ファイル(&F)…".
        if (label.size() >= tail.size() && label.substr(label.size() - tail.size()) == tail) {
            end = label.size() - tail.size();
            break;
        }
    }
    std::string out = escaped(label.substr(0, end));
    // A label that ends in a Latin word keeps a space before the parenthesis.
    if (end > 0 && is_key_char(label[end - 1])) out += ' ';
    out += "(&";
    out += key;
    out += ')';
    out += escaped(label.substr(end));
    return out;
}

// The first free word initial of `text`, else its first free letter or digit: its key's index.
std::optional<std::size_t> free_key_in(std::string_view text, const std::array<bool, KEYS.size()>& taken) {
    for (const bool initials_only : {true, false})
        for (std::size_t i = 0; i < text.size(); ++i)
            if (is_key_char(text[i]) && (!initials_only || starts_word(text, i)) && !taken[key_index(text[i])])
                return key_index(text[i]);
    return std::nullopt;
}

}  // namespace

std::vector<std::string> mark_access_keys(const std::vector<std::string>& labels, const std::vector<std::string>& hints) {
    std::array<bool, KEYS.size()> taken{};
    std::vector<std::optional<std::size_t>> chosen(labels.size());
    // Claims the first letter or digit whose key is still free and records its byte position. The
    // key is marked taken at once, so later labels in the same pass cannot claim it.
    const auto try_take = [&](std::size_t label, bool initials_only) {
        const std::string_view text = labels[label];
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!is_key_char(text[i]) || (initials_only && !starts_word(text, i))) continue;
            if (taken[key_index(text[i])]) continue;
            taken[key_index(text[i])] = true;
            chosen[label] = i;
            return;
        }
    };
    // Every label gets a try at an initial before any label may take an inner letter. For "Save"
    // and "Save As", S goes to "Save", and "Save As" then takes A, the initial of "As".
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (!labels[i].empty()) try_take(i, true);
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (!labels[i].empty() && !chosen[i]) try_take(i, false);

    std::vector<std::string> out;
    out.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].empty()) {
            out.emplace_back();
        } else if (chosen[i]) {
            out.push_back(marked_at(labels[i], *chosen[i]));
        } else {
            // The lowest free key in KEYS order is the default; a free key found in the hint, its
            // initials first, overrides it.
            auto free = std::find(taken.begin(), taken.end(), false);
            if (i < hints.size())
                if (const auto at = free_key_in(hints[i], taken)) free = taken.begin() + static_cast<std::ptrdiff_t>(*at);
            if (free == taken.end()) {
                out.push_back(escaped(labels[i]));  // more labels than keys
            } else {
                *free = true;
                out.push_back(with_appended_key(labels[i], KEYS[static_cast<std::size_t>(free - taken.begin())]));
            }
        }
    }
    return out;
}

std::optional<char> access_key(std::string_view marked) {
    // A doubled ampersand is a literal and is skipped, and an '&' in last place has nothing after
    // it, so "R&&D &Tools" yields 'T'.
    for (std::size_t i = 0; i + 1 < marked.size(); ++i) {
        if (marked[i] != '&') continue;
        if (marked[i + 1] == '&') {
            ++i;
            continue;
        }
        return upper(marked[i + 1]);
    }
    return std::nullopt;
}

std::vector<char> clashing_access_keys(const std::vector<std::string>& marked) {
    std::map<char, int> uses;
    for (const std::string& label : marked)
        if (const auto key = access_key(label)) ++uses[*key];
    std::vector<char> clashes;
    for (const auto& [key, count] : uses)
        if (count > 1) clashes.push_back(key);
    return clashes;
}

}  // namespace relaydesk::menus
