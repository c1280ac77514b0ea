#pragma once
// COM for the calling thread, for as long as the scope lives: the explorer-style file dialogs
// browse through the shell, which wants it.
#include <objbase.h>

namespace relaydesk::win32 {

class ComScope {
public:
    ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (initialised_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialised_;
};

}  // namespace relaydesk::win32
