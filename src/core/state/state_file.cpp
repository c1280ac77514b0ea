/*
 * Reads the state file leniently into exactly ten tabs and writes it through serialise_state's
 * fixed layout. Loading probes the file, reads it with retries, then parses it. A file that cannot
 * be checked, read or parsed is flagged unreadable and leaves ten empty tabs, with the system's
 * reason when there is one. Parsing accepts either a "tabs" array or the older single-tab object,
 * pads or cuts the result to ten tabs, and clamps every index into range. This means no saved
 * value can break the tab invariants.
 */
#include "core/state/state_file.hpp"

#include <algorithm>

#include "core/files/file_io.hpp"
#include "core/state/state_file_image.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

namespace {

// A member that is missing or not an integer gives nothing, and callers then use 0. An integer too
// large for 64 bits saturates by its sign: an "active_tab" of 99999999999999999999 becomes
// INT64_MAX, which the caller then clamps to 9.
std::optional<std::int64_t> integer_member(const json::Value& obj, std::string_view key) {
    const json::Value* v = obj.find(key);
    if (v == nullptr || !v->is_integer()) return std::nullopt;
    const auto n = v->as_int64();
    if (n) return n;
    // Integers beyond 64 bits still count as integers: saturate so clamping works.
    return v->as_integer().digits.starts_with('-') ? INT64_MIN : INT64_MAX;
}

}  // namespace

TabState _tab_from_json(const json::Value& raw) {
    TabState tab;
    // A tab entry that is not an object becomes an empty tab instead of failing the load.
    if (!raw.is_object()) return tab;

    if (const json::Value* items = raw.find("items"); items != nullptr && items->is_array()) {
        tab.items.reserve(items->as_array().size());
        for (const json::Value& item : items->as_array())
            tab.items.push_back(item.is_string() ? item.as_string() : json::text_form(item));
    }
    const auto row_count = static_cast<std::int64_t>(tab.items.size());

    const std::int64_t selected = integer_member(raw, "selected_index").value_or(0);
    // With 5 rows, a selected_index of 12 gives 4 and -3 gives 0; an empty tab always gets 0.
    tab.selected_index = row_count == 0 ? 0 : static_cast<std::size_t>(std::clamp<std::int64_t>(selected, 0, row_count - 1));

    if (const json::Value* sent = raw.find("sent_indices"); sent != nullptr && sent->is_array()) {
        for (const json::Value& v : sent->as_array()) {
            if (!v.is_integer()) continue;
            const auto n = v.as_int64();
            // Marks that are negative, too large or beyond the last row are dropped, not clamped.
            // The sort and unique that follow restore the ascending, unique invariant: [3, 1, 3,
            // 9] with 5 rows gives [1, 3].
            if (n && *n >= 0 && *n < row_count) tab.sent_indices.push_back(static_cast<std::size_t>(*n));
        }
        std::sort(tab.sent_indices.begin(), tab.sent_indices.end());
        tab.sent_indices.erase(std::unique(tab.sent_indices.begin(), tab.sent_indices.end()), tab.sent_indices.end());
    }

    if (const json::Value* name = raw.find("name"); name != nullptr && name->is_string()) tab.name = name->as_string();
    if (const json::Value* t = raw.find("transform"); t != nullptr) tab.transform = transform_from_json(*t);
    return tab;
}

LoadedState state_from_bytes(std::string_view bytes) {
    LoadedState loaded;
    const json::ParseResult parsed = json::parse(files::strip_utf8_bom(bytes));
    // A parse failure or a non-object root leaves AppState's default of ten empty tabs.
    if (!parsed.ok() || !parsed.value->is_object()) {
        loaded.unreadable = true;
        return loaded;
    }
    const json::Value& root = *parsed.value;
    AppState& state = loaded.state;
    // A default AppState already holds ten tabs; without clearing them, the parsed tabs would be
    // added after ten empty ones.
    state.tabs.clear();
    if (const json::Value* tabs = root.find("tabs"); tabs != nullptr && tabs->is_array()) {
        for (const json::Value& t : tabs->as_array()) {
            // Tabs beyond the tenth are ignored.
            if (state.tabs.size() == TAB_COUNT) break;
            state.tabs.push_back(_tab_from_json(t));
        }
    } else {
        state.tabs.push_back(_tab_from_json(root));  // the older single-tab layout
    }
    // Resizing pads a short list with empty tabs, so a single-tab file gives its tab followed by
    // nine empty ones.
    state.tabs.resize(TAB_COUNT);
    state.active_tab = static_cast<std::size_t>(
        std::clamp<std::int64_t>(integer_member(root, "active_tab").value_or(0), 0, TAB_COUNT - 1));
    return loaded;
}

LoadedState load_state_file(const std::filesystem::path& path) {
    // A check or a read that fails is not an absent file: the file is kept aside before the
    // start-up save, never replaced unseen.
    const files::FilePresence presence = files::probe_file(path);
    if (presence.outcome == files::FilePresence::Outcome::absent) return {};
    if (presence.outcome == files::FilePresence::Outcome::unknown) return LoadedState{AppState{}, true, presence.error};
    files::FileRead read = files::read_file_retrying(path);
    // A file removed between the probe and the read counts as absent, not unreadable.
    if (read.absent()) return {};
    if (read.failed()) return LoadedState{AppState{}, true, std::move(read.error)};
    return state_from_bytes(read.bytes);
}

AppState load_state(const std::filesystem::path& path) { return load_state_file(path).state; }

std::string state_to_bytes(const AppState& state) {
    // Laid out directly rather than through a JSON tree: a full state is megabytes of rows.
    return std::string(serialise_state(state).view());
}

void save_state(const AppState& state, const std::filesystem::path& path) {
    // The view is written directly, so the document is never copied into a separate string.
    files::write_file_atomic(path, serialise_state(state).view());
}

}  // namespace relaydesk
