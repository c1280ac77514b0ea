#pragma once
// Waiting on the UI thread without stalling other programs. A thread that owns windows must keep
// answering messages other threads send it: whoever empties or reads the clipboard sends its owner
// (our clipboard window) WM_DESTROYCLIPBOARD or WM_RENDERFORMAT and waits for the answer, so a plain
// Sleep here holds up the other program's copy for as long as we sleep.
#include <windows.h>

namespace relaydesk::win32 {

// Waits `ms` milliseconds, answering sent messages meanwhile; posted messages (timers, keys) stay
// queued, so nothing of ours runs re-entrantly.
void wait_answering_sent_messages(DWORD ms) noexcept;

// Loads what short waits use, so that the first send does not pay for it.
void prepare_short_waits() noexcept;

}  // namespace relaydesk::win32
