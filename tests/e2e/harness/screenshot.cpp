/*
 * Captures the whole screen or part of it into a 24-bit BMP file in the folder named by
 * RELAYDESK_E2E_SHOT_DIR. The area is clipped to the screen size, copied into a memory bitmap with
 * BitBlt, read back as bottom-up rows with GetDIBits, and written after a file header and an info
 * header.
 */
#include "harness/screenshot.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace relaydesk::e2e {

bool save_screenshot(std::string_view name) {
    return save_screen_area(name, RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

bool save_screen_area(std::string_view name, const RECT& area) {
    wchar_t dir[MAX_PATH] = {};
    // An unset or empty variable means no picture was asked for, so nothing is captured and false
    // is returned.
    if (GetEnvironmentVariableW(L"RELAYDESK_E2E_SHOT_DIR", dir, MAX_PATH) == 0) return false;
    // Only what lies on the screen can be read back.
    const RECT clipped{std::max(area.left, 0L), std::max(area.top, 0L),
                       std::min(area.right, static_cast<LONG>(GetSystemMetrics(SM_CXSCREEN))),
                       std::min(area.bottom, static_cast<LONG>(GetSystemMetrics(SM_CYSCREEN)))};
    const int width = clipped.right - clipped.left;
    const int height = clipped.bottom - clipped.top;
    // An area wholly off screen, e.g. left 2000 on a 1920-wide screen, clips to a width of zero or
    // less and returns false.
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return false;
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    bool ok = false;
    if (memory != nullptr && bitmap != nullptr) {
        // The bitmap is selected out again before GetDIBits reads it.
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, clipped.left, clipped.top, SRCCOPY);
        SelectObject(memory, old);
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = width;
        // A positive height asks for bottom-up rows, the order a BMP file stores.
        info.biHeight = height;
        info.biPlanes = 1;
        info.biBitCount = 24;
        info.biCompression = BI_RGB;
        // Each row is padded to a multiple of 4 bytes: width 101 gives 303 bytes of color, rounded
        // up to 304.
        const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
        std::vector<char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
        if (GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                      reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) != 0) {
            BITMAPFILEHEADER file{};
            // The BMP file signature.
            file.bfType = 0x4D42;
            // Pixels follow the two headers directly, with no color table for 24-bit images.
            file.bfOffBits = sizeof file + sizeof info;
            file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
            const std::wstring path = std::wstring(dir) + L"\\" + std::wstring(name.begin(), name.end()) + L".bmp";
            if (FILE* out = _wfopen(path.c_str(), L"wb")) {
                ok = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&info, sizeof info, 1, out) == 1 &&
                     fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
                // fclose runs even after a failed write, and a failed close also makes the result
                // false.
                ok = fclose(out) == 0 && ok;
            }
        }
    }
    // GDI objects and the screen DC are released on every path, whether the capture succeeded or
    // not.
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

}  // namespace relaydesk::e2e
