#pragma once
// The on/off settings the menus' check entries and the toolbar bind to. Each mirrors the field
// of the same name in AppSettings; flipping one notifies its subscribers, and the command that
// flipped it stores the value and saves.
#include "app/observable.hpp"

namespace relaydesk {

struct AppSwitches {
    Observable<bool> chat_mode;
    Observable<bool> auto_enter;
    Observable<bool> minimize_to_tray;
    Observable<bool> close_to_tray;
    Observable<bool> edge_dock_enabled;
    Observable<bool> auto_capture_watch;
    Observable<bool> advance_past_skipped_lines;
    Observable<bool> cleanup_fences;
    Observable<bool> cleanup_list_markers;
    Observable<bool> cleanup_prompt_symbols;
    Observable<bool> cleanup_fences_as_items;
    Observable<bool> cleanup_validate_json;
    Observable<bool> danger_check_enabled;
    Observable<bool> secret_masking_enabled;
    Observable<bool> pair_log_enabled;
    Observable<bool> update_check_enabled;
};

}  // namespace relaydesk
