/*
 * Checks the INI reader and writer: parse gives a result with ok(), an error message and a
 * Document whose get looks up values by section and key, matching sections exactly and keys in any
 * case; write emits CR LF lines that parse reads back whole.
 */
#include <gtest/gtest.h>

#include "core/ini/ini.hpp"

namespace relaydesk::ini {
namespace {

// Indented lines continue a value, inner blank lines stay as empty lines, a bare CR ends a line,
// and an indented line right after a header is a key.
TEST(Ini, AcceptsTheDocumentedForms) {
    const ParseResult r = parse(
        "# comment\r\n"
        "; another\r\n"
        "[main]\r\n"
        "Key = value with = sign\r\n"
        "other: colon: value\r\n"
        "spaced   =   padded  \r\n"
        "pct = 100%\r\n"
        "multi = first\r\n"
        "   second\r\n"
        "\r\n"
        "\tthird\r\n"
        "empty =\r\n"
        "[Main]\n"
        "key = separate section\r"
        "[x]\n"
        "  indented = key at the start of a section\n");
    ASSERT_TRUE(r.ok()) << r.error.message;
    const Document& d = *r.document;
    EXPECT_EQ(d.get("main", "key"), "value with = sign");
    EXPECT_EQ(d.get("main", "KEY"), "value with = sign");
    EXPECT_EQ(d.get("main", "other"), "colon: value");
    EXPECT_EQ(d.get("main", "spaced"), "padded");
    EXPECT_EQ(d.get("main", "pct"), "100%");
    EXPECT_EQ(d.get("main", "multi"), "first\nsecond\n\nthird");
    EXPECT_EQ(d.get("main", "empty"), "");
    EXPECT_EQ(d.get("Main", "key"), "separate section");
    EXPECT_EQ(d.get("MAIN", "key"), std::nullopt);
    EXPECT_EQ(d.get("x", "key"), std::nullopt);
    EXPECT_EQ(d.get("x", "indented"), "key at the start of a section");
    EXPECT_EQ(d.get("none", "key"), std::nullopt);
}

// A key before any section, a repeated section, keys equal apart from case, a line with no
// separator and an empty key all fail.
TEST(Ini, UnparsableDocuments) {
    for (const char* text : {
             "key = before any section\n[s]\n",
             "[s]\n[s]\n",
             "[s]\nkey = 1\nKEY = 2\n",
             "[s]\njust words\n",
             "[s]\n= no key\n",
             "  indented = before section\n",
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse(text).ok());
    }
}

// The comment line is dropped, yet the indented line after it still continues a rather than
// defining b.
TEST(Ini, CommentInsideAValueDoesNotJoinIt) {
    const ParseResult r = parse("[s]\na = 1\n# note\n  b = 2\n");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.document->get("s", "a"), "1\nb = 2");
}

// A tab before each later line of a value keeps [other] from being read as a header, and each
// section ends with an empty CR LF line.
TEST(Ini, WriterKeepsValuesOnTheirOwnLines) {
    Document d;
    d.sections = {{"s", {{"a", "1"}, {"b", ""}, {"evil", "x\n[other]\nk = v"}}}};
    const std::string text = write(d);
    EXPECT_EQ(text, "[s]\r\na = 1\r\nb = \r\nevil = x\r\n\t[other]\r\n\tk = v\r\n\r\n");
    const ParseResult back = parse(text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.document->get("s", "evil"), "x\n[other]\nk = v");
    EXPECT_EQ(back.document->section("other"), nullptr);
}

}  // namespace
}  // namespace relaydesk::ini
