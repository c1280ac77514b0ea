#pragma once
// The status line as a live region: a screen reader reads its new text out when told of a
// change (EVENT_OBJECT_LIVEREGIONCHANGED), without the focus moving. The mark is an annotation
// of the system's accessibility service, which needs COM on the calling thread.
#include <windows.h>

namespace relaydesk::win32 {

class LiveRegion {
public:
    LiveRegion() = default;
    ~LiveRegion() { unmark(); }
    LiveRegion(const LiveRegion&) = delete;
    LiveRegion& operator=(const LiveRegion&) = delete;

    // Marks `control` (polite: read when the reader is idle). False where the service is missing
    // (no COM on the thread, an older system); announce() still raises the change event then.
    bool mark(HWND control);
    // Takes the mark off again; before the control is destroyed.
    void unmark();
    // Tells assistive technology that the control's text changed.
    void announce() const;

private:
    HWND control_ = nullptr;
    bool marked_ = false;
};

}  // namespace relaydesk::win32
