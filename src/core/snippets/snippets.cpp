/*
 * Reads and writes the snippets file, a JSON object whose "snippets" array holds objects with a
 * "name" and an "items" list, and prepares names for entry and display. Loading first probes the
 * file, then reads it, then parses it leniently: bad elements are dropped, while an unusable file
 * is flagged unreadable so the caller can keep it aside. Saving dumps the whole list with a
 * two-space indent and CR LF line ends, then writes it atomically. The name helpers trim and cut
 * what the user enters, make it unique without regard to case, and turn stored names into safe
 * one-line labels.
 */
#include "core/snippets/snippets.hpp"

#include <unordered_set>

#include "core/files/file_io.hpp"
#include "core/files/import_file.hpp"
#include "core/json/json.hpp"
#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

std::filesystem::path default_snippets_path(const std::filesystem::path& data_dir) {
    return data_dir / std::filesystem::path(std::u8string(SNIPPETS_FILE_NAME.begin(), SNIPPETS_FILE_NAME.end()));
}

LoadedSnippets snippets_from_bytes(std::string_view bytes) {
    LoadedSnippets loaded;
    const std::string_view body = files::strip_utf8_bom(bytes);
    // A blank body gives an empty list that is not flagged unreadable, so the next save may
    // replace the file.
    if (text::is_blank(body)) return loaded;  // an empty file holds nothing worth keeping
    // Bytes that are not UTF-8 are never parsed, so they end up flagged unreadable just like a
    // parse failure.
    const json::ParseResult parsed = text::is_valid_utf8(body) ? json::parse(body) : json::ParseResult{};
    const json::Value* list = parsed.ok() ? parsed.value->find("snippets") : nullptr;
    if (list == nullptr || !list->is_array()) {
        loaded.unreadable = true;
        return loaded;
    }
    for (const json::Value& element : list->as_array()) {
        const json::Value* name = element.find("name");
        // A bad element is skipped on its own and never makes the whole file unreadable.
        if (name == nullptr || !name->is_string() || text::is_blank(name->as_string())) continue;
        Snippet& snippet = loaded.snippets.emplace_back();
        snippet.name = name->as_string();
        if (const json::Value* items = element.find("items"); items != nullptr && items->is_array()) {
            snippet.items.reserve(items->as_array().size());
            for (const json::Value& item : items->as_array())
                snippet.items.push_back(item.is_string() ? item.as_string() : json::text_form(item));
        }
    }
    return loaded;
}

LoadedSnippets load_snippets_file(const std::filesystem::path& path) {
    const files::FilePresence presence = files::probe_file(path);
    // An absent file gives an empty list that is not flagged unreadable, so a first save simply
    // creates the file.
    if (presence.outcome == files::FilePresence::Outcome::absent) return {};
    // Too large, unreadable or not known to be absent: kept aside like a malformed file, never
    // parsed into memory and never replaced unseen.
    if (presence.outcome == files::FilePresence::Outcome::unknown) return LoadedSnippets{{}, true};
    const files::ImportBytes file = files::read_import_file(path);
    // The file may vanish between the probe and the read, and that case is treated as absent, not
    // unreadable.
    if (file.error.problem == files::ImportProblem::absent) return {};
    if (file.error) return LoadedSnippets{{}, true};
    return snippets_from_bytes(file.bytes);
}

std::vector<Snippet> load_snippets(const std::filesystem::path& path) { return load_snippets_file(path).snippets; }

// Items are always written as JSON strings, so any non-string row read back through text_form
// comes back as a string.
std::string snippets_to_bytes(std::span<const Snippet> snippets) {
    json::Array list;
    list.reserve(snippets.size());
    for (const Snippet& snippet : snippets) {
        list.emplace_back(json::Object{
            {"name", snippet.name},
            {"items", json::Array(snippet.items.begin(), snippet.items.end())},
        });
    }
    return json::dump(json::Value(json::Object{{"snippets", std::move(list)}}),
                      json::DumpOptions{.indent = 2, .newline = "\r\n", .ensure_ascii = false});
}

void save_snippets(std::span<const Snippet> snippets, const std::filesystem::path& path) {
    files::write_file_atomic(path, snippets_to_bytes(snippets));
}

std::optional<std::string> normalized_snippet_name(std::string_view entered) {
    // The cut counts code points, not bytes, so a multi-byte character is never split: a name of
    // 70 code points keeps its first 60. A name that is empty after trimming gives nothing.
    const std::string_view name = text::cp_prefix(text::trim(entered), MAX_SNIPPET_NAME_LENGTH);
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

// The comparison uses case-folded names, but the result keeps the caller's casing. For example,
// with existing {"Deploy", "deploy (2)"} and desired "DEPLOY", both "deploy" and "deploy (2)" are
// taken, so the result is "DEPLOY (3)". The loop always ends because `taken` is finite.
std::string unique_snippet_name(std::span<const std::string> existing, std::string_view desired) {
    std::unordered_set<std::string> taken;
    taken.reserve(existing.size());
    for (const std::string& name : existing) taken.insert(text::case_fold(name));
    // Folding works code point by code point, and the suffix is ASCII without letters, so a
    // candidate's folded form is the folded name plus the suffix.
    const std::string folded = text::case_fold(desired);
    if (!taken.contains(folded)) return std::string(desired);
    for (std::size_t n = 2;; ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        if (!taken.contains(folded + suffix)) return std::string(desired) + suffix;
    }
}

namespace {
constexpr std::size_t MAX_SNIPPET_LABEL_LENGTH = 80;
}  // namespace

std::string snippet_label(std::string_view name) {
    std::string label;
    label.reserve(name.size());
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < name.size();) {
        const char32_t c = text::decode_next(name, pos);
        // The ellipsis is added when the 81st code point is reached, so a name of exactly 80 code
        // points is shown whole.
        if (++count > MAX_SNIPPET_LABEL_LENGTH) {
            label += "\u2026";
            break;
        }
        // C0 controls, DEL and C1 controls each become one space; all other code points are
        // re-encoded unchanged.
        text::append_utf8(label, c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) ? U' ' : c);
    }
    return label;
}

std::string snippet_manager_line(const Snippet& snippet) {
    // A snippet named "Deploy steps" with 12 items gives "Deploy steps (12)". The count is the
    // number of stored items, whatever the label cuts from the name.
    return snippet_label(snippet.name) + " (" + std::to_string(snippet.items.size()) + ")";
}

}  // namespace relaydesk
