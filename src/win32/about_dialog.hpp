#pragma once
// The About dialog: modal to the program, yet opening returns at once; it lives until closed by
// its Close button, Escape or the title bar.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/ports/ui.hpp"
#include "win32/handles.hpp"

namespace relaydesk::win32 {

// An icon file drawn at size x size pixels onto white: red, green, blue bytes, top row first.
struct IconPhoto {
    int size = 0;
    std::vector<std::uint8_t> rgb;
};
// Absent when the file is missing or cannot be drawn; whatever was obtained is released.
std::optional<IconPhoto> load_icon_photo(const std::filesystem::path& path, int size);

struct BitmapTraits {
    static HBITMAP invalid() noexcept { return nullptr; }
    static void close(HBITMAP h) noexcept { DeleteObject(h); }
};
using UniqueBitmap = UniqueHandle<HBITMAP, BitmapTraits>;

class AboutDialog {
public:
    AboutDialog() = default;
    AboutDialog(const AboutDialog&) = delete;
    AboutDialog& operator=(const AboutDialog&) = delete;
    ~AboutDialog();

    // Opens the dialog over `owner` (an open one is closed first) and returns at once.
    void show(HWND owner, HFONT font, double scale, const AboutDialogTexts& texts);
    // Keys meant for the open dialog (Escape, Enter, Tab); true when the message was used.
    bool pre_translate(MSG& msg);
    bool is_open() const noexcept { return hwnd_ != nullptr; }

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void close();
    void paint();

    HWND hwnd_ = nullptr;
    HWND owner_ = nullptr;
    UniqueFont title_font_;
    UniqueBitmap icon_;
    int icon_size_ = 0;
    int margin_ = 20;
};

}  // namespace relaydesk::win32
