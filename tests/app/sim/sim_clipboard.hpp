#pragma once
// The simulated clipboard: Unicode text and other formats in order, a change counter, and a
// clipboard history that records every write not marked to be passed over. Another program can
// hold it open (every read and write fails) or refuse writes after a number of them. A row
// offered to be rendered on request records who read it first (`reader_takes_clipboard`).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/clipboard.hpp"
#include "core/send/clipboard_formats.hpp"
#include "core/send/input_records.hpp"

namespace relaydesk::sim {

class SimClipboard : public Clipboard {
public:
    // The user copies text in another program.
    void user_copies(const std::string& text) { set_clipboard(text); }
    // Another program puts this text (or nothing) on the clipboard; history records it.
    void set_clipboard(std::optional<std::string> text) {
        end_offer_by_someone_else();
        clipboard = std::move(text);
        clipboard_formats.clear();
        clipboard_text_position = 0;
        clipboard_unlisted = false;
        if (clipboard) clipboard_history.push_back(*clipboard);
        ++clipboard_seq;
    }
    // Another program puts these formats on the clipboard; a CF_UNICODETEXT entry is its text.
    void set_clipboard_formats(const std::vector<ClipboardFormat>& formats, bool unlisted = false) {
        end_offer_by_someone_else();
        clipboard.reset();
        clipboard_formats.clear();
        clipboard_text_position = 0;
        for (const ClipboardFormat& f : formats) {
            if (f.id == send::CF_UNICODETEXT_ID) {
                clipboard = f.bytes;
                clipboard_text_position = clipboard_formats.size();
            } else {
                clipboard_formats.push_back(f);
            }
        }
        clipboard_unlisted = unlisted;
        if (!unlisted && clipboard) clipboard_history.push_back(*clipboard);
        ++clipboard_seq;
    }
    static ClipboardFormat sim_image() { return {send::CF_DIB_ID, {}, std::string("BM\x28\0\0\0pixels", 12)}; }
    void set_clipboard_image() { set_clipboard_formats({sim_image()}); }
    // Every format on the clipboard in order, the text (as UTF-8) at its place.
    std::vector<ClipboardFormat> clipboard_contents() const {
        std::vector<ClipboardFormat> out = clipboard_formats;
        if (clipboard)
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(std::min(clipboard_text_position, out.size())),
                       ClipboardFormat{send::CF_UNICODETEXT_ID, {}, *clipboard});
        return out;
    }
    // The text a program reading the clipboard gets: up to the first NUL.
    std::string clipboard_text() const {
        if (!clipboard) return {};
        return clipboard->substr(0, clipboard->find('\0'));
    }

    // A program of process `pid` reads the clipboard's text, as a paste does: an offered row not
    // yet rendered is rendered for it, and that first read is what the offer records.
    std::string reader_takes_clipboard(std::uint32_t pid) {
        if (offer.active && !offer.rendered) {
            offer.rendered = true;
            if (pid != 0 && pid == offer.target_process) offer.reads.target_read = offer.reads.target_closed = true;
            else offer.reads.other_read = true;
        }
        return clipboard_text();
    }

    // --- Clipboard ---
    std::uint32_t clipboard_sequence_number() override { return clipboard_seq; }
    ClipboardText read_clipboard() override {
        ++clipboard_reads;
        if (clipboard_held) return {ClipboardText::Status::failed, {}};
        if (!clipboard) return {ClipboardText::Status::no_text, {}};
        return {ClipboardText::Status::text, clipboard_text()};
    }
    ClipboardText read_clipboard_briefly(int open_wait_ms, std::size_t max_units) override {
        brief_read_waits.push_back(open_wait_ms);
        if (!clipboard_held && clipboard && send::utf16_code_units(clipboard_text()).size() > max_units) {
            ++clipboard_reads;
            return {ClipboardText::Status::too_large, {}};
        }
        return read_clipboard();
    }
    bool clipboard_has_text() override { return clipboard.has_value(); }
    SavedClipboard save_clipboard(std::size_t max_total_bytes) override {
        ++clipboard_reads;
        if (clipboard_held) return {SavedClipboard::Status::failed, {}};
        SavedClipboard saved{SavedClipboard::Status::complete, clipboard_contents()};
        std::size_t total = 0;
        for (const ClipboardFormat& f : saved.formats) total += f.bytes.size();
        if (total > max_total_bytes) {
            saved.status = SavedClipboard::Status::text_only;
            std::erase_if(saved.formats, [](const ClipboardFormat& f) { return f.id != send::CF_UNICODETEXT_ID; });
        }
        return saved;
    }
    bool write_unlisted_clipboard_text(const std::string& text) override {
        return restore_unlisted_clipboard({ClipboardFormat{send::CF_UNICODETEXT_ID, {}, text}});
    }
    bool restore_unlisted_clipboard(const std::vector<ClipboardFormat>& formats) override {
        if (clipboard_held || (fail_clipboard_writes_after && clipboard_writes >= *fail_clipboard_writes_after))
            return false;
        ++clipboard_writes;
        offer = Offer{};
        set_clipboard_formats(formats, true);
        return true;
    }
    bool offer_unlisted_clipboard_text(const std::string& text, std::uint32_t target_process_id) override {
        if (!offers_supported || !write_unlisted_clipboard_text(text)) return false;
        offer = Offer{.active = true, .target_process = target_process_id};
        ++offers;
        if (clipboard_monitor_process) reader_takes_clipboard(*clipboard_monitor_process);
        return true;
    }
    // The last offer's reads, until our next write.
    OfferedTextReads offered_text_reads() override { return offer.reads; }

    // --- state ---
    std::uint32_t clipboard_seq = 1;
    std::optional<std::string> clipboard;              // the Unicode text, as UTF-8
    std::vector<ClipboardFormat> clipboard_formats;    // the other formats, in order
    std::size_t clipboard_text_position = 0;           // the text's place among them
    bool clipboard_unlisted = false;                   // marked for history and managers to pass over
    std::vector<std::string> clipboard_history;        // texts clipboard history recorded
    bool clipboard_held = false;  // another program keeps it open
    std::optional<int> fail_clipboard_writes_after;
    int clipboard_writes = 0, clipboard_reads = 0;
    std::vector<int> brief_read_waits;  // the open wait each bounded read was given
    struct Offer {
        bool active = false;  // the clipboard holds the offered row
        std::uint32_t target_process = 0;
        bool rendered = false;
        OfferedTextReads reads;
    };
    Offer offer;
    int offers = 0;
    bool offers_supported = true;  // false: a desktop without delayed rendering
    // A clipboard manager that ignores the exclusion formats: it reads every offer at once.
    std::optional<std::uint32_t> clipboard_monitor_process;
    // A program that watches the clipboard from the target's own window: it reads each change when
    // that window's thread takes its posted notice (SimDesktop), not at the moment of the write.
    bool target_watches_clipboard = false;

private:
    void end_offer_by_someone_else() {
        if (!offer.active) return;
        offer.active = false;
        offer.reads.replaced = true;
    }
};

}  // namespace relaydesk::sim
