#include "win32/live_region.hpp"

#include <objbase.h>
#include <oleacc.h>

namespace relaydesk::win32 {

namespace {

// The GUIDs are spelled out here so that no import library of the accessibility service is
// linked: the service is reached through COM, at run time.
constexpr GUID ACC_PROP_SERVICES_CLASS = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID ACC_PROP_SERVICES_INTERFACE = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID LIVE_SETTING_PROPERTY = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG POLITE = 1;

class PropertyServices {
public:
    PropertyServices() {
        void* out = nullptr;
        if (SUCCEEDED(CoCreateInstance(ACC_PROP_SERVICES_CLASS, nullptr, CLSCTX_INPROC_SERVER,
                                       ACC_PROP_SERVICES_INTERFACE, &out)))
            services_ = static_cast<IAccPropServices*>(out);
    }
    ~PropertyServices() {
        if (services_ != nullptr) services_->Release();
    }
    PropertyServices(const PropertyServices&) = delete;
    PropertyServices& operator=(const PropertyServices&) = delete;
    IAccPropServices* operator->() const noexcept { return services_; }
    explicit operator bool() const noexcept { return services_ != nullptr; }

private:
    IAccPropServices* services_ = nullptr;
};

}  // namespace

bool LiveRegion::mark(HWND control) {
    unmark();
    control_ = control;
    if (control == nullptr) return false;
    const PropertyServices services;
    if (!services) return false;
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = POLITE;
    marked_ = SUCCEEDED(services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                              LIVE_SETTING_PROPERTY, polite));
    return marked_;
}

void LiveRegion::unmark() {
    if (marked_ && control_ != nullptr && IsWindow(control_)) {
        MSAAPROPID property = LIVE_SETTING_PROPERTY;
        if (const PropertyServices services; services)
            services->ClearHwndProps(control_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property, 1);
    }
    marked_ = false;
    control_ = nullptr;
}

void LiveRegion::announce() const {
    if (control_ != nullptr) NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, control_, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace relaydesk::win32
