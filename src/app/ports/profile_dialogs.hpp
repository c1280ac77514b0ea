#pragma once
// The delivery-profile dialogs: the manager (a list with Add, Add for the current target,
// Edit, Copy, Move up, Move down and Delete) and the editor of one profile. Every text is already translated; the
// editor's fields travel as the user sees them and the application checks them.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace relaydesk {

// The manager's buttons, in the order they are shown.
enum class ProfileAction { add, add_for_target, edit, copy, move_up, move_down, remove };

struct ProfileManagerTexts {
    std::string title;
    std::string add;
    std::string add_for_target;
    std::string edit;
    std::string copy;
    std::string move_up;
    std::string move_down;
    std::string remove;
    std::string close;
};

// The editor's fields in the order they are shown.
struct ProfileForm {
    std::string name;
    std::string executable;
    std::string window_class;
    std::size_t method = 0;  // an index into ProfileEditorTexts::methods, and so on
    std::string paste_shortcut;
    std::size_t line_break = 0;
    std::string typing_pace_ms;
    std::size_t key_mode = 0;
    std::string clipboard_read_wait_ms;
    std::string activation_settle_ms;
    std::size_t after_send_key = 0;
    bool ask_before_multiline = false;

    friend bool operator==(const ProfileForm&, const ProfileForm&) = default;
};

inline constexpr std::size_t PROFILE_FORM_FIELDS = 11;  // every field but the check box

struct ProfileEditorTexts {
    std::string title;
    std::array<std::string, PROFILE_FORM_FIELDS> labels;  // in ProfileForm's order
    std::vector<std::string> methods;
    std::vector<std::string> line_breaks;
    std::vector<std::string> key_modes;
    std::vector<std::string> after_send_keys;
    std::string ask_before_multiline;  // the check box
    std::string ok;
    std::string cancel;
};

// The manager's list and what its buttons do: `lines` is asked again after every action; an
// action gets the selected line (none selected: absent) and gives the line to select afterwards
// (absent: the selection stays where it was).
struct ProfileManagerHandlers {
    std::function<std::vector<std::string>()> lines;
    std::function<std::optional<std::size_t>(ProfileAction, std::optional<std::size_t>)> on_action;
};

// OK hands the form to `check`: a text means the form stays open showing it; none closes it.
using ProfileFormCheck = std::function<std::optional<std::string>(const ProfileForm&)>;

}  // namespace relaydesk
