/*
 * Control ids for the main window's children. `ContentControls` matches WM_COMMAND ids against its
 * id table, so each value must stay distinct.
 */
#pragma once
// Control identifiers of the main window; the end-to-end tests find controls by them.
namespace relaydesk::win32 {

inline constexpr int IDC_STATUS = 1001;
inline constexpr int IDC_ROW_LIST = 1002;
inline constexpr int IDC_TABS = 1003;
// From here to IDC_TARGET the ids are listed in Widget order, as the id table is.
inline constexpr int IDC_CAPTURE = 1010;
inline constexpr int IDC_SEND = 1011;
inline constexpr int IDC_DELETE = 1012;
inline constexpr int IDC_CLEAR_ALL = 1013;
inline constexpr int IDC_AUTO_ENTER = 1014;
inline constexpr int IDC_BACK = 1015;
inline constexpr int IDC_SKIP = 1016;
inline constexpr int IDC_CONTINUOUS = 1017;
inline constexpr int IDC_REMOVE_BLANKS = 1018;
inline constexpr int IDC_REMOVE_SKIPPED = 1019;
inline constexpr int IDC_PASTE_LABEL = 1020;
inline constexpr int IDC_PASTE_COMBO = 1021;
inline constexpr int IDC_LOCK = 1022;
inline constexpr int IDC_TARGET = 1023;
inline constexpr int IDC_DOCK_BUTTON = 1024;

inline constexpr const wchar_t* MAIN_WINDOW_CLASS = L"RelaydeskMainWindow";

}  // namespace relaydesk::win32
