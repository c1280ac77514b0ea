#pragma once
// The About dialog: modal to the program, yet opening returns at once; it lives until closed by
// its Close button, Escape or the title bar.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/ports/ui.hpp"
#include "win32/dialog_window.hpp"
#include "win32/handles.hpp"

namespace relaydesk::win32 {

// An icon file drawn at size x size pixels onto white: red, green, blue bytes, top row first.
struct IconPhoto {
    int size = 0;
    std::vector<std::uint8_t> rgb;
};
// Absent when the file is missing or cannot be drawn; whatever was obtained is released.
std::optional<IconPhoto> load_icon_photo(const std::filesystem::path& path, int size);

class AboutDialog final : public DialogWindow {
public:
    AboutDialog() noexcept : DialogWindow(DialogKind::about) {}

    // Opens the dialog over the host's owner (an open one is closed first) and returns at once;
    // the program takes no other input until it closes.
    void show(const DialogHost& host, const AboutDialogTexts& texts);

private:
    LRESULT on_dialog_message(UINT msg, WPARAM wp, LPARAM lp) override;
    void paint();

    UniqueFont title_font_;
    UniqueBitmap icon_;
    int icon_size_ = 0;
    int margin_ = 20;
};

}  // namespace relaydesk::win32
