// The delivery profiles reader survives any bytes, what it reads survives a write and a read in
// both forms (the file's and a settings export's), and a match never fails.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/send/delivery_profiles.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace relaydesk::send;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const LoadedDeliveryProfiles loaded = delivery_profiles_from_bytes(bytes);
    for (const bool one_line : {false, true}) {
        const LoadedDeliveryProfiles again = delivery_profiles_from_bytes(delivery_profiles_to_bytes(loaded.profiles, one_line));
        if (again.unreadable || again.profiles != loaded.profiles || again.skipped != 0) __builtin_trap();
    }
    for (const DeliveryProfile& p : loaded.profiles) {
        if (p.typing_pace_ms < 0 || p.typing_pace_ms > MAX_TYPING_PACE_MS) __builtin_trap();
        if (p.clipboard_read_wait_ms < MIN_CLIPBOARD_READ_WAIT_MS || p.clipboard_read_wait_ms > MAX_CLIPBOARD_READ_WAIT_MS)
            __builtin_trap();
        if (p.activation_settle_ms < 0 || p.activation_settle_ms > MAX_ACTIVATION_SETTLE_MS) __builtin_trap();
    }
    const std::string_view half = bytes.substr(0, size / 2);
    (void)match_delivery_profile(loaded.profiles, WindowFacts{half, bytes.substr(size / 2)});
    return 0;
}
