/*
 * Decides whether a clipboard format's data can be saved and put back byte for byte. Format zero,
 * the listed bitmap, metafile, palette and owner-display formats, and the whole private and
 * GDI-object range are refused; every other format is accepted.
 */
#include "core/send/clipboard_formats.hpp"

namespace relaydesk::send {

namespace {

constexpr std::uint32_t CF_BITMAP_ID = 2;
constexpr std::uint32_t CF_METAFILEPICT_ID = 3;
constexpr std::uint32_t CF_PALETTE_ID = 9;
constexpr std::uint32_t CF_ENHMETAFILE_ID = 14;
constexpr std::uint32_t CF_OWNERDISPLAY_ID = 0x80;
constexpr std::uint32_t CF_DSPBITMAP_ID = 0x82;
constexpr std::uint32_t CF_DSPMETAFILEPICT_ID = 0x83;
constexpr std::uint32_t CF_DSPENHMETAFILE_ID = 0x8E;
// Private formats hold any handle their owner likes; GDI-object formats hold GDI objects.
constexpr std::uint32_t CF_PRIVATEFIRST_ID = 0x200;
constexpr std::uint32_t CF_GDIOBJLAST_ID = 0x3FF;

}  // namespace

bool clipboard_format_copyable(std::uint32_t format) noexcept {
    switch (format) {
        case 0:
        case CF_BITMAP_ID:
        case CF_METAFILEPICT_ID:
        case CF_PALETTE_ID:
        case CF_ENHMETAFILE_ID:
        case CF_OWNERDISPLAY_ID:
        case CF_DSPBITMAP_ID:
        case CF_DSPMETAFILEPICT_ID:
        case CF_DSPENHMETAFILE_ID:
            return false;
        default:
            // Example: 0x250 lies in 0x200..0x3FF and is refused, while CF_DIB_ID (8) and
            // CF_UNICODETEXT_ID (13) reach this line and pass.
            return !(format >= CF_PRIVATEFIRST_ID && format <= CF_GDIOBJLAST_ID);
    }
}

}  // namespace relaydesk::send
