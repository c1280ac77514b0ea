/*
 * Checks mark_access_keys, which puts one '&' access key into each menu label so that no two
 * labels share a key. It also checks access_key, which reads a label's marked key, and
 * clashing_access_keys, which lists keys marked more than once. Each marking case is fed back to
 * clashing_access_keys, so every expected result must also be free of clashes.
 */
#include "core/menus/access_keys.hpp"

#include <gtest/gtest.h>

namespace relaydesk::menus {
namespace {

// One table row: a description that doubles as the failure message, the labels given, and the
// labels expected back with their markers.
struct Case {
    const char* what;
    std::vector<std::string> labels;
    std::vector<std::string> marked;
};

TEST(AccessKeys, MarksOneFreeKeyPerLabel) {
    const std::vector<Case> cases = {
        {"word initials first", {"File", "Edit", "View"}, {"&File", "&Edit", "&View"}},
        {"a later word's initial before an inner letter", {"Send", "Skip row"}, {"&Send", "Skip &row"}},
        {"an inner letter when every initial is taken", {"Find", "Filter"}, {"&Find", "F&ilter"}},
        {"case does not make a second key", {"save", "Sort"}, {"&save", "S&ort"}},
        {"a literal ampersand is doubled", {"Find & Replace..."}, {"&Find && Replace..."}},
        {"no Latin letters: appended before the ellipsis", {"ファイル", "エクスポート..."},
         {"ファイル(&A)", "エクスポート(&B)..."}},
        {"a Latin label out of letters gets a parenthesis after a space", {"A", "a"}, {"&A", "a (&B)"}},
        {"a non-ASCII letter does not start a key", {"Öffnen"}, {"Ö&ffnen"}},
        {"digits are keys too", {"0.5s", "1s"}, {"&0.5s", "&1s"}},
        {"separators stay empty", {"Undo", "", "Redo"}, {"&Undo", "", "&Redo"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mark_access_keys(c.labels), c.marked) << c.what;
        EXPECT_TRUE(clashing_access_keys(mark_access_keys(c.labels)).empty()) << c.what;
    }
}

TEST(AccessKeys, AnAppendedKeyTakesItsLetterFromTheEnglishLabel) {
    // With a second list of hints, a label without Latin letters takes its appended key from the
    // hint at the same position, so 'File' gives the first label '(&F)'.
    EXPECT_EQ(mark_access_keys({"ファイル", "編集"}, {"File", "Edit"}), (std::vector<std::string>{"ファイル(&F)", "編集(&E)"}));
    // The hint's initial is taken: another letter of the hint, then the first free key.
    EXPECT_EQ(mark_access_keys({"Fa", "ファイル", "表示"}, {"", "File", "F"}),
              (std::vector<std::string>{"&Fa", "ファイル(&I)", "表示(&A)"}));
}

TEST(AccessKeys, MoreLabelsThanKeysLeavesTheRestWithoutOne) {
    std::vector<std::string> labels(40, "項目");
    const auto marked = mark_access_keys(labels);
    // Labels without Latin letters get appended keys A to Z and then 0 to 9, 36 keys in all. Index
    // 35 therefore gets '9', and index 36 onward gets none.
    EXPECT_EQ(marked[35], "項目(&9)");
    EXPECT_EQ(marked[36], "項目");
    EXPECT_TRUE(clashing_access_keys(marked).empty());
}

TEST(AccessKeys, ReadsAndComparesMarkedKeys) {
    // A doubled ampersand is a literal and an ampersand at the very end marks nothing. Keys
    // compare without regard to case, so '&Open' and '&options' clash and are reported as 'O'.
    EXPECT_EQ(access_key("Find && &Replace"), 'R');
    EXPECT_EQ(access_key("Fish && chips"), std::nullopt);
    EXPECT_EQ(access_key("trailing&"), std::nullopt);
    EXPECT_EQ(clashing_access_keys({"&Open", "&options", "&Save", "&Send", "&Quit"}), (std::vector<char>{'O', 'S'}));
}

}  // namespace
}  // namespace relaydesk::menus
