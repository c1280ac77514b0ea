#pragma once
// The delivery-profile dialogs: the manager (a list of profiles with Add, Add for Current
// Target, Edit, Copy, Delete and Close) and the editor of one profile (labelled entries and
// lists, the multi-line check box, a message line for what is wrong, OK and Cancel). Both are
// modal and return when they close.
#include <windows.h>

#include <optional>

#include "app/ports/profile_dialogs.hpp"
#include "win32/dialog_window.hpp"

namespace relaydesk::win32 {

inline constexpr const wchar_t* PROFILE_MANAGER_CLASS = L"RelaydeskProfileManager";
inline constexpr const wchar_t* PROFILE_EDITOR_CLASS = L"RelaydeskProfileEditor";
// Control ids, so the end-to-end tests find the controls.
inline constexpr int IDC_PROFILE_LIST = 3200;
inline constexpr int IDC_PROFILE_FIRST_BUTTON = 3201;  // in ProfileAction's order: Add ... Move Up, Move Down, Delete
inline constexpr int IDC_PROFILE_FIRST_FIELD = 3300;   // the editor's fields in ProfileForm's order
inline constexpr int IDC_PROFILE_ASK_MULTILINE = 3320;
inline constexpr int IDC_PROFILE_MESSAGE = 3321;

void manage_delivery_profiles_dialog(const DialogHost& host, const ProfileManagerTexts& texts,
                                     const ProfileManagerHandlers& handlers);

// Owned by the open profile manager when there is one (the editor is opened from its buttons).
std::optional<ProfileForm> edit_delivery_profile_dialog(DialogHost host, const ProfileEditorTexts& texts,
                                                        const ProfileForm& initial, const ProfileFormCheck& check);

}  // namespace relaydesk::win32
