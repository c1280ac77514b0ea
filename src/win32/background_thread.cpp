#include "win32/network.hpp"

#include <windows.h>

#include <system_error>
#include <thread>

#include "win32/system_dll.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
using SetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PCWSTR);
}

void Win32Network::run_in_background(const std::string& name, std::function<void()> work) {
    try {
        std::thread([name, work = std::move(work)] {
            static const auto set_description =
                system_function<SetThreadDescriptionFn>(L"kernel32", "SetThreadDescription");
            if (set_description != nullptr) (void)set_description(GetCurrentThread(), to_wide(name).c_str());
            try {
                work();
            } catch (...) {
                // A worker's failure is its own; the program carries on.
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread: the work is simply not done, as if it had found nothing.
    }
}

}  // namespace relaydesk::win32
