#include "win32/sent_message_wait.hpp"

namespace relaydesk::win32 {

void wait_answering_sent_messages(DWORD ms) noexcept {
    const ULONGLONG deadline = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        const auto left = static_cast<DWORD>(deadline - now);
        const DWORD waited = MsgWaitForMultipleObjectsEx(0, nullptr, left, QS_SENDMESSAGE, 0);
        if (waited == WAIT_FAILED) {
            Sleep(left);
            return;
        }
        // Peeking delivers the sent messages; the filter leaves every posted message where it is.
        MSG msg;
        if (waited == WAIT_OBJECT_0) PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace relaydesk::win32
