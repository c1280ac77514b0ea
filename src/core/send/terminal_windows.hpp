#pragma once
// Terminal windows, told apart by their window class. In a terminal Ctrl+C without a selection
// interrupts the program running there, so capture copies with Ctrl+Insert instead, which
// copies a selection and otherwise does nothing.
#include <string_view>

namespace relaydesk::send {

// True for the window classes of the common terminals (see the list in the .cpp).
// Window class names compare without regard to ASCII case, as Windows compares them.
bool is_terminal_window_class(std::string_view class_name) noexcept;

}  // namespace relaydesk::send
