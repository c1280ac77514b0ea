#include "harness/screenshot.hpp"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace relaydesk::e2e {

bool save_screenshot(std::string_view name) {
    wchar_t dir[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"RELAYDESK_E2E_SHOT_DIR", dir, MAX_PATH) == 0) return false;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return false;
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    bool ok = false;
    if (memory != nullptr && bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = width;
        info.biHeight = height;
        info.biPlanes = 1;
        info.biBitCount = 24;
        info.biCompression = BI_RGB;
        const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
        std::vector<char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
        if (GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                      reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) != 0) {
            BITMAPFILEHEADER file{};
            file.bfType = 0x4D42;
            file.bfOffBits = sizeof file + sizeof info;
            file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
            const std::wstring path = std::wstring(dir) + L"\\" + std::wstring(name.begin(), name.end()) + L".bmp";
            if (FILE* out = _wfopen(path.c_str(), L"wb")) {
                ok = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&info, sizeof info, 1, out) == 1 &&
                     fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
                ok = fclose(out) == 0 && ok;
            }
        }
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

}  // namespace relaydesk::e2e
