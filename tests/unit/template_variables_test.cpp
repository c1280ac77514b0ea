/*
 * Tests how placeholders are found in and filled into rows of command text. A placeholder is a
 * word made of letters, digits and underscores inside double braces, with no spaces or other
 * characters; combining marks do not count. Names are case-sensitive and each is listed once, in
 * the order first seen across the rows. Substitution is one literal pass: only names with a value
 * are replaced, and the inserted text is never scanned again.
 */
#include "core/templates/template_variables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk::templates {
namespace {

using Rows = std::vector<std::string>;

TEST(TemplateVariables, ExtractsDistinctNamesInOrder) {
    struct Case {
        Rows rows;
        Rows names;
    };
    // Extra braces around a valid placeholder are left as text, so "{{{user}}}" still yields user;
    // unclosed or single-braced forms yield nothing.
    const Case cases[] = {
        {{"login {{user}} on {{host}}", "ping {{host}}"}, {"user", "host"}},
        {{"{{ user }}", "{user}", "{{}}", "{{a b}}", "{{a-b}}"}, {}},
        {{"{{{user}}}"}, {"user"}},
        {{"{{User}} {{user}}"}, {"User", "user"}},
        {{"{{\u540D\u524D}} {{caf\u00E9_2}} {{\u0661}}"}, {"\u540D\u524D", "caf\u00E9_2", "\u0661"}},
        {{"{{a}}{{b}}", "{{b}}{{a}}"}, {"a", "b"}},
        {{"{{a}}}}", "{{{{b}}"}, {"a", "b"}},
        {{"{{x", "x}}", "{{x}"}, {}},
        {{"{{e\u0301}}"}, {}},  // a combining mark is not a word character
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(extract_template_variables(c.rows), c.names) << c.rows.size();
}

TEST(TemplateVariables, AppliesValuesLiterally) {
    struct Case {
        Rows rows;
        TemplateValues values;
        Rows expected;
    };
    // Values go in exactly as given: backslash and dollar sequences that other replacement engines
    // treat specially are copied, as are empty and blank values. Unknown names stay as written.
    const Case cases[] = {
        {{"login {{user}} on {{host}}", "ping {{host}}"},
         {{"host", "db1"}},
         {"login {{user}} on db1", "ping db1"}},
        {{"{{{user}}}"}, {{"user", "x"}}, {"{x}"}},
        {{"{{user}}"}, {{"user", "{{host}}"}, {"host", "h"}}, {"{{host}}"}},  // never expanded again
        {{"{{User}} {{user}}"}, {{"user", "u"}}, {"{{User}} u"}},
        {{"{{a}}{{a}}-{{b}}"}, {{"a", "1"}}, {"11-{{b}}"}},
        {{"{{a}}"}, {{"a", ""}}, {""}},
        {{"{{a}}"}, {{"a", "  "}}, {"  "}},
        {{"\\1 {{a}} $1"}, {{"a", "\\g<0> $&"}}, {"\\1 \\g<0> $& $1"}},
        {{"{{ a }}", "plain"}, {{"a", "x"}}, {"{{ a }}", "plain"}},
        {{"\u65E5{{\u540D}}\u672C"}, {{"\u540D", "\U0001F600"}}, {"\u65E5\U0001F600\u672C"}},
    };
    for (const auto& c : cases) EXPECT_EQ(apply_template_variables(c.rows, c.values), c.expected) << c.rows[0];
}

TEST(TemplateVariables, SecondApplyChangesNothing) {
    const Rows rows{"ssh {{user}}@{{host}}"};
    const TemplateValues values{{"user", "root"}, {"host", "db1"}};
    const Rows once = apply_template_variables(rows, values);
    EXPECT_EQ(once, Rows{"ssh root@db1"});
    // Once every placeholder has been filled, a second pass finds nothing left to replace.
    EXPECT_EQ(apply_template_variables(once, values), once);
}

}  // namespace
}  // namespace relaydesk::templates
