/*
 * Derives the application's palette from the theme choice, the high contrast state and the user's
 * light or dark app setting, and applies it to windows. Theme::refresh reads the system state,
 * picks the palette and rebuilds its two brushes when the palette changes. control_colour and
 * erase_background answer colour and erase messages from those brushes. apply_to_window sets the
 * title bar mode and walks the child controls: push buttons become owner-drawn, painted by
 * draw_button, with their old type kept in a window property, and other buttons lose their visual
 * style. A later pass without recolouring undoes both through those properties.
 */
#include "win32/theme.hpp"

#include <commctrl.h>

#include <array>
#include <string>

#include "win32/system_dll.hpp"

namespace relaydesk::win32 {

namespace {
// Under HKEY_CURRENT_USER; read_system_look takes AppsUseLightTheme from it.
constexpr const wchar_t* PERSONALIZE_KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
// Set on a push button we draw ourselves while the palette is dark: its own type plus one.
constexpr const wchar_t* RECOLOURED_BUTTON = L"RelaydeskRecolouredButton";
// Set on a check box, radio button or group box whose visual style is off while the palette is
// dark: a themed one ignores the text colour its parent gives it.
constexpr const wchar_t* UNTHEMED_BUTTON = L"RelaydeskUnthemedButton";
// The title bar's dark mode: the documented attribute, and the value systems before it used.
constexpr DWORD DWM_USE_IMMERSIVE_DARK_MODE = 20;
constexpr DWORD DWM_USE_IMMERSIVE_DARK_MODE_BEFORE_20H1 = 19;

window::Rgb rgb_of(COLORREF c) noexcept {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

// Case-insensitive, so "BUTTON" matches "Button". Longer class names are cut to 31 characters and
// do not match.
bool class_is(HWND window, const wchar_t* name) {
    std::array<wchar_t, 32> cls{};
    return GetClassNameW(window, cls.data(), static_cast<int>(cls.size())) != 0 && lstrcmpiW(cls.data(), name) == 0;
}

void set_title_bar_dark(HWND window, bool dark) {
    using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    // Looked up once per process from the system directory. When the newer attribute fails, the
    // older one is tried.
    static const auto set_attribute = system_function<SetAttribute>(L"dwmapi", "DwmSetWindowAttribute");
    if (set_attribute == nullptr) return;  // no such system function: the title bar stays as it is
    const BOOL value = dark ? TRUE : FALSE;
    if (FAILED(set_attribute(window, DWM_USE_IMMERSIVE_DARK_MODE, &value, sizeof value)))
        set_attribute(window, DWM_USE_IMMERSIVE_DARK_MODE_BEFORE_20H1, &value, sizeof value);
}

void set_visual_style(HWND window, bool on) {
    using SetTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    // A null function skips the call entirely.
    static const auto set_theme = system_function<SetTheme>(L"uxtheme", "SetWindowTheme");
    if (set_theme == nullptr) return;  // no visual styles: the parent's colours apply anyway
    // Empty names turn the style off; null names give the window its default style back.
    if (on)
        set_theme(window, nullptr, nullptr);
    else
        set_theme(window, L"", L"");
}

// Only the type bits change; the other style bits stay. TRUE makes the button redraw.
void set_button_type(HWND button, DWORD type) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE));
    SendMessageW(button, BM_SETSTYLE, (style & ~static_cast<DWORD>(BS_TYPEMASK)) | type, TRUE);
}

// Carries the theme and the recolour flag through EnumChildWindows' LPARAM.
struct ChildPass {
    const Theme* theme;
    bool recolour;
};

BOOL CALLBACK apply_to_child(HWND child, LPARAM data) {
    const auto& pass = *reinterpret_cast<const ChildPass*>(data);
    const window::Palette& p = pass.theme->palette();
    if (class_is(child, L"Button")) {
        const auto type = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE)) & BS_TYPEMASK;
        // The property holds the original type plus one, so BS_PUSHBUTTON (0) still gives a
        // non-null marker: push button 0 is stored as 1, default push button 1 as 2.
        const auto recoloured = reinterpret_cast<UINT_PTR>(GetPropW(child, RECOLOURED_BUTTON));
        if (pass.recolour) {
            // A button already marked is skipped, so a repeat pass never records BS_OWNERDRAW as
            // the original type.
            if ((type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) && recoloured == 0) {
                SetPropW(child, RECOLOURED_BUTTON, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(type) + 1));
                set_button_type(child, BS_OWNERDRAW);
            } else if (type != BS_OWNERDRAW && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON &&
                       GetPropW(child, UNTHEMED_BUTTON) == nullptr) {
                // The marker limits a later restore to controls whose style was turned off here;
                // owner-drawn buttons of other code are left alone.
                SetPropW(child, UNTHEMED_BUTTON, reinterpret_cast<HANDLE>(1));
                set_visual_style(child, false);
            }
        } else {
            if (recoloured != 0) {
                RemovePropW(child, RECOLOURED_BUTTON);
                // Undoes the +1: a stored 2 gives back BS_DEFPUSHBUTTON.
                set_button_type(child, static_cast<DWORD>(recoloured - 1));
            }
            // RemovePropW returns the old value, which is non-null only for a control marked
            // above.
            if (RemovePropW(child, UNTHEMED_BUTTON) != nullptr) set_visual_style(child, true);
        }
    } else if (class_is(child, WC_LISTVIEWW) && (GetWindowLongPtrW(child, GWL_STYLE) & LVS_OWNERDRAWFIXED) == 0) {
        // An owner-drawn list (the row list) draws its rows from the palette itself.
        SendMessageW(child, LVM_SETBKCOLOR, 0, pass.recolour ? colour(p.field) : CLR_DEFAULT);
        SendMessageW(child, LVM_SETTEXTBKCOLOR, 0, pass.recolour ? colour(p.field) : CLR_DEFAULT);
        // Without recolouring, the list view gets its defaults and the system window text colour
        // back.
        SendMessageW(child, LVM_SETTEXTCOLOR, 0, pass.recolour ? colour(p.field_text) : GetSysColor(COLOR_WINDOWTEXT));
    }
    // TRUE keeps the enumeration going; EnumChildWindows also visits children of children.
    return TRUE;
}

// Null means the system setting is read; set_high_contrast_query can replace that reading.
HighContrastQuery high_contrast_query = nullptr;
}  // namespace

void set_high_contrast_query(HighContrastQuery query) noexcept {
    high_contrast_query = query;
}

window::SystemLook read_system_look() {
    window::SystemLook look;
    if (high_contrast_query != nullptr) {
        look.high_contrast = high_contrast_query();
    } else {
        HIGHCONTRASTW contrast{};
        contrast.cbSize = sizeof contrast;
        if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) != FALSE)
            look.high_contrast = (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    }
    UniqueRegistryKey key;
    // apps_use_light_theme keeps the SystemLook default unless the value exists as a four-byte
    // REG_DWORD.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, PERSONALIZE_KEY, 0, KEY_QUERY_VALUE, key.receive()) == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD value = 0;
        DWORD bytes = sizeof value;
        if (RegQueryValueExW(key.get(), L"AppsUseLightTheme", nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) ==
                ERROR_SUCCESS &&
            type == REG_DWORD && bytes == sizeof value)
            look.apps_use_light_theme = value != 0;
    }
    return look;
}

window::SystemColors read_system_colors() {
    return {.window = rgb_of(GetSysColor(COLOR_WINDOW)),
            .window_text = rgb_of(GetSysColor(COLOR_WINDOWTEXT)),
            .highlight = rgb_of(GetSysColor(COLOR_HIGHLIGHT)),
            .highlight_text = rgb_of(GetSysColor(COLOR_HIGHLIGHTTEXT)),
            .gray_text = rgb_of(GetSysColor(COLOR_GRAYTEXT)),
            .button_face = rgb_of(GetSysColor(COLOR_BTNFACE)),
            .button_text = rgb_of(GetSysColor(COLOR_BTNTEXT))};
}

bool is_theme_change(UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_SYSCOLORCHANGE || msg == WM_THEMECHANGED) return true;
    // A WM_SETTINGCHANGE counts only for high contrast, or when its lParam names the
    // ImmersiveColorSet area; other settings are ignored.
    if (msg != WM_SETTINGCHANGE) return false;
    if (wp == SPI_SETHIGHCONTRAST) return true;
    const auto* area = reinterpret_cast<const wchar_t*>(lp);
    return area != nullptr && lstrcmpiW(area, L"ImmersiveColorSet") == 0;
}

bool is_recoloured_push_button(HWND control) noexcept {
    return GetPropW(control, RECOLOURED_BUTTON) != nullptr;
}

// Starts on the light palette with no brushes until the first refresh.
Theme::Theme() : palette_(window::light_palette()) {}

bool Theme::refresh(window::ThemeChoice choice) {
    choice_ = choice;
    system_colors_ = read_system_colors();
    const window::Palette next = window::palette_for(window::choose_palette(choice, read_system_look()), system_colors_);
    // The missing brush forces the first refresh to build brushes even when the palette equals the
    // initial light one.
    const bool changed = next != palette_ || !window_brush_;
    palette_ = next;
    if (changed) {
        window_brush_.reset(CreateSolidBrush(colour(palette_.window)));
        field_brush_.reset(CreateSolidBrush(colour(palette_.field)));
    }
    return changed;
}

std::optional<LRESULT> Theme::control_colour(UINT msg, WPARAM wp, LPARAM) const {
    // nullopt lets the caller do default handling. The returned brushes belong to the Theme and
    // are replaced on the next refresh that changes the palette.
    if (!recolours_controls() || !window_brush_ || !field_brush_) return std::nullopt;
    const auto dc = reinterpret_cast<HDC>(wp);
    switch (msg) {
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            SetTextColor(dc, colour(palette_.field_text));
            SetBkColor(dc, colour(palette_.field));
            return reinterpret_cast<LRESULT>(field_brush_.get());
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
            SetTextColor(dc, colour(palette_.window_text));
            SetBkColor(dc, colour(palette_.window));
            return reinterpret_cast<LRESULT>(window_brush_.get());
        default:
            return std::nullopt;
    }
}

bool Theme::erase_background(HWND window, HDC dc) const {
    // False tells the caller to erase in the usual way.
    if (!recolours_controls() || !window_brush_) return false;
    RECT rc{};
    GetClientRect(window, &rc);
    FillRect(dc, &rc, window_brush_.get());
    return true;
}

void Theme::apply_to_window(HWND window) const {
    if (window == nullptr) return;
    set_title_bar_dark(window, dark());
    ChildPass pass{this, recolours_controls()};
    EnumChildWindows(window, &apply_to_child, reinterpret_cast<LPARAM>(&pass));
    // RDW_FRAME and RDW_ALLCHILDREN repaint the title bar and every control, not only the client
    // area.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

bool Theme::draw_button(const DRAWITEMSTRUCT& item) const {
    if (item.CtlType != ODT_BUTTON) return false;
    const auto recoloured = reinterpret_cast<UINT_PTR>(GetPropW(item.hwndItem, RECOLOURED_BUTTON));
    // Only buttons marked by apply_to_child are drawn here; false leaves any other owner-drawn
    // item to the caller.
    if (recoloured == 0) return false;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool is_default = recoloured - 1 == BS_DEFPUSHBUTTON;
    RECT rc = item.rcItem;
    {
        const UniqueBrush border(CreateSolidBrush(colour(palette_.button_border)));
        const UniqueBrush face(CreateSolidBrush(colour(pressed ? palette_.button_on : palette_.button)));
        if (border) FillRect(item.hDC, &rc, border.get());
        // The border brush fills the whole rectangle and the face fills an inset: 2 pixels for the
        // default button, 1 otherwise.
        const int edge = is_default ? 2 : 1;
        RECT inner{rc.left + edge, rc.top + edge, rc.right - edge, rc.bottom - edge};
        if (face) FillRect(item.hDC, &inner, face.get());
    }
    // One extra character for the terminator; the string is then cut to the count actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item.hwndItem)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(item.hwndItem, text.data(), static_cast<int>(text.size()))));
    SetBkMode(item.hDC, TRANSPARENT);
    // Disabled wins over pressed.
    SetTextColor(item.hDC, colour(disabled  ? palette_.button_disabled_text
                                  : pressed ? palette_.button_on_text
                                            : palette_.button_text));
    // When keyboard cues are hidden, the "&" underline is hidden too.
    const UINT prefix = (item.itemState & ODS_NOACCEL) != 0 ? DT_HIDEPREFIX : 0;
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &rc,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | prefix);
    // The focus rectangle is drawn 3 pixels inside the edge, and only while focus cues are shown.
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        InflateRect(&rc, -3, -3);
        DrawFocusRect(item.hDC, &rc);
    }
    return true;
}

}  // namespace relaydesk::win32
