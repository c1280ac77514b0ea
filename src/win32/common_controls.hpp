#pragma once
// The common controls library, loaded at run time rather than named in the import table: an import
// is resolved before the program's first line runs, through a search that starts in the program's
// own folder, so a comctl32.dll dropped beside Relaydesk.exe would be loaded in its place.
#include <windows.h>

#include <commctrl.h>

namespace relaydesk::win32 {

// The functions the program uses, resolved once; each is null when the library could not be loaded.
struct CommonControls {
    decltype(&InitCommonControlsEx) init = nullptr;
    decltype(&SetWindowSubclass) set_subclass = nullptr;
    decltype(&RemoveWindowSubclass) remove_subclass = nullptr;
    decltype(&DefSubclassProc) def_subclass_proc = nullptr;
};
const CommonControls& common_controls();

// Registers the control classes; false when the library or the function is missing.
bool init_common_controls(DWORD classes);

// SetWindowSubclass and its partners; a missing library means no subclass was ever set, so the
// default procedure is plain DefWindowProc then.
bool set_window_subclass(HWND window, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data);
void remove_window_subclass(HWND window, SUBCLASSPROC proc, UINT_PTR id);
LRESULT def_subclass_proc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace relaydesk::win32
