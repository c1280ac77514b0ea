/*
 * FakeUi stands in for the application's Ui port: each override stores what it was given in a
 * public field, and each dialog answers from a reply the scenario queued or set beforehand. The
 * application calls the overrides, while the scenario calls the user helpers (click_rows, press,
 * choose_menu_entry, find_next and others), which run the handlers kept by build_content,
 * set_menu_handler and the dialog calls. The window's position and size are kept only as geometry
 * text and parsed when asked, and a placement that changes that text fires on_configure. Every
 * modal call goes through while_modal_open, which counts it, checks the busy probe and runs
 * during_modal. Queued answers are used front first, one per dialog.
 */
#pragma once
// The main window as a recording fake: every call the application makes leaves a trace the
// scenario can check. The row list models a viewport of `visible_rows` rows.
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ports/ui.hpp"
#include "core/window/geometry.hpp"

namespace relaydesk::sim {

// A remembered geometry as the settings file writes it; "<none>" when nothing is remembered.
inline std::string stored_geometry_text(const std::optional<Geometry>& g) { return g ? format_geometry(*g) : "<none>"; }

// The public fields are both the trace a scenario reads and the script it writes; nothing here
// resets them except reassigning the whole object.
class FakeUi : public Ui {
public:
    void set_status(const std::string& text) override { statuses.push_back(text); }
    // Reads status(), so a status set after this call is not in the recorded announcement, and an
    // announcement with no status yet records an empty string.
    void announce_status() override { announced.push_back(status()); }
    void set_control_name(NamedControl c, const std::string& name) override { control_names[c] = name; }
    void set_title(const std::string& t) override { title = t; }
    // The geometry is kept as its stored text, so scenarios read like the settings file.
    void set_geometry(const Geometry& g) override { geometry_ = format_geometry(g); }
    // Only width and height are passed on, so the stored text holds no position from this call;
    // default_geometry_used tells this path apart from set_geometry.
    void set_default_geometry(const Geometry& g) override {
        geometry_ = format_geometry({.width = g.width, .height = g.height}), default_geometry_used = true;
    }
    // Returns whatever parse_geometry makes of the stored text, so it reflects the last
    // set_geometry, set_default_geometry or placement.
    std::optional<Geometry> geometry() override { return parse_geometry(geometry_); }
    void set_min_size(int w, int h) override { min_width = w, min_height = h; }
    void set_opacity(double a) override { opacity = a; }
    void apply_window_icon(const std::filesystem::path& p) override { icon = p; }
    void set_theme(window::ThemeChoice c) override { theme = c; }
    bool is_minimized() override { return minimized; }
    // Derived from two flags: withdraw and destroy clear visible, and minimize leaves visible set
    // but still makes this false.
    bool is_normal() override { return visible && !minimized; }
    void show() override { visible = true; }
    // Only show_normal clears withdrawn; show sets visible alone.
    void withdraw() override { visible = false, withdrawn = true; }
    void minimize() override { minimized = true; }
    // Clears withdrawn and minimized together, so one call undoes either withdraw or minimize.
    void show_normal() override { visible = true, withdrawn = false, minimized = false; }
    void raise_and_focus() override { focused = true; }
    void destroy() override { destroyed = true, visible = false; }

    // --- edge dock: monitors and the outer frame ---
    // The window is its client area (the geometry text) plus `frame` while decorated; the
    // monitors are work areas. A placement that changes the geometry reports a configure.
    std::optional<dock::ScreenRect> monitor_work_area() override {
        // Picks the work area with the largest overlap with the outer frame; the strict comparison
        // keeps the earlier area on a tie. For example, a frame spanning x 1800 to 2400 over areas
        // 0–1920 and 1920–3840 overlaps by 120 and 480 px, so the second wins. A frame outside
        // every area scores 0 everywhere, and because best_score starts at -1 the first area is
        // returned.
        if (monitor_query_fails || work_areas.empty()) return std::nullopt;
        const dock::ScreenRect f = outer_rect();
        const dock::ScreenRect* best = &work_areas.front();
        long long best_score = -1;
        for (const dock::ScreenRect& w : work_areas) {
            // Widths can be negative when the rectangles do not meet; the product is used only
            // when both are positive, so two negative overlaps never give a positive score.
            const long long overlap_w = std::min(f.right, w.right) - std::max(f.left, w.left);
            const long long overlap_h = std::min(f.bottom, w.bottom) - std::max(f.top, w.top);
            const long long score = overlap_w > 0 && overlap_h > 0 ? overlap_w * overlap_h : 0;
            if (score > best_score) best = &w, best_score = score;
        }
        return *best;
    }
    std::pair<int, int> primary_screen_size() override { return primary_size; }
    // Fails only when outer_frame_fails is set; otherwise it is the client rect padded by the
    // frame.
    std::optional<dock::ScreenRect> outer_frame() override {
        if (outer_frame_fails) return std::nullopt;
        return outer_rect();
    }
    // Always has a value here, taken from parsed(), so it falls back to the built-in size when the
    // text does not parse.
    std::optional<std::pair<int, int>> client_size() override {
        const Geometry g = parsed();
        return std::make_pair(g.width, g.height);
    }
    // Each request is recorded before it is applied, so placements lists even calls that leave the
    // geometry unchanged and so fire no configure.
    void place_window(int width, int height, int x, int y) override {
        placements.push_back({width, height, x, y});
        set_placement(width, height, x, y);
    }
    // outer_moves counts every attempt, failed ones included; a success keeps the current client
    // width and height and passes x, y on to set_placement.
    bool move_outer_frame(int x, int y) override {
        ++outer_moves;
        if (outer_move_fails) return false;
        const Geometry g = parsed();
        set_placement(g.width, g.height, x, y);
        return true;
    }
    int dpi() override { return window_dpi; }
    void set_decorations(bool shown) override { decorated = shown; }
    void set_dock_handle_visible(bool shown) override { dock_handle_visible = shown; }
    void set_dock_content_visible(bool shown) override { dock_content_visible = shown; }
    void set_dock_button_text(const std::string& text) override { dock_button_text = text; }
    // The user drags or resizes the window to this client geometry.
    void user_moves(int width, int height, int x, int y) { set_placement(width, height, x, y); }
    // The padding extends only the right and bottom edges, and only while decorated. For example,
    // a 600×460 client at 100,50 with the default frame 16,59 gives 100,50 to 716,569; undecorated
    // it gives 100,50 to 700,510.
    dock::ScreenRect outer_rect() const {
        const Geometry g = parsed();
        const dock::FramePadding pad = decorated ? frame : dock::FramePadding{};
        return {g.x, g.y, g.x + g.width + pad.width, g.y + g.height + pad.height};
    }
    // Falls back to a fixed size when the stored text does not parse, so size and frame queries
    // always have numbers.
    Geometry parsed() const {
        auto g = parse_geometry(geometry_);
        return g ? *g : Geometry{600, 460};
    }

    // One 1920×1040 work area on a 1920×1080 primary screen; a scenario replaces these vectors and
    // pairs to model other monitor layouts.
    std::vector<dock::ScreenRect> work_areas{{0, 0, 1920, 1040}};
    std::pair<int, int> primary_size{1920, 1080};
    dock::FramePadding frame{16, 59};
    int window_dpi = 96;
    // Each switch makes one query fail: the monitor query returns nothing, the frame query returns
    // nothing, or move_outer_frame returns false.
    bool monitor_query_fails = false, outer_frame_fails = false, outer_move_fails = false;
    bool decorated = true, dock_handle_visible = true, dock_content_visible = true;
    std::string dock_button_text = ">";
    std::vector<dock::Placement> placements;
    int outer_moves = 0;
    // Called from set_placement only when the stored text actually changes.
    std::function<void()> on_configure;  // the window reports a move or resize

    // Only a pointer to the row source is kept, so it must stay alive while shown_rows or max_top
    // may read it.
    void build_content(UiHandlers h, const RowSource& rows) override {
        handlers = std::move(h);
        source = &rows;
    }
    void set_widget_text(Widget w, const std::string& text) override { widget_text[w] = text; }
    void set_widget_pressed(Widget w, bool pressed) override { widget_pressed[w] = pressed; }
    void set_paste_shortcuts(const std::vector<std::string>& presets, const std::string& current) override {
        paste_presets = presets, paste_current = current;
    }
    void set_tab_labels(const std::vector<std::string>& labels) override { tab_labels = labels; }
    void select_tab(std::size_t index) override { selected_tab = index; }

    // Counts each reload, drops the selection and pulls top back within range. For example, with
    // 10 visible rows and top 15, shrinking to 12 rows makes max_top 2, so top becomes 2.
    void reload_rows() override {
        ++reloads;
        selection.clear();
        top = std::min(top, max_top());
    }
    void refresh_row_styles() override { ++style_refreshes; }
    void select_only_row(std::size_t index) override { selection = {index}; }
    std::vector<std::size_t> selected_rows() override { return {selection.begin(), selection.end()}; }
    // Scrolls as little as possible: with top 0 and 10 visible rows, index 14 sets top to 5,
    // showing rows 5 to 14; an index above top moves top up to it.
    void ensure_row_visible(std::size_t index) override {
        if (index < top) top = index;
        else if (index >= top + visible_rows) top = index + 1 - visible_rows;
    }
    bool is_row_visible(std::size_t index) override { return index >= top && index < top + visible_rows; }

    // Rows are ROW_HEIGHT pixels high, the first shown one at the top edge.
    static constexpr int ROW_HEIGHT = 20;
    // The list starts at y 0 and is visible_rows × ROW_HEIGHT high, 200 px with the default 10
    // rows.
    RowListGeometry row_list_geometry() override {
        return RowListGeometry{.top_row = top, .top_row_y = 0, .row_height = ROW_HEIGHT,
                               .height = static_cast<int>(visible_rows) * ROW_HEIGHT};
    }
    void select_rows(const std::vector<std::size_t>& rows) override { selection = {rows.begin(), rows.end()}; }
    // The sum is taken in long long, so scrolling up past the first row clamps to 0 instead of
    // wrapping the unsigned top; the upper bound is max_top.
    void scroll_rows(int rows) override {
        const long long moved = static_cast<long long>(top) + rows;
        top = static_cast<std::size_t>(std::clamp<long long>(moved, 0, static_cast<long long>(max_top())));
    }
    // Capture succeeds exactly when capture_allowed is set, and the outcome is also stored in
    // pointer_captured.
    bool capture_row_pointer() override { return pointer_captured = capture_allowed; }
    void release_row_pointer() override { pointer_captured = false; }
    void show_row_drag_label(const std::string& text, int label_top, int height) override {
        row_drag_label = text, row_drag_label_top = label_top, row_drag_label_height = height;
        row_drag_label_shown = true;
    }
    void move_row_drag_label(int label_top, int height) override {
        row_drag_label_top = label_top, row_drag_label_height = height;
    }
    void hide_row_drag_label() override { row_drag_label_shown = false; }
    // A new drag label clears the earlier placements, so tab_drag_placements holds only the
    // current drag.
    void show_tab_drag_label(const std::string& text) override {
        tab_drag_label = text;
        tab_drag_label_shown = true;
        tab_drag_placements.clear();
    }
    void place_tab_drag_label(ScreenPoint top_left, double alpha) override {
        tab_drag_placements.push_back({top_left, alpha});
    }
    void hide_tab_drag_label() override { tab_drag_label_shown = false; }

    // Records "title|message", runs the modal hook, then gives yes_no_answer, the same answer for
    // every question until the scenario changes it.
    bool ask_yes_no(const std::string& t, const std::string& message) override {
        questions.push_back(t + "|" + message);
        while_modal_open();
        return yes_no_answer;
    }
    void show_error(const std::string& t, const std::string& message) override {
        errors.push_back(t + "|" + message);
        while_modal_open();
    }
    // The text is recorded as "title|prompt|initial"; during_prompt runs at most once, because
    // std::exchange empties it first and it may queue a new one.
    std::optional<std::string> ask_wide_text(const std::string& t, const std::string& prompt,
                                             const std::string& initial) override {
        prompts.push_back(t + "|" + prompt + "|" + initial);
        // The prompt pumps messages: whatever the user does meanwhile happens here.
        if (auto meanwhile = std::exchange(during_prompt, nullptr)) meanwhile();
        while_modal_open();
        // An empty queue is Cancel, and a queued nullopt is Cancel too.
        if (text_answers.empty()) return std::nullopt;
        std::optional<std::string> answer = text_answers.front();
        text_answers.pop_front();
        return answer;
    }

    void set_widget_enabled(Widget w, bool enabled) override {
        widget_enabled[w] = enabled;
        widget_enabled_changes.emplace_back(w, enabled);
    }
    WindowHandle window_handle() override { return handle; }
    // Each pressed combination goes through check: a hint means it was refused and is recorded,
    // otherwise it becomes the result, so the last accepted press wins. With no queued dialog the
    // call returns nothing.
    std::optional<std::string> capture_key_combo(
        const KeyComboDialogTexts& texts,
        const std::function<std::optional<std::string>(const std::string&)>& check) override {
        key_combo_dialogs.push_back(texts);
        while_modal_open();
        // The user presses each queued combination in turn; OK returns the last valid one.
        std::optional<std::string> result;
        if (combo_presses.empty()) return std::nullopt;
        for (const std::string& combo : combo_presses.front()) {
            if (auto hint = check(combo)) key_combo_hints.push_back(*hint);
            else result = combo;
        }
        combo_presses.pop_front();
        return result;
    }

    // Menus: the fake keeps what it was given and applies the updates to it, so a scenario reads
    // exactly what the window would show.
    void set_menu_handler(std::function<void(int)> chosen) override { menu_handler = std::move(chosen); }
    void set_menu_bar(const Menu& bar) override { menu_bar = bar; }
    void set_menu_bar_visible(bool shown) override { menu_bar_visible = shown; }
    void set_context_menu(ContextMenu which, const Menu& menu) override { context_menus[which] = menu; }
    // Counts every update, even for an id that is not shown; an unknown id changes nothing else.
    void update_menu_entry(int id, const std::string& label, bool enabled, bool checked) override {
        ++menu_updates;
        MenuEntry* e = shown_menu_entry(id);
        if (e == nullptr) return;
        e->label = label, e->enabled = enabled, e->checked = checked;
    }
    // Replaces the children of a matching entry in the bar or any context menu; an unknown id is
    // ignored.
    void rebuild_submenu(int id, const Menu& entries) override {
        if (MenuEntry* e = shown_menu_entry(id)) e->children = entries;
    }
    void show_context_menu(ContextMenu which, int x, int y) override { shown_context_menus.push_back({which, x, y}); }
    void show_about_dialog(const AboutDialogTexts& texts) override { about_dialogs.push_back(texts); }

    // Searches the menu bar first and then the context menus in map order, returning the first
    // match, so an id in both resolves to the bar's entry.
    MenuEntry* shown_menu_entry(int id) {
        if (MenuEntry* e = find_menu_entry(menu_bar, id)) return e;
        for (auto& [which, menu] : context_menus)
            if (MenuEntry* e = find_menu_entry(menu, id)) return e;
        return nullptr;
    }
    // The shown entry reached by labels, e.g. {"Settings", "General", "Language"}.
    MenuEntry* menu_entry_at(const std::vector<std::string>& labels) {
        // Walks one label per level, skipping separators and taking the first entry whose label
        // matches; a miss at any level, or an empty label list, returns nullptr.
        Menu* menu = &menu_bar;
        MenuEntry* found = nullptr;
        for (const std::string& label : labels) {
            found = nullptr;
            for (MenuEntry& e : *menu)
                if (e.kind != MenuEntryKind::separator && e.label == label) {
                    found = &e;
                    break;
                }
            if (found == nullptr) return nullptr;
            menu = &found->children;
        }
        return found;
    }
    // The user chooses an entry (a disabled one cannot be chosen).
    bool choose_menu_entry(int id) {
        // Returns false without calling the handler when the entry is missing, disabled or no
        // handler was set, so a scenario can assert that the choice went through.
        const MenuEntry* e = shown_menu_entry(id);
        if (e == nullptr || !e->enabled || !menu_handler) return false;
        menu_handler(id);
        return true;
    }

    void show_broadcast_dialog(const BroadcastDialogTexts& texts, const std::vector<std::string>& titles,
                               std::function<void(std::vector<std::size_t>)> on_send) override {
        // The dialog counts as open exactly while on_send is held; see broadcast_dialog_open.
        ++broadcast_dialogs_opened;
        broadcast_texts = texts;
        broadcast_titles = titles;
        broadcast_on_send = std::move(on_send);
    }
    bool broadcast_dialog_open() override { return static_cast<bool>(broadcast_on_send); }
    // The user picks entries and presses "Send to Selected".
    void broadcast_choose(std::vector<std::size_t> chosen) {
        // An empty choice does nothing, like Send with nothing selected; the handler is moved out
        // and cleared before it runs, so the dialog is already closed then and the call may open a
        // new one.
        if (chosen.empty() || !broadcast_on_send) return;
        auto send = std::move(broadcast_on_send);
        broadcast_on_send = nullptr;
        send(std::move(chosen));
    }
    void manage_paste_shortcuts(const ManagePresetsTexts& texts, const std::function<std::vector<PresetRow>()>& rows,
                                const std::function<void(const std::string&)>& on_edit,
                                const std::function<void(const std::string&)>& on_delete) override {
        // Replays manage_actions in order and reads rows() once before and once after each action,
        // so manage_rows_seen grows by actions plus one; any action other than "edit" is a delete.
        manage_texts = texts;
        while_modal_open();
        manage_rows_seen.push_back(rows());
        for (const auto& [action, text] : manage_actions) {
            if (action == "edit") on_edit(text);
            else on_delete(text);
            manage_rows_seen.push_back(rows());
        }
        manage_actions.clear();
    }
    // The delivery-profile manager: the user presses each queued (button, selected line) in turn.
    void manage_delivery_profiles(const ProfileManagerTexts& texts, const ProfileManagerHandlers& h) override {
        // The presses are taken out with std::exchange, so the queue is empty afterwards; the
        // lines are read before the first press and after each one.
        profile_manager_texts = texts;
        while_modal_open();
        profile_manager_lines.push_back(h.lines());
        for (const auto& [action, line] : std::exchange(profile_manager_presses, {})) {
            profile_manager_selections.push_back(h.on_action(action, line));
            profile_manager_lines.push_back(h.lines());
        }
    }
    // The editor: each queued answer gets the form as shown and returns what the user leaves in
    // it (absent: Cancel). OK with a form the check refuses records the text and cancels.
    std::optional<ProfileForm> edit_delivery_profile(const ProfileEditorTexts& texts, const ProfileForm& initial,
                                                     const ProfileFormCheck& check) override {
        // Each call records the initial form and uses one queued answer; an empty answer function,
        // or one that returns nothing, is Cancel.
        profile_editor_texts = texts;
        profile_forms_shown.push_back(initial);
        while_modal_open();
        if (profile_editor_answers.empty()) return std::nullopt;
        auto answer = std::move(profile_editor_answers.front());
        profile_editor_answers.pop_front();
        std::optional<ProfileForm> form = answer ? answer(initial) : std::nullopt;
        if (!form) return std::nullopt;
        // A refused form records the problem text and returns nothing, so the application sees a
        // cancel.
        if (std::optional<std::string> problem = check(*form)) {
            profile_editor_problems.push_back(*problem);
            return std::nullopt;
        }
        return form;
    }
    // Gives the same save_answer to every request until the scenario changes it; an empty answer
    // is Cancel.
    std::optional<std::filesystem::path> ask_save_path(const SaveFileRequest& request) override {
        save_requests.push_back(request);
        while_modal_open();
        return save_answer;
    }
    // Gives the same open_answer to every request until the scenario changes it, as the settings
    // scenario does with its profile file.
    std::optional<std::filesystem::path> ask_open_path(const OpenFileRequest& request) override {
        open_requests.push_back(request);
        while_modal_open();
        return open_answer;
    }

    // The snippet manager: its lines as last given; the user clicks a line and a button.
    void show_snippet_manager(const SnippetManagerTexts& texts, const std::vector<std::string>& lines,
                              SnippetManagerHandlers h) override {
        // Opening again replaces the handlers and lines and clears the selection;
        // snippet_managers_opened counts each opening.
        ++snippet_managers_opened;
        snippet_manager_texts = texts;
        snippet_manager_lines = lines;
        snippet_manager_selected.reset();
        snippet_manager = std::move(h);
        snippet_manager_shown = true;
    }
    bool snippet_manager_open() override { return snippet_manager_shown; }
    void raise_snippet_manager() override { ++snippet_manager_raises; }
    void set_snippet_manager_lines(const std::vector<std::string>& lines, std::optional<std::size_t> selected) override {
        snippet_manager_lines = lines;
        snippet_manager_selected = selected;
    }
    // The "manager:" prefix tells these questions apart in the shared list; unlike during_prompt,
    // during_question is not cleared and runs at every such question.
    bool ask_yes_no_over_snippet_manager(const std::string& t, const std::string& message) override {
        questions.push_back("manager:" + t + "|" + message);
        if (during_question) during_question();
        while_modal_open();
        return yes_no_answer;
    }
    // The user selects `line` (absent: nothing) and presses a button of the manager.
    void snippet_manager_press(std::optional<std::size_t> line,
                               std::function<void(std::size_t)> SnippetManagerHandlers::*button) {
        // The selection is recorded even when absent or the manager is closed, but the button
        // handler, chosen by the member pointer, runs only with a line and an open manager.
        snippet_manager_selected = line;
        if (line && snippet_manager_shown) (snippet_manager.*button)(*line);
    }

    // --- editing dialogs: the fake keeps each open dialog's handler and what it shows ---
    void show_find_dialog(const FindDialogTexts& texts, OnFind on_find) override {
        // Each editing dialog keeps its handler, and edit_dialog_open tests that handler, so
        // closing a dialog is clearing it; the map counts how often each was opened.
        find_texts = texts, on_find_ = std::move(on_find), ++edit_dialogs_opened[EditDialog::find];
    }
    void show_replace_dialog(const ReplaceDialogTexts& texts, OnReplace on_replace) override {
        replace_texts = texts, on_replace_ = std::move(on_replace), ++edit_dialogs_opened[EditDialog::replace];
    }
    void show_template_dialog(const TemplateDialogTexts& texts, OnTemplateApply on_apply) override {
        template_texts = texts, on_template_apply_ = std::move(on_apply);
        ++edit_dialogs_opened[EditDialog::template_variables];
    }
    void show_tab_editor(const TabEditorTexts& texts, const std::string& text, TabEditorHandlers h) override {
        editor_texts = texts, editor_text = text, editor_handlers = std::move(h), editor_history_resets = 0;
        ++edit_dialogs_opened[EditDialog::tab_editor];
    }
    bool edit_dialog_open(EditDialog which) override {
        switch (which) {
            case EditDialog::find: return static_cast<bool>(on_find_);
            case EditDialog::replace: return static_cast<bool>(on_replace_);
            case EditDialog::template_variables: return static_cast<bool>(on_template_apply_);
            case EditDialog::tab_editor: return static_cast<bool>(editor_handlers.apply);
        }
        // Reached only for a value outside the four listed dialogs.
        return false;
    }
    void raise_edit_dialog(EditDialog which) override { raised_edit_dialogs.push_back(which); }
    void close_edit_dialog(EditDialog which) override {
        switch (which) {
            case EditDialog::find: on_find_ = nullptr; break;
            case EditDialog::replace: on_replace_ = nullptr; break;
            case EditDialog::template_variables: on_template_apply_ = nullptr; break;
            case EditDialog::tab_editor: editor_handlers = {}; break;
        }
    }
    void set_edit_dialog_message(EditDialog which, const std::string& text) override { edit_dialog_message[which] = text; }
    // Setting the editor's text counts as a history reset, like reset_tab_editor_history;
    // show_tab_editor starts the count at zero.
    void set_tab_editor_text(const std::string& text) override { editor_text = text, ++editor_history_resets; }
    void reset_tab_editor_history() override { ++editor_history_resets; }
    void set_tab_editor_count(const std::string& label) override { editor_count = label; }
    void show_info(const std::string& t, const std::string& message) override {
        infos.push_back(t + "|" + message);
        while_modal_open();
    }

    // The user presses the dialogs' buttons.
    void find_next(const std::string& query, bool use_regex = false) { on_find_(query, use_regex); }
    void replace_all(const std::string& query, const std::string& with, bool use_regex = false) {
        on_replace_(query, with, use_regex);
    }
    void apply_template(const std::vector<std::string>& values) { on_template_apply_(values); }
    // Types a new text into the editor: the count follows, as the real window refreshes it.
    void edit_editor_text(const std::string& text) {
        // Needs an open editor, since count_label comes from the handlers show_tab_editor stored.
        editor_text = text;
        editor_count = editor_handlers.count_label(text);
    }
    void editor_apply(bool close = false) { editor_handlers.apply(editor_text, close); }
    void editor_reload() { editor_handlers.reload(); }

    std::map<EditDialog, int> edit_dialogs_opened;
    std::vector<EditDialog> raised_edit_dialogs;
    std::map<EditDialog, std::string> edit_dialog_message;
    FindDialogTexts find_texts;
    ReplaceDialogTexts replace_texts;
    TemplateDialogTexts template_texts;
    TabEditorTexts editor_texts;
    std::string editor_text;
    std::string editor_count;
    TabEditorHandlers editor_handlers;
    int editor_history_resets = 0;
    std::vector<std::string> infos;
    OnFind on_find_;
    OnReplace on_replace_;
    OnTemplateApply on_template_apply_;

    // A modal dialog pumps messages: timers, hotkeys and clipboard changes run while it is open.
    // `during_modal` runs inside every modal call (a copy, so it may replace itself).
    // A dialog that waits for an answer must be opened through the application's modal gate,
    // which holds its busy state; one opened without it fails the scenario.
    void while_modal_open() {
        // The busy check runs only when both app_busy and fail are set, which watch_busy in the
        // fixture does; the hook is copied first so it can replace during_modal while it is
        // running.
        ++modal_calls;
        if (app_busy && !app_busy() && fail) fail("a dialog was opened while the application was not busy");
        if (!during_modal) return;
        const std::function<void()> hook = during_modal;
        hook();
    }

    // --- what a user does ---
    void click_rows(std::set<std::size_t> rows) {
        // The selection is replaced before the handler runs, so the handler reads the new rows;
        // without a handler only the selection changes.
        selection = std::move(rows);
        if (handlers.row_selection_changed) handlers.row_selection_changed();
    }
    void click_tab(std::size_t index) {
        selected_tab = index;
        if (handlers.tab_changed) handlers.tab_changed(index);
    }
    void press(Command c) { handlers.command(c); }
    // Row drags: the pointer at a row's vertical middle, and at any height of the list.
    static int row_middle_y(std::size_t row, std::size_t top_row) {
        // Counted from the top shown row: row 7 with top 5 gives 2 × 20 + 10 = 50; a row above top
        // gives a negative y.
        return (static_cast<int>(row) - static_cast<int>(top_row)) * ROW_HEIGHT + ROW_HEIGHT / 2;
    }
    void press_row_at(int y) { handlers.row_press(y); }
    void drag_row_to(int y) { handlers.row_drag_motion(y); }
    void release_row_drag() { handlers.row_drag_release(); }
    // Tab drags: tabs are 60 px wide side by side from x = 0 at y = 10 on the screen.
    static ScreenPoint tab_point(std::size_t tab, int dx = 0) { return {static_cast<std::int64_t>(tab) * 60 + 30 + dx, 10}; }
    void press_tab(std::optional<std::size_t> tab, ScreenPoint at) {
        // The press handler runs before the tab is selected, and only a different tab is selected,
        // so pressing the current tab or empty strip space sends no tab_changed.
        handlers.tab_press(tab, at);
        if (tab && *tab != selected_tab) click_tab(*tab);  // the strip selects it after the press handler
    }
    void drag_tab_to(ScreenPoint at) { handlers.tab_drag_motion(at); }
    void release_tab(std::optional<std::size_t> under) { handlers.tab_release(under); }
    void double_click_tab(std::optional<std::size_t> tab) { handlers.tab_double_click(tab); }

    // Reads through the stored row source, so build_content must have run first.
    std::vector<std::string> shown_rows() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < source->row_count(); ++i) out.emplace_back(source->row_text(i));
        return out;
    }
    // The latest status text, or an empty string before any was set.
    std::string status() const { return statuses.empty() ? std::string() : statuses.back(); }

    std::vector<std::string> statuses;
    std::vector<std::string> announced;  // the status line's text each time it was read out
    std::map<NamedControl, std::string> control_names;
    std::string title;
    std::string geometry_;
    bool default_geometry_used = false;
    int min_width = 0, min_height = 0;
    double opacity = 1.0;
    std::filesystem::path icon;
    window::ThemeChoice theme = window::ThemeChoice::system;
    bool visible = false, withdrawn = false, minimized = false, focused = false, destroyed = false;

    UiHandlers handlers;
    const RowSource* source = nullptr;
    std::map<Widget, std::string> widget_text;
    std::map<Widget, bool> widget_pressed;
    std::vector<std::string> paste_presets;
    std::string paste_current;
    std::vector<std::string> tab_labels;
    std::size_t selected_tab = 0;
    std::set<std::size_t> selection;
    std::size_t top = 0;
    std::size_t visible_rows = 10;
    int reloads = 0, style_refreshes = 0;
    std::vector<std::string> questions;
    bool yes_no_answer = true;
    std::vector<std::string> prompts;
    std::deque<std::optional<std::string>> text_answers;
    std::function<void()> during_prompt;
    std::map<Widget, bool> widget_enabled;
    // A widget starts enabled, as on screen; only changes are recorded above.
    bool is_enabled(Widget w) const {
        // A widget with no recorded change counts as enabled.
        const auto it = widget_enabled.find(w);
        return it == widget_enabled.end() || it->second;
    }
    std::vector<std::pair<Widget, bool>> widget_enabled_changes;  // every call, in order
    std::vector<std::string> errors;
    int broadcast_dialogs_opened = 0;
    BroadcastDialogTexts broadcast_texts;
    std::vector<std::string> broadcast_titles;
    std::function<void(std::vector<std::size_t>)> broadcast_on_send;
    ProfileManagerTexts profile_manager_texts;
    std::vector<std::pair<ProfileAction, std::optional<std::size_t>>> profile_manager_presses;
    std::vector<std::vector<std::string>> profile_manager_lines;  // on opening and after each press
    std::vector<std::optional<std::size_t>> profile_manager_selections;  // the line each press selects
    ProfileEditorTexts profile_editor_texts;
    std::vector<ProfileForm> profile_forms_shown;
    std::deque<std::function<std::optional<ProfileForm>(const ProfileForm&)>> profile_editor_answers;
    std::vector<std::string> profile_editor_problems;
    ManagePresetsTexts manage_texts;
    std::vector<std::vector<PresetRow>> manage_rows_seen;
    std::vector<std::pair<std::string, std::string>> manage_actions;  // ("edit"|"delete", text) in order
    std::vector<SaveFileRequest> save_requests;
    std::optional<std::filesystem::path> save_answer;
    std::vector<OpenFileRequest> open_requests;
    std::optional<std::filesystem::path> open_answer;
    int snippet_managers_opened = 0, snippet_manager_raises = 0;
    bool snippet_manager_shown = false;
    SnippetManagerTexts snippet_manager_texts;
    SnippetManagerHandlers snippet_manager;
    std::vector<std::string> snippet_manager_lines;
    std::optional<std::size_t> snippet_manager_selected;
    // Runs while a question of the snippet manager is open (it pumps messages).
    std::function<void()> during_question;
    WindowHandle handle = 0x1000;
    std::vector<KeyComboDialogTexts> key_combo_dialogs;
    std::vector<std::string> key_combo_hints;
    // One entry per dialog: the combinations pressed before OK; an empty list is Cancel.
    std::deque<std::vector<std::string>> combo_presses;
    std::function<void(int)> menu_handler;
    Menu menu_bar;
    bool menu_bar_visible = true;
    std::map<ContextMenu, Menu> context_menus;
    struct ShownContextMenu {
        ContextMenu which;
        int x, y;
    };
    std::vector<ShownContextMenu> shown_context_menus;
    std::vector<AboutDialogTexts> about_dialogs;
    int menu_updates = 0;
    bool capture_allowed = true, pointer_captured = false;
    std::string row_drag_label;
    int row_drag_label_top = 0, row_drag_label_height = 0;
    bool row_drag_label_shown = false;
    std::string tab_drag_label;
    bool tab_drag_label_shown = false;
    struct TabLabelPlacement {
        ScreenPoint top_left;
        double opacity;
    };
    std::vector<TabLabelPlacement> tab_drag_placements;
    std::function<void()> during_modal;
    // Whether the application holds its busy state, and how a scenario fails; set by the fixture.
    std::function<bool()> app_busy;
    std::function<void(const std::string&)> fail;
    int modal_calls = 0;

private:
    // The stored text comes from placed_geometry applied to the request; on_configure fires only
    // when the text differs, so placing a window where it already is reports nothing.
    void set_placement(int width, int height, int x, int y) {
        const std::string before = geometry_;
        geometry_ = format_geometry(placed_geometry(width, height, x, y));
        if (geometry_ != before && on_configure) on_configure();
    }
    std::size_t max_top() const {
        // Without a row source the top row is pinned to 0; with 25 rows and 10 visible it may go
        // up to 15, and with 10 or fewer rows it stays 0.
        const std::size_t n = source ? source->row_count() : 0;
        return n > visible_rows ? n - visible_rows : 0;
    }
};

}  // namespace relaydesk::sim
