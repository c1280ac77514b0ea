/*
 * Turns the theme setting and the system look into a palette kind, builds the colour set for each
 * kind, and picks colours for a row from its state. choose_palette feeds palette_for, and
 * row_colors reads the resulting Palette. relative_luminance and contrast_ratio follow the WCAG
 * definitions over sRGB. Nothing holds state: each builder returns a fresh Palette.
 */
#include "core/window/palette.hpp"

#include <cmath>

namespace relaydesk::window {

std::string_view theme_choice_name(ThemeChoice choice) noexcept {
    // The enumerator's value is the index into THEME_CHOICE_NAMES, so the enum order and the name
    // order must match.
    return THEME_CHOICE_NAMES[static_cast<std::size_t>(choice)];
}

ThemeChoice theme_choice_from_name(std::string_view name) noexcept {
    for (std::size_t i = 0; i < THEME_CHOICE_NAMES.size(); ++i)
        if (THEME_CHOICE_NAMES[i] == name) return static_cast<ThemeChoice>(i);
    // Any name not in the list falls back to following the system.
    return ThemeChoice::system;
}

PaletteKind choose_palette(ThemeChoice choice, const SystemLook& system) noexcept {
    // High contrast wins even over an explicit light or dark choice.
    if (system.high_contrast) return PaletteKind::high_contrast;
    switch (choice) {
        case ThemeChoice::light: return PaletteKind::light;
        case ThemeChoice::dark: return PaletteKind::dark;
        case ThemeChoice::system: break;
    }
    // An unknown system preference (no value) counts as light.
    return system.apps_use_light_theme.value_or(true) ? PaletteKind::light : PaletteKind::dark;
}

namespace {
constexpr Rgb grey(std::uint8_t level) noexcept { return {level, level, level}; }
constexpr Rgb WHITE = grey(0xFF);
constexpr Rgb BLACK = grey(0x00);
}  // namespace

Palette light_palette() noexcept {
    Palette p;
    p.kind = PaletteKind::light;
    // Of the three builders, only dark_palette sets recolours_controls to true.
    p.recolours_controls = false;
    p.window = grey(0xF0);
    p.window_text = BLACK;
    p.hint_text = grey(0x5F);
    p.field = WHITE;
    p.field_text = BLACK;
    p.row = WHITE;
    p.row_text = BLACK;
    p.sent_row_text = grey(0x5F);
    p.skip_row = grey(0xE4);
    p.skip_row_text = BLACK;
    p.sent_skip_row_text = grey(0x5F);
    p.selected_row = {0x00, 0x67, 0xC0};
    p.selected_row_text = WHITE;
    p.button = grey(0xF0);
    p.button_text = BLACK;
    p.button_disabled_text = grey(0x66);
    p.button_border = grey(0xAD);
    p.button_on = grey(0xBF);
    p.button_on_text = BLACK;
    p.tab = grey(0xF0);
    p.tab_selected = WHITE;
    p.tab_text = BLACK;
    p.handle = grey(0xF0);
    p.handle_hover = grey(0xE0);
    p.handle_border = grey(0xAD);
    p.handle_text = grey(0x1A);
    p.row_drag_label = {0x00, 0x67, 0xC0};
    p.row_drag_label_text = WHITE;
    p.row_drag_label_frame = {0x00, 0x4C, 0x8C};
    p.tab_drag_label = WHITE;
    p.tab_drag_label_text = {0x1F, 0x29, 0x37};
    p.tab_drag_label_frame = {0x6B, 0x72, 0x80};
    return p;
}

Palette dark_palette() noexcept {
    Palette p;
    p.kind = PaletteKind::dark;
    // Dark is the only palette that asks for the controls to be recoloured as well.
    p.recolours_controls = true;
    p.window = grey(0x20);
    p.window_text = grey(0xF0);
    p.hint_text = grey(0xA0);
    p.field = grey(0x1E);
    p.field_text = grey(0xF0);
    p.row = grey(0x1E);
    p.row_text = grey(0xF0);
    p.sent_row_text = grey(0xA0);
    p.skip_row = grey(0x33);
    p.skip_row_text = grey(0xF0);
    p.sent_skip_row_text = grey(0xA8);
    p.selected_row = {0x00, 0x63, 0xB1};
    p.selected_row_text = WHITE;
    p.button = grey(0x33);
    p.button_text = grey(0xF0);
    p.button_disabled_text = grey(0xA0);
    p.button_border = grey(0x6B);
    p.button_on = grey(0x55);
    p.button_on_text = WHITE;
    p.tab = grey(0x2B);
    p.tab_selected = grey(0x3C);
    p.tab_text = grey(0xF0);
    p.handle = grey(0x2B);
    p.handle_hover = grey(0x3A);
    p.handle_border = grey(0x5A);
    p.handle_text = grey(0xE0);
    p.row_drag_label = {0x00, 0x63, 0xB1};
    p.row_drag_label_text = WHITE;
    p.row_drag_label_frame = {0x7F, 0xB2, 0xE5};
    p.tab_drag_label = grey(0x2B);
    p.tab_drag_label_text = grey(0xF0);
    p.tab_drag_label_frame = grey(0x8A);
    return p;
}

Palette high_contrast_palette(const SystemColors& s) noexcept {
    // Only the pairs a high-contrast theme defines to be read together: text on window, button
    // text on button face, highlight text on highlight, grey text on window.
    Palette p;
    p.kind = PaletteKind::high_contrast;
    p.recolours_controls = false;
    p.window = s.button_face;
    p.window_text = s.button_text;
    // Hint text sits on the button-face window here, so it takes button text; grey text is paired
    // only with the window colour.
    p.hint_text = s.button_text;
    p.field = s.window;
    p.field_text = s.window_text;
    p.row = s.window;
    p.row_text = s.window_text;
    p.sent_row_text = s.gray_text;
    p.skip_row = s.window;
    p.skip_row_text = s.window_text;
    p.sent_skip_row_text = s.gray_text;
    p.selected_row = s.highlight;
    p.selected_row_text = s.highlight_text;
    p.button = s.button_face;
    p.button_text = s.button_text;
    p.button_disabled_text = s.gray_text;
    p.button_border = s.button_text;
    p.button_on = s.highlight;
    p.button_on_text = s.highlight_text;
    p.tab = s.button_face;
    // The selected and unselected tabs share one colour here, so nothing in the palette tells them
    // apart.
    p.tab_selected = s.button_face;
    p.tab_text = s.button_text;
    p.handle = s.button_face;
    p.handle_hover = s.button_face;
    p.handle_border = s.button_text;
    p.handle_text = s.button_text;
    p.row_drag_label = s.highlight;
    p.row_drag_label_text = s.highlight_text;
    p.row_drag_label_frame = s.window_text;
    p.tab_drag_label = s.window;
    p.tab_drag_label_text = s.window_text;
    p.tab_drag_label_frame = s.window_text;
    return p;
}

Palette palette_for(PaletteKind kind, const SystemColors& system) noexcept {
    switch (kind) {
        case PaletteKind::dark: return dark_palette();
        case PaletteKind::high_contrast: return high_contrast_palette(system);
        // Light falls through to the shared return, which also catches any value not listed.
        case PaletteKind::light: break;
    }
    return light_palette();
}

RowColors row_colors(const Palette& p, bool selected, bool sent, bool skip) noexcept {
    // Selection overrides both skip and sent. A skipped row keeps its background once sent, and
    // only its text dims.
    if (selected) return {p.selected_row, p.selected_row_text};
    if (skip) return {p.skip_row, sent ? p.sent_skip_row_text : p.skip_row_text};
    return {p.row, sent ? p.sent_row_text : p.row_text};
}

double relative_luminance(Rgb c) noexcept {
    const auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        // Linearises one sRGB channel: 0 maps to 0 and 255 maps to 1.0.
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights sum to 1, so white has luminance 1.0 and black 0.
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast_ratio(Rgb a, Rgb b) noexcept {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    const double hi = la > lb ? la : lb;
    const double lo = la > lb ? lb : la;
    // Argument order does not matter, and the result runs from 1 to 21. For example, black on
    // white gives 1.05 / 0.05 = 21.
    return (hi + 0.05) / (lo + 0.05);
}

}  // namespace relaydesk::window
