/*
 * Turns key names, text and screen points into SendInput records for whatever has the focus.
 * key_of maps one name to a virtual key, parse_chord splits a chord at '+' into such keys, and
 * press_keys sends all presses followed by the releases in reverse order, in a single call so that
 * no other input falls between them. type_text sends each UTF-16 unit as a Unicode key event,
 * except line breaks, which become real Enter presses. Mouse helpers scale screen pixels to the
 * absolute 0..65535 range of the whole virtual desktop. Every path ends in send, which reports how
 * many records were requested and accepted, plus an error code.
 */
#include "harness/input.hpp"

#include <cctype>
#include <initializer_list>
#include <vector>
#include <string>

#include "harness/text.hpp"

namespace relaydesk::e2e {

namespace {

// Lowers byte by byte and casts to unsigned char first, so tolower never gets a negative value
// from a UTF-8 byte.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<WORD> key_of(std::string_view name) {
    const std::string n = lower(name);
    // The virtual keys for A-Z and 0-9 equal the upper-case ASCII codes, so "v" gives 'V'.
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(n[0])));
    // Names "f1" to "f24": "f5" gives VK_F1 + 4. stoi stops at the first non-digit, so the digit
    // check rejects forms like "f1x", and the range check rejects "f0" and "f25".
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1]))) {
        const int number = std::stoi(n.substr(1));
        if (n.find_first_not_of("0123456789", 1) == std::string::npos && number >= 1 && number <= 24)
            return static_cast<WORD>(VK_F1 + number - 1);
        return std::nullopt;
    }
    struct Named {
        const char* name;
        WORD vk;
    };
    static constexpr Named kNamed[] = {
        {"ctrl", VK_CONTROL}, {"control", VK_CONTROL}, {"alt", VK_MENU},        {"shift", VK_SHIFT},
        {"win", VK_LWIN},     {"enter", VK_RETURN},    {"return", VK_RETURN},   {"tab", VK_TAB},
        {"esc", VK_ESCAPE},   {"escape", VK_ESCAPE},   {"space", VK_SPACE},     {"backspace", VK_BACK},
        {"delete", VK_DELETE}, {"del", VK_DELETE},     {"insert", VK_INSERT},   {"ins", VK_INSERT},
        {"home", VK_HOME},    {"end", VK_END},         {"pageup", VK_PRIOR},    {"pagedown", VK_NEXT},
        {"up", VK_UP},        {"down", VK_DOWN},       {"left", VK_LEFT},       {"right", VK_RIGHT},
    };
    // Linear search of the table; unknown names, including an empty part, give nothing.
    for (const Named& k : kNamed)
        if (n == k.name) return k.vk;
    return std::nullopt;
}

// These keys carry KEYEVENTF_EXTENDEDKEY so their scan codes name the dedicated keys rather than
// the numeric-keypad keys that share them.
bool is_extended(WORD vk) {
    switch (vk) {
        case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
        case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_LWIN: case VK_RWIN:
            return true;
        default:
            return false;
    }
}

INPUT key_record(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    // Both the virtual key and its scan code are filled in, so a receiver that reads either one
    // sees the same key.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (is_extended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    return in;
}

INPUT unicode_record(wchar_t unit, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    // With KEYEVENTF_UNICODE the UTF-16 unit travels in wScan and wVk stays 0, as INPUT in{}
    // leaves it.
    in.ki.wScan = unit;
    in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    return in;
}

InputResult send(std::vector<INPUT>& records) {
    InputResult result;
    result.requested = records.size();
    if (records.empty()) return result;
    result.sent = SendInput(static_cast<UINT>(records.size()), records.data(), sizeof(INPUT));
    // GetLastError can be zero even when fewer records went through, so ERROR_GEN_FAILURE keeps
    // the result marked as failed.
    if (result.sent != result.requested) result.error = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
    return result;
}

}  // namespace

std::optional<std::vector<WORD>> parse_chord(std::string_view chord) {
    std::vector<WORD> keys;
    size_t start = 0;
    // Using <= means an empty chord or a trailing '+' still produces one empty part, which key_of
    // rejects; for example, "Ctrl+" fails on the empty part after the '+'.
    while (start <= chord.size()) {
        size_t plus = chord.find('+', start);
        // "Ctrl++" means the plus key itself is not supported; a trailing '+' is an error.
        const std::string_view part = chord.substr(start, plus == std::string_view::npos ? chord.npos : plus - start);
        const std::optional<WORD> key = key_of(part);
        if (!key) return std::nullopt;
        keys.push_back(*key);
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    if (keys.empty()) return std::nullopt;
    return keys;
}

InputResult press_keys(const std::vector<WORD>& keys) {
    std::vector<INPUT> records;
    for (WORD vk : keys) records.push_back(key_record(vk, false));
    // Releases run in reverse so the modifiers stay down until the main key is up: Ctrl+Shift+V
    // sends Ctrl, Shift and V down, then V, Shift and Ctrl up.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) records.push_back(key_record(*it, true));
    return send(records);
}

InputResult press_chord(std::string_view chord) {
    const std::optional<std::vector<WORD>> keys = parse_chord(chord);
    // An unparsable chord sends nothing and reports 0 of 0 with ERROR_INVALID_PARAMETER, so ok()
    // is false.
    if (!keys) return InputResult{0, 0, ERROR_INVALID_PARAMETER};
    return press_keys(*keys);
}

InputResult type_text(std::string_view utf8) {
    const std::wstring text = widen(utf8);
    std::vector<INPUT> records;
    for (size_t i = 0; i < text.size(); ++i) {
        // A character outside the BMP is two surrogate units, and each is sent as its own down/up
        // pair.
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            // "\r\n" is consumed as one Enter, while "\n\r" gives two, since each break character
            // is checked on its own.
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            records.push_back(key_record(VK_RETURN, false));
            records.push_back(key_record(VK_RETURN, true));
            continue;
        }
        records.push_back(unicode_record(c, false));
        records.push_back(unicode_record(c, true));
    }
    return send(records);
}

InputResult click_at(POINT screen) { return click_at(screen, MouseButton::left); }

InputResult click_at(POINT screen, MouseButton button) {
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // A virtual desktop only one pixel wide or high would divide by zero below.
    if (width <= 1 || height <= 1) return InputResult{0, 0, ERROR_INVALID_PARAMETER};
    INPUT records[3]{};
    for (INPUT& in : records) {
        in.type = INPUT_MOUSE;
        // The desktop's left edge maps to 0 and its right edge to 65535, and the 64-bit product
        // prevents overflow; for example, on a 1920-pixel desktop starting at 0, x = 960 gives 960
        // * 65535 / 1919 = 32784.
        in.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x - left) * 65535) / (width - 1));
        in.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y - top) * 65535) / (height - 1));
        in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    }
    // The first record moves the pointer to the point, and the next two press and release the
    // button there.
    records[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    const bool left_button = button == MouseButton::left;
    records[1].mi.dwFlags |= left_button ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
    records[2].mi.dwFlags |= left_button ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
    std::vector<INPUT> list(std::begin(records), std::end(records));
    return send(list);
}

InputResult click_window(HWND window, std::optional<POINT> client_point) {
    return click_window(window, client_point, MouseButton::left);
}

InputResult click_window(HWND window, std::optional<POINT> client_point, MouseButton button) {
    RECT client{};
    if (!GetClientRect(window, &client)) return InputResult{0, 0, GetLastError()};
    // Without a point the click goes to the centre of the client area, for example (200, 150) for
    // a 400 x 300 client.
    POINT p = client_point.value_or(POINT{(client.right - client.left) / 2, (client.bottom - client.top) / 2});
    if (!ClientToScreen(window, &p)) return InputResult{0, 0, ERROR_INVALID_WINDOW_HANDLE};
    return click_at(p, button);
}

namespace {
// Mouse records at an absolute point of the virtual desktop, one per flag.
InputResult mouse_at(POINT screen, std::initializer_list<DWORD> flags) {
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    if (width <= 1 || height <= 1) return InputResult{0, 0, ERROR_INVALID_PARAMETER};
    std::vector<INPUT> records;
    // One record per flag, in the order given, all at the same point and sent in one call.
    for (const DWORD flag : flags) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x - left) * 65535) / (width - 1));
        in.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y - top) * 65535) / (height - 1));
        in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | flag;
        records.push_back(in);
    }
    return send(records);
}
}  // namespace

InputResult key_down(WORD vk) {
    std::vector<INPUT> records{key_record(vk, false)};
    return send(records);
}

InputResult key_up(WORD vk) {
    std::vector<INPUT> records{key_record(vk, true)};
    return send(records);
}

// Each helper moves first, so the press or release happens at the given point rather than wherever
// the pointer was.
InputResult left_down_at(POINT screen) { return mouse_at(screen, {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN}); }
InputResult move_to(POINT screen) { return mouse_at(screen, {MOUSEEVENTF_MOVE}); }
InputResult left_up_at(POINT screen) { return mouse_at(screen, {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTUP}); }
InputResult double_click_at(POINT screen) {
    // Down, up, down and up in a single call arrive close together, so the system can count them
    // as a double click.
    return mouse_at(screen, {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN,
                             MOUSEEVENTF_LEFTUP});
}

POINT screen_point(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
}

}  // namespace relaydesk::e2e
