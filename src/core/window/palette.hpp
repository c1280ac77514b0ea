#pragma once
// The colours every window of ours draws with: one palette for light, one for dark, and one made
// of the system's colours while a high-contrast theme is on. Drawing code asks the palette; no
// colour is written anywhere else. Which palette applies follows from the user's theme choice and
// the system's state.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace relaydesk::window {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The "Theme" setting: follow Windows' choice for apps, or always light, or always dark.
enum class ThemeChoice { system, light, dark };
inline constexpr std::array<std::string_view, 3> THEME_CHOICE_NAMES{"system", "light", "dark"};
std::string_view theme_choice_name(ThemeChoice choice) noexcept;
// The stored name's choice; following Windows for anything else.
ThemeChoice theme_choice_from_name(std::string_view name) noexcept;

enum class PaletteKind { light, dark, high_contrast };

// What the system says. `apps_use_light_theme` is absent where the system has no such choice (or
// it could not be read): light, as on every system before apps had a dark mode.
struct SystemLook {
    bool high_contrast = false;
    std::optional<bool> apps_use_light_theme;
};

// A high-contrast theme wins over any choice: the user asked the whole system for those colours.
PaletteKind choose_palette(ThemeChoice choice, const SystemLook& system) noexcept;

// The system colours a high-contrast palette is made of.
struct SystemColors {
    Rgb window;           // COLOR_WINDOW
    Rgb window_text;      // COLOR_WINDOWTEXT
    Rgb highlight;        // COLOR_HIGHLIGHT
    Rgb highlight_text;   // COLOR_HIGHLIGHTTEXT
    Rgb gray_text;        // COLOR_GRAYTEXT
    Rgb button_face;      // COLOR_BTNFACE
    Rgb button_text;      // COLOR_BTNTEXT
};

struct Palette {
    PaletteKind kind = PaletteKind::light;
    // Standard controls (push buttons, check boxes, entries, static texts, backgrounds) are
    // recoloured by us; otherwise the system draws them in its own colours.
    bool recolours_controls = false;
    // The main window's and the dialogs' background, the footer and labels on it.
    Rgb window;
    Rgb window_text;
    Rgb hint_text;  // secondary text on the window background
    // Entries and lists.
    Rgb field;
    Rgb field_text;
    // Rows of the list.
    Rgb row;
    Rgb row_text;
    Rgb sent_row_text;
    Rgb skip_row;
    Rgb skip_row_text;
    Rgb sent_skip_row_text;
    Rgb selected_row;
    Rgb selected_row_text;
    // Buttons (toolbar and dialogs), the AUTO ENTER toggle while it is on.
    Rgb button;
    Rgb button_text;
    Rgb button_disabled_text;
    Rgb button_border;
    Rgb button_on;
    Rgb button_on_text;
    // The tab strip.
    Rgb tab;
    Rgb tab_selected;
    Rgb tab_text;
    // The edge-dock handle.
    Rgb handle;
    Rgb handle_hover;
    Rgb handle_border;
    Rgb handle_text;
    // The floating labels of a row drag and of a tab drag.
    Rgb row_drag_label;
    Rgb row_drag_label_text;
    Rgb row_drag_label_frame;
    Rgb tab_drag_label;
    Rgb tab_drag_label_text;
    Rgb tab_drag_label_frame;

    friend bool operator==(const Palette&, const Palette&) = default;
};

Palette light_palette() noexcept;
Palette dark_palette() noexcept;
Palette high_contrast_palette(const SystemColors& system) noexcept;
// The palette of `kind`; the system colours are used for high contrast only.
Palette palette_for(PaletteKind kind, const SystemColors& system) noexcept;

// A row's colours: the selection wins, then skip, then sent. The row list draws the state as a mark
// as well, so a palette in which two states share colours still tells them apart.
struct RowColors {
    Rgb background;
    Rgb text;
};
RowColors row_colors(const Palette& palette, bool selected, bool sent, bool skip) noexcept;

// WCAG 2 relative luminance (0 black .. 1 white) and contrast ratio (1 .. 21).
double relative_luminance(Rgb colour) noexcept;
double contrast_ratio(Rgb a, Rgb b) noexcept;

}  // namespace relaydesk::window
