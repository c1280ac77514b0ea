#pragma once
// Filling a message's named fields: "{name}" takes the value supplied under that name, "{{" and
// "}}" stand for single braces.
#include <concepts>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace relaydesk {

// A value for a message field, held as the text it shows: strings as they are, integers in
// decimal, an error by its message text.
class TrValue {
public:
    TrValue(std::string text) : text_(std::move(text)) {}
    TrValue(std::string_view text) : text_(text) {}
    TrValue(const char* text) : text_(text != nullptr ? text : "") {}
    // bool and the character types are left out on purpose: 'x' or true as a number would be a bug.
    template <std::integral T>
        requires(!std::same_as<std::remove_cv_t<T>, bool> && !std::same_as<std::remove_cv_t<T>, char> &&
                 !std::same_as<std::remove_cv_t<T>, wchar_t> && !std::same_as<std::remove_cv_t<T>, char8_t> &&
                 !std::same_as<std::remove_cv_t<T>, char16_t> && !std::same_as<std::remove_cv_t<T>, char32_t>)
    TrValue(T number) : text_(std::to_string(number)) {}
    TrValue(const std::exception& error) : text_(error.what()) {}

    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

using TrArg = std::pair<std::string_view, TrValue>;

// The text with every field replaced and every doubled brace made single, or empty when the
// text names a value that was not supplied, has an empty or numbered field, or has an unpaired
// brace. Values the text does not name are ignored; of two values with one name the later counts.
std::optional<std::string> format_message(std::string_view text, std::span<const TrArg> values);

// Several messages on one status line, " / " between them; empty parts are left out.
std::string join_messages(std::span<const std::string> parts);

}  // namespace relaydesk
