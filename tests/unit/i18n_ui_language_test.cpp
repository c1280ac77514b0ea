// Picking the first-run language from the Windows display language.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/i18n/ui_language.hpp"

namespace relaydesk {
namespace {

// An absent or blank name gives en. Otherwise case and surrounding white space are ignored, and a
// full match wins over the part before the first hyphen, so zh-TW gives zh while pt-PT and pt give
// en, since only pt-BR is offered.
TEST(I18nUiLanguage, ResolvesLocaleNames) {
    const std::vector<std::string> available = {"en", "ja", "pt-BR", "zh"};
    const std::vector<std::pair<std::optional<std::string_view>, std::string>> cases = {
        {std::nullopt, "en"},
        {"", "en"},
        {"   ", "en"},
        {"\u3000\t", "en"},
        {"ja-JP", "ja"},
        {"ja", "ja"},
        {" JA-jp\n", "ja"},
        {"pt-BR", "pt-BR"},
        {"PT-br", "pt-BR"},
        {"pt-PT", "en"},
        {"pt", "en"},
        {"pt_BR", "en"},  // only "-" separates subtags
        {"zh-TW", "zh"},
        {"zh-Hans-CN", "zh"},
        {"fr-FR", "en"},
        {"-JP", "en"},
        {"en-GB", "en"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(resolve_ui_language(name, available), expected) << (name ? std::string(*name) : "(absent)");
    }
}

// The result takes its spelling from the available list, the later of two case variants wins, and
// an empty list gives en.
TEST(I18nUiLanguage, SpellingOfAvailableCodesWins) {
    EXPECT_EQ(resolve_ui_language("de-AT", {"DE"}), "DE");
    EXPECT_EQ(resolve_ui_language("pt-br", {"pt-BR", "PT-br"}), "PT-br");  // the later one
    EXPECT_EQ(resolve_ui_language("ja-JP", {}), "en");
}

}  // namespace
}  // namespace relaydesk
