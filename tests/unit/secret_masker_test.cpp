#include "core/masking/secret_masker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk::masking {
namespace {

const std::string ANTHROPIC = "sk-ant-api03-Ab_cD-ef0123456789ghijKL";
const std::string OPENAI = "sk-abcdefghij0123456789";
const std::string AWS = "AKIAIOSFODNN7EXAMPLE";
const std::string GOOGLE = "AIzaSyA-1234567890abcdefghijklmnopq_rst";  // 35 after the prefix
const std::string PEM_RSA =
    "-----BEGIN RSA PRIVATE KEY-----\nMIIEowIBAAKCAQEA7\nb3BlbnNzaC1rZXk=\n-----END RSA PRIVATE "
    "KEY-----";

struct ShapeCase {
    const char* name;
    std::string secret;
};

class SecretMaskerShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SecretMaskerShapeTest, MasksTheWholeShapeOnly) {
    SecretMasker masker;
    EXPECT_EQ(masker.mask("key: " + GetParam().secret + " end"), "key: [MASKED-1] end");
    ASSERT_EQ(masker.mapping().size(), 1u);
    EXPECT_EQ(masker.mapping()[0].first, "[MASKED-1]");
    EXPECT_EQ(masker.mapping()[0].second, GetParam().secret);
}

INSTANTIATE_TEST_SUITE_P(
    SecretMasker, SecretMaskerShapeTest,
    ::testing::Values(
        ShapeCase{"Anthropic", ANTHROPIC},
        // Its tail has the generic key's shape, but the key is replaced whole first.
        ShapeCase{"AnthropicWithGenericTail", "sk-ant-api03-xsk-ABCDEFGHIJKLMNOPQRSTUV"},
        ShapeCase{"OpenAi", OPENAI}, ShapeCase{"Aws", AWS},
        ShapeCase{"GitHubPersonal", "ghp_" + std::string(36, 'a')},
        ShapeCase{"GitHubOAuth", "gho_0123456789ABCDEFghij"},
        ShapeCase{"GitHubUserToServer", "ghu_0123456789ABCDEFghij"},
        ShapeCase{"GitHubServer", "ghs_0123456789ABCDEFghij"},
        ShapeCase{"GitHubRefresh", "ghr_0123456789ABCDEFghij"},
        ShapeCase{"GitHubFineGrained", "github_pat_11ABCDEFG0_123456789abcdefghij"},
        ShapeCase{"Google", GOOGLE}, ShapeCase{"SlackBot", "xoxb-1234567890-abcdef"},
        ShapeCase{"SlackUser", "xoxp-12345-67890"}, ShapeCase{"SlackApp", "xoxa-2-0123456789"},
        ShapeCase{"SlackRefresh", "xoxr-0123456789"}, ShapeCase{"SlackSession", "xoxs-0123456789"},
        ShapeCase{"Jwt",
                  "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_"
                  "XgL0n3I9PlFUP0THsR8U"},
        ShapeCase{"PemRsa", PEM_RSA},
        ShapeCase{"PemUntyped", "-----BEGIN PRIVATE KEY-----\r\nabc\r\n-----END PRIVATE KEY-----"},
        ShapeCase{"PemOpenSshEndedByOtherType",
                  "-----BEGIN OPENSSH PRIVATE KEY-----\nx\n-----END EC PRIVATE KEY-----"},
        ShapeCase{"PemDsa", "-----BEGIN DSA PRIVATE KEY----------END DSA PRIVATE KEY-----"}),
    [](const ::testing::TestParamInfo<ShapeCase>& param_info) {
        return std::string(param_info.param.name);
    });

struct BoundCase {
    const char* name;
    std::string text;
    std::string expected;
};

class SecretMaskerBoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(SecretMaskerBoundTest, HonoursLengthsAndAlphabets) {
    SecretMasker masker;
    EXPECT_EQ(masker.mask(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    SecretMasker, SecretMaskerBoundTest,
    ::testing::Values(
        BoundCase{"GenericTooShort", "sk-abcdefghij012345678", "sk-abcdefghij012345678"},
        BoundCase{"GenericStopsAtHyphen", "sk-abcdefghij0123456789-x", "[MASKED-1]-x"},
        BoundCase{"AwsExactlySixteen", AWS + "Z9", "[MASKED-1]Z9"},
        BoundCase{"AwsFifteen", "AKIAIOSFODNN7EXAMP", "AKIAIOSFODNN7EXAMP"},
        BoundCase{"AwsLowerCase", "akiaiosfodnn7example", "akiaiosfodnn7example"},
        BoundCase{"GoogleExactlyThirtyFive", GOOGLE + "XY", "[MASKED-1]XY"},
        BoundCase{"GoogleThirtyFour", GOOGLE.substr(0, GOOGLE.size() - 1),
                  GOOGLE.substr(0, GOOGLE.size() - 1)},
        BoundCase{"GitHubUnknownType", "ghx_0123456789ABCDEFghij", "ghx_0123456789ABCDEFghij"},
        BoundCase{"GitHubNineteen", "ghp_0123456789ABCDEFghi", "ghp_0123456789ABCDEFghi"},
        BoundCase{"SlackNine", "xoxb-123456789", "xoxb-123456789"},
        BoundCase{"SlackUnknownType", "xoxz-1234567890", "xoxz-1234567890"},
        BoundCase{"JwtShortSegment", "eyJhbGciOiJ.eyJzdWIiOiIx.short",
                  "eyJhbGciOiJ.eyJzdWIiOiIx.short"},
        BoundCase{"JwtNeedsBrace", "abJhbGciOiJIUz.eyJzdWIiOiIxMjM0.dozjgNryP4J3",
                  "abJhbGciOiJIUz.eyJzdWIiOiIxMjM0.dozjgNryP4J3"},
        BoundCase{"PemPublicKey", "-----BEGIN PUBLIC KEY-----\nx\n-----END PUBLIC KEY-----",
                  "-----BEGIN PUBLIC KEY-----\nx\n-----END PUBLIC KEY-----"},
        BoundCase{"PemUnterminated", "-----BEGIN PRIVATE KEY-----\nx",
                  "-----BEGIN PRIVATE KEY-----\nx"},
        // No word boundary: a shape inside a longer word is masked from its start.
        BoundCase{"InsideWord", "mykey" + AWS + " and token" + OPENAI,
                  "mykey[MASKED-2] and token[MASKED-1]"},
        // Two key blocks are two secrets: the shortest span ends at the first END line.
        BoundCase{
            "TwoPemBlocks",
            PEM_RSA + "\ntext\n-----BEGIN EC PRIVATE KEY-----\nxy\n-----END EC PRIVATE KEY-----",
            "[MASKED-1]\ntext\n[MASKED-2]"},
        BoundCase{"NoSecret", "plain text [MASKED] sk- AKIA", "plain text [MASKED] sk- AKIA"}),
    [](const ::testing::TestParamInfo<BoundCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(SecretMasker, SameSecretKeepsItsPlaceholderAcrossCalls) {
    SecretMasker masker;
    EXPECT_EQ(masker.mask(OPENAI + " and " + OPENAI), "[MASKED-1] and [MASKED-1]");
    EXPECT_EQ(masker.mask("again " + OPENAI), "again [MASKED-1]");
    EXPECT_EQ(masker.mask(AWS + " " + OPENAI), "[MASKED-2] [MASKED-1]");
    EXPECT_EQ(masker.mapping().size(), 2u);
}

TEST(SecretMasker, UnmaskRestoresHeldPlaceholdersOnly) {
    SecretMasker masker;
    const std::string row = "use " + ANTHROPIC + " with " + AWS + "\n" + PEM_RSA;
    const std::string masked = masker.mask(row);
    EXPECT_EQ(masked, "use [MASKED-1] with [MASKED-2]\n[MASKED-3]");
    EXPECT_EQ(masker.unmask(masked), row);
    EXPECT_EQ(masker.unmask("Use [MASKED-1] here"), "Use " + ANTHROPIC + " here");
    EXPECT_EQ(masker.unmask("[MASKED-99] [MASKED-01] [MASKED-] [MASKED-2"),
              "[MASKED-99] [MASKED-01] [MASKED-] [MASKED-2");
    EXPECT_EQ(masker.unmask("[MASKED-[MASKED-2]]"), "[MASKED-" + AWS + "]");
    EXPECT_EQ(masker.unmask("[MASKED-99999999999999999999999]"),
              "[MASKED-99999999999999999999999]");
    EXPECT_EQ(masker.unmask("nothing here"), "nothing here");
}

TEST(SecretMasker, KeyBlockAroundAnotherSecretRestoresWhole) {
    // The Google key inside the block is masked first; the block's placeholder must still
    // give back the original block, not one with a placeholder inside.
    SecretMasker masker;
    const std::string block =
        "-----BEGIN PRIVATE KEY-----\n" + GOOGLE + "\n-----END PRIVATE KEY-----";
    const std::string masked = masker.mask(block);
    EXPECT_EQ(masked, "[MASKED-2]");
    EXPECT_EQ(masker.unmask(masked), block);
    EXPECT_EQ(masker.mask(block), "[MASKED-2]");
}

TEST(SecretMasker, ClearForgetsAndRestartsNumbering) {
    SecretMasker masker;
    EXPECT_EQ(masker.clear(), 0u);
    masker.mask(OPENAI + " " + AWS + " " + GOOGLE);
    EXPECT_EQ(masker.clear(), 3u);
    EXPECT_TRUE(masker.mapping().empty());
    EXPECT_EQ(masker.unmask("[MASKED-1]"), "[MASKED-1]");
    EXPECT_EQ(masker.mask(GOOGLE), "[MASKED-1]");
    EXPECT_EQ(masker.unmask("[MASKED-1]"), GOOGLE);
}

TEST(SecretMasker, UserPatternsReplaceTheBuiltInShapes) {
    SecretMasker masker(std::vector<std::string>{"token=\\w+"});
    EXPECT_EQ(masker.mask("token=abc " + OPENAI), "[MASKED-1] " + OPENAI);
    EXPECT_EQ(masker.pattern_count(), 1u);
}

TEST(SecretMasker, UserPatternsThatDoNotCompileAreLeftOut) {
    SecretMasker none(std::vector<std::string>{"(unclosed", "[z-a]"});
    EXPECT_EQ(none.pattern_count(), 0u);
    EXPECT_EQ(none.mask(OPENAI), OPENAI);

    SecretMasker some(std::vector<std::string>{"(bad", "pin:\\d{4}"});
    EXPECT_EQ(some.mask("pin:1234"), "[MASKED-1]");
}

TEST(SecretMasker, EmptyMatchesHideNothing) {
    SecretMasker masker(std::vector<std::string>{"x*"});
    EXPECT_EQ(masker.mask("abxxc"), "ab[MASKED-1]c");
    EXPECT_EQ(masker.mapping().size(), 1u);
}

TEST(SecretMasker, LaterPatternNeverCutsAPlaceholder) {
    SecretMasker masker(std::vector<std::string>{"secret\\d", "\\d\\]", "MASKED"});
    const std::string row = "secret1 and 1] and MASKED";
    const std::string masked = masker.mask(row);
    EXPECT_EQ(masked, "[MASKED-1] and [MASKED-2] and [MASKED-3]");
    EXPECT_EQ(masker.unmask(masked), row);
}

TEST(SecretMasker, APatternWhoseSearchCannotFinishStopsMaskingAndChangesNothing) {
    // Nested repetition backtracks without end on a long run of "x" before the token; the
    // engine's limit stops it before it ever reaches the token that follows.
    const std::string runaway = R"((?:x+x+)+yTOKEN\d+)";
    SecretMasker masker(std::vector<std::string>{"pin-\\d{4}", runaway});
    EXPECT_EQ(masker.mask("pin-1111"), "[MASKED-1]");
    const std::string row = "pin-2222 " + std::string(32, 'x') + " xyTOKEN918273";
    try {
        masker.mask(row);
        FAIL() << "masking went on past a search that did not finish";
    } catch (const MaskingError& e) {
        EXPECT_EQ(e.pattern(), runaway);
        EXPECT_NE(std::string(e.what()).find("limit"), std::string::npos) << e.what();
    }
    // The placeholder the first pattern handed out in the failed call is given back.
    EXPECT_EQ(masker.mapping().size(), 1u);
    EXPECT_EQ(masker.mask("pin-3333 xxyTOKEN1"), "[MASKED-2] [MASKED-3]");
}

TEST(SecretMasker, PathUsesTheDataDirectory) {
    EXPECT_EQ(default_secret_patterns_path("/data"),
              std::filesystem::path("/data") / "secret_patterns.txt");
}

}  // namespace
}  // namespace relaydesk::masking
