#pragma once
// Control identifiers of the main window; the end-to-end tests find controls by them.
namespace relaydesk::win32 {

inline constexpr int IDC_STATUS = 1001;

inline constexpr const wchar_t* MAIN_WINDOW_CLASS = L"RelaydeskMainWindow";

}  // namespace relaydesk::win32
