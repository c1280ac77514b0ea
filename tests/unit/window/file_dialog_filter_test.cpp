/*
 * Checks file_dialog_filter, which joins description and pattern pairs into one string with a NUL
 * after each part and a second NUL at the end. It also checks file_dialog_default_extension, which
 * strips a leading dot or star-dot.
 */
#include "core/window/file_dialog_filter.hpp"

#include <gtest/gtest.h>

namespace relaydesk::layout {
namespace {

using namespace std::string_literals;

TEST(FileDialogFilter, PairsEndedByNulAndTheListByASecondNul) {
    EXPECT_EQ(file_dialog_filter({{"CSV files", "*.csv"}, {"All files", "*.*"}}),
              "CSV files\0*.csv\0All files\0*.*\0\0"s);
    EXPECT_EQ(file_dialog_filter({{"Markdown files", "*.md"}}), "Markdown files\0*.md\0\0"s);
}

TEST(FileDialogFilter, UnusableTypesAndEmbeddedNulsCannotCutTheList) {
    EXPECT_EQ(file_dialog_filter({}), "");
    EXPECT_EQ(file_dialog_filter({{"Nothing", ""}}), "");
    // A pair with no pattern is dropped, and a pair with no description uses its pattern as the
    // description.
    EXPECT_EQ(file_dialog_filter({{"Nothing", ""}, {"", "*.txt"}}), "*.txt\0*.txt\0\0"s);
    // Embedded NULs are removed from both halves, so they cannot end the list early.
    EXPECT_EQ(file_dialog_filter({{"CSV\0 files"s, "*.c\0sv"s}, {"All", "*.*"}}),
              "CSV files\0*.csv\0All\0*.*\0\0"s);
}

TEST(FileDialogFilter, DefaultExtensionWithoutTheDot) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{".csv", "csv"}, {"csv", "csv"}, {".md", "md"}, {"*.md", "md"}, {"", ""}, {".", ""},
                 {".tar.gz", "tar.gz"}};
    // Only the leading marker is removed: ".tar.gz" keeps its inner dot, and a lone "." leaves
    // nothing.
    for (const auto& c : cases) EXPECT_EQ(file_dialog_default_extension(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace relaydesk::layout
