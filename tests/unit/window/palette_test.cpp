/*
 * Checks the palette code: fixed light and dark palettes, a high-contrast palette built from
 * system colours, and row_colors, which picks a row's text and background from its selected, sent
 * and skip flags. It also covers choose_palette, which turns the user's theme choice and the
 * system state into a palette kind, and the luminance and contrast helpers. The widest case
 * gathers every text and background pair the program draws and requires a contrast ratio of at
 * least 4.5 in all four palettes. Other cases check that row states stay distinguishable, that
 * high contrast copies system colours, and that stored theme names map back to choices.
 */
#include "core/window/palette.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk::window {
namespace {

// One text colour on its background, labelled with what is drawn, so a failing check names the
// pair.
struct TextPair {
    const char* what;
    Rgb text;
    Rgb background;
};

// Every text the program draws, on the background it is drawn on.
std::vector<TextPair> text_pairs(const Palette& p) {
    std::vector<TextPair> pairs{
        {"footer and labels", p.window_text, p.window},
        {"hint", p.hint_text, p.window},
        {"entry", p.field_text, p.field},
        {"button", p.button_text, p.button},
        {"disabled button", p.button_disabled_text, p.button},
        {"button switched on", p.button_on_text, p.button_on},
        {"tab", p.tab_text, p.tab},
        {"selected tab", p.tab_text, p.tab_selected},
        {"dock handle", p.handle_text, p.handle},
        {"dock handle, pointer over it", p.handle_text, p.handle_hover},
        {"row drag label", p.row_drag_label_text, p.row_drag_label},
        {"tab drag label", p.tab_drag_label_text, p.tab_drag_label},
    };
    // All eight combinations of the three row flags are added. The label only names the first set
    // flag in the order selected, sent, skip, for the failure message.
    for (const bool selected : {false, true})
        for (const bool sent : {false, true})
            for (const bool skip : {false, true}) {
                const RowColors c = row_colors(p, selected, sent, skip);
                pairs.push_back({selected ? "selected row" : sent ? "sent row" : skip ? "skip row" : "row", c.text, c.background});
            }
    return pairs;
}

// The two high-contrast themes every Windows ships, black and white.
constexpr SystemColors HIGH_CONTRAST_BLACK{.window = {0, 0, 0},
                                           .window_text = {255, 255, 255},
                                           .highlight = {0x1A, 0xEB, 0xFF},
                                           .highlight_text = {0, 0, 0},
                                           .gray_text = {0x3F, 0xF2, 0x3F},
                                           .button_face = {0, 0, 0},
                                           .button_text = {255, 255, 255}};
constexpr SystemColors HIGH_CONTRAST_WHITE{.window = {255, 255, 255},
                                           .window_text = {0, 0, 0},
                                           .highlight = {0x37, 0x00, 0x6E},
                                           .highlight_text = {255, 255, 255},
                                           .gray_text = {0x60, 0x00, 0x00},
                                           .button_face = {255, 255, 255},
                                           .button_text = {0, 0, 0}};

TEST(Palette, EveryTextIsReadableOnItsBackgroundInEveryPalette) {
    const struct {
        const char* name;
        Palette palette;
    } palettes[] = {{"light", light_palette()},
                    {"dark", dark_palette()},
                    {"high contrast black", high_contrast_palette(HIGH_CONTRAST_BLACK)},
                    {"high contrast white", high_contrast_palette(HIGH_CONTRAST_WHITE)}};
    // A failure reports the palette name and the pair label, for example "dark: hint".
    for (const auto& [name, palette] : palettes)
        for (const TextPair& pair : text_pairs(palette))
            EXPECT_GE(contrast_ratio(pair.text, pair.background), 4.5) << name << ": " << pair.what;
}

// Only light and dark are held to these inequalities.
TEST(Palette, RowStatesStayDistinctInLightAndDark) {
    for (const Palette& p : {light_palette(), dark_palette()}) {
        const RowColors normal = row_colors(p, false, false, false);
        const RowColors sent = row_colors(p, false, true, false);
        const RowColors skip = row_colors(p, false, false, true);
        const RowColors selected = row_colors(p, true, false, false);
        // A sent row is told apart from a normal one by its text colour, and a skip row by its
        // background.
        EXPECT_NE(sent.text, normal.text);
        EXPECT_NE(skip.background, normal.background);
        EXPECT_NE(selected.background, normal.background);
        EXPECT_NE(selected.background, skip.background);
        EXPECT_NE(p.button_on, p.button);
        // The selection wins over every state.
        EXPECT_EQ(row_colors(p, true, true, true).background, selected.background);
    }
    // On the 0 to 1 luminance scale, the dark palette's row and window must stay under 0.05 and
    // the light row over 0.9.
    EXPECT_LT(relative_luminance(dark_palette().row), 0.05);
    EXPECT_LT(relative_luminance(dark_palette().window), 0.05);
    EXPECT_GT(relative_luminance(light_palette().row), 0.9);
}

TEST(Palette, HighContrastTakesEveryColourFromTheSystem) {
    const Palette p = high_contrast_palette(HIGH_CONTRAST_WHITE);
    // Like the light palette, the high-contrast one reports recolours_controls as false.
    EXPECT_FALSE(p.recolours_controls);
    EXPECT_EQ(row_colors(p, false, false, false).background, HIGH_CONTRAST_WHITE.window);
    EXPECT_EQ(row_colors(p, false, false, false).text, HIGH_CONTRAST_WHITE.window_text);
    // In high contrast a sent row's text is gray_text. With every flag set, the highlight pair is
    // used.
    EXPECT_EQ(row_colors(p, false, true, false).text, HIGH_CONTRAST_WHITE.gray_text);
    EXPECT_EQ(row_colors(p, true, true, true).background, HIGH_CONTRAST_WHITE.highlight);
    EXPECT_EQ(row_colors(p, true, true, true).text, HIGH_CONTRAST_WHITE.highlight_text);
    EXPECT_EQ(p.button, HIGH_CONTRAST_WHITE.button_face);
    EXPECT_EQ(p.button_disabled_text, HIGH_CONTRAST_WHITE.gray_text);
    // palette_for receives the system colours for every kind, but only high_contrast uses them.
    EXPECT_EQ(palette_for(PaletteKind::high_contrast, HIGH_CONTRAST_BLACK).row, HIGH_CONTRAST_BLACK.window);
    // The other palettes ignore the system colours.
    EXPECT_EQ(palette_for(PaletteKind::dark, HIGH_CONTRAST_WHITE).row, dark_palette().row);
    EXPECT_EQ(palette_for(PaletteKind::light, HIGH_CONTRAST_BLACK).row, light_palette().row);
}

TEST(Palette, ChoiceAndSystemStateGiveThePalette) {
    const struct {
        ThemeChoice choice;
        SystemLook system;
        PaletteKind expected;
    } cases[] = {
        {ThemeChoice::system, {.apps_use_light_theme = true}, PaletteKind::light},
        {ThemeChoice::system, {.apps_use_light_theme = false}, PaletteKind::dark},
        {ThemeChoice::system, {}, PaletteKind::light},  // no such choice on this system
        {ThemeChoice::light, {.apps_use_light_theme = false}, PaletteKind::light},
        {ThemeChoice::dark, {.apps_use_light_theme = true}, PaletteKind::dark},
        {ThemeChoice::dark, {}, PaletteKind::dark},
        {ThemeChoice::dark, {.high_contrast = true, .apps_use_light_theme = false}, PaletteKind::high_contrast},
        {ThemeChoice::light, {.high_contrast = true}, PaletteKind::high_contrast},
        {ThemeChoice::system, {.high_contrast = true, .apps_use_light_theme = false}, PaletteKind::high_contrast},
    };
    // High contrast overrides every choice. Otherwise light and dark are used as chosen, and
    // system follows apps_use_light_theme. An empty SystemLook gives light.
    for (const auto& c : cases)
        EXPECT_EQ(choose_palette(c.choice, c.system), c.expected)
            << theme_choice_name(c.choice) << " high contrast " << c.system.high_contrast;
    // Of the light and dark palettes, only dark recolours the controls.
    EXPECT_TRUE(dark_palette().recolours_controls);
    EXPECT_FALSE(light_palette().recolours_controls);
}

TEST(Palette, ThemeNamesRoundTripAndAnythingElseFollowsWindows) {
    for (const ThemeChoice c : {ThemeChoice::system, ThemeChoice::light, ThemeChoice::dark})
        EXPECT_EQ(theme_choice_from_name(theme_choice_name(c)), c);
    // Names are matched exactly, so a different case, a trailing space, an empty string or an
    // unknown word all fall back to system.
    for (const char* stored : {"", "Dark", "black", "dark "})
        EXPECT_EQ(theme_choice_from_name(stored), ThemeChoice::system) << stored;
}

// contrast_ratio gives the same value in either argument order. It runs from 1 for equal colours
// to 21 for black against white.
TEST(Palette, ContrastRatioMatchesTheKnownValues) {
    EXPECT_NEAR(contrast_ratio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio({0x77, 0x77, 0x77}, {0x77, 0x77, 0x77}), 1.0, 1e-9);
    EXPECT_NEAR(contrast_ratio({0x77, 0x77, 0x77}, {255, 255, 255}), 4.48, 0.01);  // just short of 4.5
    // The usual accent blue under white text is short of 4.5 as well: the selection is darker.
    EXPECT_LT(contrast_ratio({0x00, 0x78, 0xD7}, {255, 255, 255}), 4.5);
}

}  // namespace
}  // namespace relaydesk::window
