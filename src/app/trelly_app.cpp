#include "app/trelly_app.hpp"

#include "app/first_run_language.hpp"
#include "app/save_writers.hpp"

#include "core/files/file_io.hpp"
#include "core/i18n/translator.hpp"
#include "core/settings/data_dir.hpp"
#include "core/settings/settings_file.hpp"
#include "core/snippets/snippets.hpp"
#include "core/state/state_file.hpp"

namespace relaydesk {

TrellyApp::TrellyApp(AppPorts ports, AppPaths paths, UpdateEndpoints update_endpoints)
    : ui_(ports.ui),
      desktop_(ports.desktop),
      scheduler_(ports.scheduler),
      paths_(std::move(paths)),
      own_writer_(ports.writer == nullptr ? std::make_unique<InlineSaveWriter>() : nullptr),
      writer_(ports.writer == nullptr ? *own_writer_ : *ports.writer),
      delivery_(desktop_.clipboard, desktop_.keyboard, desktop_.windows, scheduler_),
      window_tracker_(desktop_.windows, scheduler_, [this] { return ui_.window_handle(); }),
      update_endpoints_(std::move(update_endpoints)),
      paste_shortcuts_(modal_,
                       {.set_status = [this](const std::string& text) { set_status(text); },
                        .changed = [this](bool presets_changed) { _on_paste_shortcuts_changed(presets_changed); }}) {
    // State, then settings; a first run takes the language of the user's display language.
    LoadedState loaded_state = load_state_file(paths_.state_path());
    LoadedSettings loaded_settings =
        load_settings_file(paths_.settings_path(), [this] { return first_run_language(desktop_.environment); });
    state_ = std::move(loaded_state.state);
    settings_ = std::move(loaded_settings.settings);
    _keep_unreadable_files_aside(loaded_state.unreadable, loaded_settings.unreadable);
    state_unread_ = !loaded_state.read_error.empty();
    settings_unread_ = !loaded_settings.read_error.empty();
    // What the user must hear about the files, shown together once the status line exists. The
    // copies a failed exit left are looked for before the start-up save makes them old.
    std::vector<std::string> notices = _unsaved_copy_notices();
    const auto unreadable_notice = [](const char* key, const std::string& read_error) {
        return tr(key, {{"error", read_error.empty() ? tr("file_error_malformed") : read_error}});
    };
    if (loaded_state.unreadable) notices.push_back(unreadable_notice("status_state_unreadable", loaded_state.read_error));
    if (loaded_settings.unreadable)
        notices.push_back(unreadable_notice("status_settings_unreadable", loaded_settings.read_error));

    // The language really in force (a missing file falls back to English) goes back into the
    // settings; one that could not be read for now keeps the user's choice for the next start.
    if (const std::optional<std::string> read_error = set_language(settings_.language))
        notices.push_back(tr("status_language_unreadable", {{"error", *read_error}}));
    else
        settings_.language = current_language();

    // The window: title, geometry and minimum size, invisible until it is positioned; its icon.
    ui_.set_title(std::string(APP_TITLE));
    if (settings_.window_geometry)
        ui_.set_geometry(*settings_.window_geometry);
    else
        ui_.set_default_geometry(DEFAULT_GEOMETRY);
    ui_.set_min_size(MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    ui_.set_opacity(0.0);
    icon_path_ = app_icon_path(paths_.exe_path);
    ui_.apply_window_icon(icon_path_);
    ui_.set_theme(window::theme_choice_from_name(settings_.theme));

    // The status line and the target label, bound before anything reports.
    status_.subscribe([this](const std::string& text) { ui_.set_status(text); });
    status_.set(tr("status_ready"));
    target_lock_.retranslate();

    // Snippets, before the menus that list them.
    if (std::optional<std::string> notice = snippet_library_.read()) notices.push_back(std::move(*notice));
    // Delivery profiles, before the footer names the target's.
    if (std::optional<std::string> notice = profile_book_.read()) notices.push_back(std::move(*notice));
    target_lock_.set_profile_label([this](const WindowIdentity& target) { return _profile_label_for(target); });

    // The preferences the menus' check entries bind to.
    switches_.for_each([this](const SettingRow& row, Observable<bool>& value) { value.set(settings_.*row.flag); });

    // The user's own danger and secret patterns.
    for (std::string& notice : _read_user_patterns()) notices.push_back(std::move(notice));
    if (!notices.empty()) set_status(join_messages(notices));

    // The update page until a manifest names another.
    update_page_url_ = update_endpoints_.page_url;
    // The clipboard watch starts from what is on the clipboard now: nothing older is captured.
    clipboard_watch_baseline_seq_ = desktop_.clipboard.clipboard_sequence_number();
    paste_shortcuts_.load(settings_.paste_shortcut_presets, settings_.paste_shortcut);

    // Menus, then the window content; the edge dock over them.
    _build_menus();
    _build_window_content();
    _create_edge_dock();

    // Shown once placed (after the window manager settled), and the delayed update check.
    scheduler_.after(STARTUP_POSITIONING_DELAY_MS, [this] { _finish_startup_positioning(); });
    _schedule_update_check();

    // Rows on screen; both files written back in their normalised form.
    _load_items_into_listbox();
    if (!state_unread_) _save_state_quietly();
    if (!settings_unread_) _save_settings_quietly();

    // Target tracking, the tray icon and the hotkeys; a later failure message replaces an earlier one.
    _start_window_tracker();
    if (const auto tray_error = _start_tray_icon())
        set_status(tr("status_tray_init_failed", {{"error", *tray_error}}));
    if (const std::vector<std::string> errors = _restart_hotkey_manager(); !errors.empty()) set_status(join_messages(errors));

    // Pollers, each run once now and re-armed by itself.
    _start_target_label_refresh();
    _poll_hotkey_events();
    _poll_tray_events();
    _start_clipboard_watch();
}

TrellyApp::~TrellyApp() {
    // Workers must not outlive the object whose queues they feed.
    if (!closed_) {
        _stop_window_tracker();
        _stop_hotkeys();
        _stop_tray_icon();
    }
    // Jobs hold their own copies of what they write; waiting only keeps the order of exits.
    writer_.wait_idle(SHUTDOWN_SAVE_WAIT_MS);
}

void TrellyApp::_keep_unreadable_files_aside(bool state_unreadable, bool settings_unreadable) {
    // The start-up save replaces these files; keep what the user had under another name.
    state_aside_pending_->store(state_unreadable);
    settings_aside_pending_->store(settings_unreadable);
}

void TrellyApp::set_status(const std::string& text) {
    status_.set(text);
    ui_.announce_status();
}

std::vector<std::string> TrellyApp::_unsaved_copy_notices() const {
    std::vector<std::string> notices;
    for (const std::filesystem::path& file : {paths_.state_path(), paths_.settings_path(), paths_.snippets_path()}) {
        const std::vector<std::filesystem::path> copies = files::newer_unsaved_copies(file);
        if (!copies.empty())
            notices.push_back(tr("status_unsaved_copy_found", {{"path", files::path_to_utf8(copies.front())}}));
    }
    return notices;
}

void TrellyApp::_submit_save(SaveFile file, std::filesystem::path path, std::function<std::string()> bytes,
                             std::shared_ptr<std::atomic<bool>> aside_pending) {
    auto beside = [path, bytes] { files::write_file_atomic(files::unsaved_copy_path(path), bytes()); };
    writer_.submit_with_fallback(
        file,
        [path = std::move(path), bytes = std::move(bytes), aside_pending = std::move(aside_pending)] {
            if (aside_pending->load()) {
                files::keep_aside_before_replacing(path);
                aside_pending->store(false);
            }
            files::write_file_atomic(path, bytes());
        },
        std::move(beside));
    // An inline writer has finished already: its failure shows now, as it always did.
    _drain_save_failures();
}

void TrellyApp::_save_state_quietly() {
    state_unread_ = false;  // a change to write: the unread file is kept aside first
    // Only the pieces of the state that changed are serialised here; the writer joins them.
    auto image = std::make_shared<const StateFileImage>(state_file_cache_.prepare(state_));
    _submit_save(SaveFile::state, paths_.state_path(), [image] { return image->bytes(); }, state_aside_pending_);
}

void TrellyApp::_save_settings_quietly() {
    settings_unread_ = false;
    auto bytes = std::make_shared<const std::string>(settings_to_bytes(settings_));
    _submit_save(SaveFile::settings, paths_.settings_path(), [bytes] { return *bytes; }, settings_aside_pending_);
}

void TrellyApp::_drain_save_failures() {
    for (const SaveFailure& failure : writer_.take_failures()) {
        const char* key = failure.file == SaveFile::state      ? "status_state_save_failed"
                          : failure.file == SaveFile::settings ? "status_settings_save_failed"
                                                               : "status_snippets_save_failed";
        set_status(tr(key, {{"error", failure.error}}));
    }
}

void TrellyApp::_flush_saves(bool final) {
    if (!state_unread_) _save_state_quietly();
    if (!settings_unread_) _save_settings_quietly();
    if (!final) {
        writer_.wait_idle(SHUTDOWN_SAVE_WAIT_MS);
        _drain_save_failures();
        return;
    }
    // Snippets whose last save failed go through the writer now, to be tried again with the rest.
    if (snippet_library_.unsaved()) {
        auto bytes = std::make_shared<const std::string>(snippet_library_.bytes());
        auto aside = std::make_shared<std::atomic<bool>>(snippet_library_.aside_pending());
        _submit_save(SaveFile::snippets, paths_.snippets_path(), [bytes] { return *bytes; }, aside);
    }
    // A file held by another program gets its retries; what still fails is written beside it,
    // and the next start says where.
    writer_.finish(SHUTDOWN_RETRY_WAIT_MS);
    _drain_save_failures();
}

void TrellyApp::_on_query_end_session() {
    if (!closed_) _flush_saves(false);
}

void TrellyApp::_on_end_session(bool ending) {
    if (ending) close();
}

void TrellyApp::_on_wake() {
    _drain_save_failures();
    _drain_hotkey_events();
}

void TrellyApp::_finish_startup_positioning() {
    try {
        _initialize_edge_dock();
    } catch (...) {
        // The window must become visible even when docking fails.
    }
    ui_.set_opacity(1.0);
    ui_.show();
}

}  // namespace relaydesk
