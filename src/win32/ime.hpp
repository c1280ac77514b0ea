#pragma once
// Entries whose input-method composition text is drawn in the entry's own font.
#include <windows.h>

namespace relaydesk::win32 {

// Sets the IME composition font of `window` to `font`. Failures leave it as it was.
void apply_ime_composition_font(HWND window, HFONT font);

// A one-line EDIT child with `font` (the default interface font when null) and the composition
// font applied. `style` adds to WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL.
HWND create_ime_aware_entry(HWND parent, const wchar_t* text, DWORD style, int id, HFONT font);

}  // namespace relaydesk::win32
