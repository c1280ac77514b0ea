#include "win32/common_controls.hpp"

namespace relaydesk::win32 {

namespace {

template <typename Fn>
Fn function_of(HMODULE module, const char* name) {
    return module == nullptr ? nullptr : reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

HMODULE load_common_controls() {
    // By name, not by absolute path: the manifest's activation context redirects the name to the
    // version 6 library in the side-by-side store, which a System32 path would bypass (leaving the
    // old version 5 controls). Only that redirection or System32 is searched, never the program's
    // folder.
    return LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

const CommonControls& common_controls() {
    static const CommonControls api = [] {
        CommonControls a;
        const HMODULE module = load_common_controls();
        a.init = function_of<decltype(&InitCommonControlsEx)>(module, "InitCommonControlsEx");
        a.set_subclass = function_of<decltype(&SetWindowSubclass)>(module, "SetWindowSubclass");
        a.remove_subclass = function_of<decltype(&RemoveWindowSubclass)>(module, "RemoveWindowSubclass");
        a.def_subclass_proc = function_of<decltype(&DefSubclassProc)>(module, "DefSubclassProc");
        return a;
    }();
    return api;
}

bool init_common_controls(DWORD classes) {
    const auto init = common_controls().init;
    if (init == nullptr) return false;
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), classes};
    return init(&controls) != FALSE;
}

bool set_window_subclass(HWND window, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data) {
    const auto set = common_controls().set_subclass;
    return set != nullptr && set(window, proc, id, data) != FALSE;
}

void remove_window_subclass(HWND window, SUBCLASSPROC proc, UINT_PTR id) {
    if (const auto remove = common_controls().remove_subclass) remove(window, proc, id);
}

LRESULT def_subclass_proc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    if (const auto def = common_controls().def_subclass_proc) return def(window, msg, wp, lp);
    return DefWindowProcW(window, msg, wp, lp);
}

}  // namespace relaydesk::win32
