/*
 * Runs the modal dialog that lists paste presets: built-in rows show a tag, the user's rows an
 * Edit and a Delete button. run creates the window and its Close button, fetches the rows, lays
 * them out, places the dialog near the owner's root and enters the modal run. A click on a row
 * button is mapped to an Action and queued through the ManagerDialog base. The run_action override
 * calls the caller's callback, and after_action fetches the rows again, rebuilds every row control
 * and moves the focus to the nearest matching button.
 */
#include "win32/preset_manager_dialog.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "core/window/preset_grid_layout.hpp"
#include "win32/dialog_support.hpp"
#include "win32/manager_dialog.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {

constexpr const wchar_t* MANAGER_CLASS = L"RelaydeskPresetManager";
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD DIALOG_EX_STYLE = WS_EX_DLGMODALFRAME;
// Row i's Edit button has the id FIRST_ROW_ID + 2i, its Delete button the next one.
constexpr int FIRST_ROW_ID = 1000;

enum class ActionKind { edit, remove };

// A clicked button: which of the two it was, and its row as an index into presets_ at the time of
// the click.
struct Action {
    ActionKind kind = ActionKind::edit;
    std::size_t row = 0;
};

class PresetManager final : public ManagerDialog<Action> {
public:
    PresetManager(const DialogHost& host, const ManagePresetsTexts& texts,
                  const std::function<std::vector<PresetRow>()>& rows,
                  const std::function<void(const std::string&)>& on_edit,
                  const std::function<void(const std::string&)>& on_delete)
        : ManagerDialog(DialogKind::paste_shortcut_manager),
          host_(host),
          default_tag_(to_wide(texts.default_tag)),
          edit_(to_wide(texts.edit)),
          remove_(to_wide(texts.remove)),
          close_(to_wide(texts.close)),
          rows_(rows),
          on_edit_(on_edit),
          on_delete_(on_delete) {}

    void run(const std::string& title) {
        if (!create_dialog(host_, {.class_name = MANAGER_CLASS,
                                   .style = DIALOG_STYLE,
                                   .ex_style = DIALOG_EX_STYLE,
                                   .title = to_wide(title),
                                   .owner = host_.owner}))
            return;
        // Close carries IDCANCEL and is created once, before any rebuild; rebuilds only move it.
        close_button_ = create_control(hwnd(), {.cls = L"BUTTON",
                                                .text = close_,
                                                .id = IDCANCEL,
                                                .style = BS_PUSHBUTTON | WS_TABSTOP,
                                                .font = host_.font});
        // A throwing rows_ still gives a dialog, empty; the error is reported only after the
        // dialog is sized and placed.
        std::vector<PresetRow> initial;
        std::exception_ptr failure;
        try {
            if (rows_) initial = rows_();
        } catch (...) {
            failure = std::current_exception();  // shown empty rather than not at all
        }
        rebuild(std::move(initial));
        // The position is computed after rebuild, because only then does the window have its final
        // size.
        RECT placed{};
        GetWindowRect(hwnd(), &placed);
        const POINT at =
            position_near_root(host_.owner, {placed.right - placed.left, placed.bottom - placed.top}, host_.dpi);
        SetWindowPos(hwnd(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (failure) report(failure);
        // The first field, as in every dialog: the first row's Edit, or Close when every row is built in.
        const auto first = std::find_if(edit_buttons_.begin(), edit_buttons_.end(), [](HWND h) { return h != nullptr; });
        run_modal(host_, first != edit_buttons_.end() ? *first : close_button_);
    }

private:
    // Maps a button id back to a row and a kind. Ids below FIRST_ROW_ID (Close's IDCANCEL among
    // them) give nothing, as do ids of rows that no longer exist or are built in. Example: id 1005
    // gives offset 5, row 2, and an odd offset, so remove.
    std::optional<Action> action_for(int id) const {
        if (id < FIRST_ROW_ID) return std::nullopt;
        const auto offset = static_cast<std::size_t>(id - FIRST_ROW_ID);
        const std::size_t row = offset / 2;
        if (row >= presets_.size() || presets_[row].builtin) return std::nullopt;
        return Action{offset % 2 == 0 ? ActionKind::edit : ActionKind::remove, row};
    }

    // Rows rebuilt later are measured and drawn at the monitor's DPI.
    void on_dpi_changed(UINT) override {
        host_.dpi = dpi();
        host_.font = current_font(host_.font);
    }

    // Only clicks are handled; a click that maps to no action, or that queue refuses, returns
    // false.
    bool on_command(int id, int code, HWND) override {
        if (code != BN_CLICKED) return false;
        const std::optional<Action> action = action_for(id);
        return action && queue(*action);
    }

    void run_action(const Action& action) override {
        // The preset's text is what the callback receives to name the preset; it is copied out of
        // presets_ first.
        const std::string text = presets_[action.row].text;
        const auto& callback = action.kind == ActionKind::edit ? on_edit_ : on_delete_;
        if (callback) callback(text);
    }

    void after_action(const Action& action) override {
        std::vector<PresetRow> next;
        std::exception_ptr failure;
        // A missing rows_ empties the list; a throwing one keeps the previous rows, so the dialog
        // still shows the last known state.
        try {
            next = rows_ ? rows_() : std::vector<PresetRow>{};
        } catch (...) {
            next = presets_;  // the last rows known
            failure = std::current_exception();
        }
        rebuild(std::move(next));
        restore_focus(action);
        // The failure is rethrown only after the rebuild and the focus move, so the dialog is
        // whole whatever happens to the exception.
        if (failure) std::rethrow_exception(failure);
    }

    void rebuild(std::vector<PresetRow> presets) {
        // Every row control is destroyed and made anew, while Close is kept and only moved. The
        // button vectors restart as nulls, which built-in rows keep.
        for (const HWND h : row_controls_) DestroyWindow(h);
        row_controls_.clear();
        presets_ = std::move(presets);
        edit_buttons_.assign(presets_.size(), nullptr);
        remove_buttons_.assign(presets_.size(), nullptr);

        // The layout is given the measured width of every row text, the tag and the three button
        // captions in the current font. From it come a rectangle for each row part, for Close and
        // for the client area.
        const FontMetrics metrics = font_metrics(host_.font);
        layout::PresetGridInput in;
        in.scale = host_.scale();
        in.line_height = metrics.line_height;
        in.average_char_width = metrics.average_char_width;
        std::vector<std::wstring> texts;
        texts.reserve(presets_.size());
        for (const PresetRow& row : presets_) {
            texts.push_back(to_wide(row.text));
            in.entries.push_back({text_width(host_.font, texts.back()), row.builtin});
        }
        in.tag_width = text_width(host_.font, default_tag_);
        in.edit_text_width = text_width(host_.font, edit_);
        in.remove_text_width = text_width(host_.font, remove_);
        in.close_text_width = text_width(host_.font, close_);
        const layout::PresetGridLayout l = layout::compute_preset_grid_layout(in);

        const HWND d = hwnd();
        constexpr DWORD LABEL_STYLE = SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE;
        for (std::size_t i = 0; i < presets_.size(); ++i) {
            const layout::PresetGridRow& r = l.rows[i];
            row_controls_.push_back(
                create_control(d, {.text = texts[i], .style = LABEL_STYLE, .at = r.text, .font = host_.font}));
            if (presets_[i].builtin) {
                row_controls_.push_back(
                    create_control(d, {.text = default_tag_, .style = LABEL_STYLE, .at = r.tag, .font = host_.font}));
                continue;
            }
            // Example: row 3 gets Edit id 1006 and Delete id 1007, which action_for maps back to
            // row 3.
            const int id = FIRST_ROW_ID + static_cast<int>(2 * i);
            edit_buttons_[i] = create_control(d, {.cls = L"BUTTON",
                                                  .text = edit_,
                                                  .id = id,
                                                  .style = BS_PUSHBUTTON | WS_TABSTOP,
                                                  .at = r.edit,
                                                  .font = host_.font});
            remove_buttons_[i] = create_control(d, {.cls = L"BUTTON",
                                                    .text = remove_,
                                                    .id = id + 1,
                                                    .style = BS_PUSHBUTTON | WS_TABSTOP,
                                                    .at = r.remove,
                                                    .font = host_.font});
            row_controls_.push_back(edit_buttons_[i]);
            row_controls_.push_back(remove_buttons_[i]);
        }
        move_control(close_button_, l.close);
        // Tab order follows the z-order: the rows' buttons first, Close last.
        SetWindowPos(close_button_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The window is resized so its frame, at the current DPI, holds the new client area; its
        // position is kept.
        const SIZE outer = outer_size(l.client, DIALOG_STYLE, DIALOG_EX_STYLE, dpi());
        SetWindowPos(d, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(d, nullptr, TRUE);
    }

    // After a rebuild the focus goes to the same button of the same row, else to the nearest row
    // that still has one, else to Close.
    void restore_focus(const Action& last) const {
        // The search widens one row at a time, trying the row below (higher index) before the row
        // above. Example: deleting row 3 of 4 leaves 3 rows; d = 0 finds nothing at index 3, and d
        // = 1 tries index 4 (out of range), then index 2.
        const auto& buttons = last.kind == ActionKind::edit ? edit_buttons_ : remove_buttons_;
        const std::size_t n = buttons.size();
        for (std::size_t d = 0; d < n + 1; ++d) {
            if (last.row + d < n && buttons[last.row + d] != nullptr) {
                SetFocus(buttons[last.row + d]);
                return;
            }
            // d <= last.row keeps the unsigned subtraction from wrapping.
            if (d <= last.row && last.row - d < n && buttons[last.row - d] != nullptr) {
                SetFocus(buttons[last.row - d]);
                return;
            }
        }
        // Reached when no row has a button of that kind, for instance when every remaining row is
        // built in.
        SetFocus(close_button_);
    }

    DialogHost host_;
    std::wstring default_tag_;
    std::wstring edit_;
    std::wstring remove_;
    std::wstring close_;
    // References to the caller's function objects; they stay valid because the manager lives only
    // inside manage_paste_shortcuts_dialog, whose parameters outlive it.
    const std::function<std::vector<PresetRow>()>& rows_;
    const std::function<void(const std::string&)>& on_edit_;
    const std::function<void(const std::string&)>& on_delete_;
    std::vector<PresetRow> presets_;
    std::vector<HWND> row_controls_;  // destroyed and made anew on every rebuild
    std::vector<HWND> edit_buttons_;  // per row; null for a built-in
    std::vector<HWND> remove_buttons_;
    HWND close_button_ = nullptr;
};

}  // namespace

void manage_paste_shortcuts_dialog(const DialogHost& host, const ManagePresetsTexts& texts,
                                   const std::function<std::vector<PresetRow>()>& rows,
                                   const std::function<void(const std::string&)>& on_edit,
                                   const std::function<void(const std::string&)>& on_delete) {
    // Without an owner the dialog is not shown at all.
    if (host.owner == nullptr) return;
    PresetManager manager(host, texts, rows, on_edit, on_delete);
    manager.run(texts.title);
}

}  // namespace relaydesk::win32
