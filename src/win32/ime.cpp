#include "win32/ime.hpp"

#include <imm.h>

#include <cmath>
#include <cstring>

#include "core/window/ime_font.hpp"
#include "win32/dialog_support.hpp"
#include "win32/dpi.hpp"
#include "win32/system_dll.hpp"

namespace relaydesk::win32 {

namespace {

using ImmGetContextFn = HIMC(WINAPI*)(HWND);
using ImmSetCompositionFontWFn = BOOL(WINAPI*)(HIMC, LPLOGFONTW);
using ImmReleaseContextFn = BOOL(WINAPI*)(HWND, HIMC);

}  // namespace

void apply_ime_composition_font(HWND window, HFONT font) {
    if (window == nullptr || font == nullptr) return;
    LOGFONTW actual{};
    if (GetObjectW(font, sizeof actual, &actual) == 0) return;
    // The entry's font was made for the monitor the entry is on: its size in points at that DPI.
    const int dpi = static_cast<int>(window_dpi(window));
    const double points = std::fabs(static_cast<double>(actual.lfHeight)) * 72.0 / dpi;
    const window::CompositionFont wanted =
        window::composition_font(reinterpret_cast<const char16_t*>(actual.lfFaceName), points,
                                 actual.lfWeight >= FW_BOLD, dpi);
    LOGFONTW record{};
    record.lfHeight = wanted.height;
    record.lfWeight = wanted.weight;
    record.lfCharSet = DEFAULT_CHARSET;
    std::memcpy(record.lfFaceName, wanted.face.data(), wanted.face.size() * sizeof(char16_t));

    static const auto get_context = system_function<ImmGetContextFn>(L"imm32", "ImmGetContext");
    static const auto set_font = system_function<ImmSetCompositionFontWFn>(L"imm32", "ImmSetCompositionFontW");
    static const auto release_context = system_function<ImmReleaseContextFn>(L"imm32", "ImmReleaseContext");
    if (!get_context || !set_font || !release_context) return;
    if (HIMC context = get_context(window)) {
        set_font(context, &record);
        release_context(window, context);
    }
}

HWND create_ime_aware_entry(HWND parent, const wchar_t* text, DWORD style, int id, HFONT font) {
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HWND entry = create_control(parent, {.cls = L"EDIT",
                                         .text = text,
                                         .id = id,
                                         .style = ES_AUTOHSCROLL | style,
                                         .ex_style = WS_EX_CLIENTEDGE});
    if (entry == nullptr) return nullptr;
    SendMessageW(entry, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    apply_ime_composition_font(entry, font);
    return entry;
}

}  // namespace relaydesk::win32
