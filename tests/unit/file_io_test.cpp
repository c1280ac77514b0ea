#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/files/file_io.hpp"

namespace relaydesk::files {
namespace {

class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("relaydesk-io-" + std::to_string(std::random_device{}()));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(FileIo, AtomicWriteCreatesDirectoriesAndReplaces) {
    const auto path = dir / "a" / "b" / "file.txt";
    write_file_atomic(path, "one");
    write_file_atomic(path, std::string("two\0bytes", 9));
    EXPECT_EQ(read_file(path), std::string("two\0bytes", 9));
    EXPECT_FALSE(std::filesystem::exists(dir / "a" / "b" / "file.txt.tmp"));
}

TEST_F(FileIo, FailedWriteKeepsTheOldContentAndSaysWhichFile) {
    const auto path = dir / "target";
    std::filesystem::create_directories(path / "inside");  // a directory cannot be replaced by a file
    try {
        write_file_atomic(path, "new");
        FAIL() << "expected a FileError";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("target"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
}

TEST_F(FileIo, KeepAsideMovesTheFileUnderANewName) {
    const auto path = dir / "Relaydesk.dat";
    EXPECT_EQ(keep_aside(path), std::nullopt);
    write_file_atomic(path, "broken");
    const auto first = keep_aside(path);
    ASSERT_TRUE(first);
    write_file_atomic(path, "broken again");
    const auto second = keep_aside(path);
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(read_file(*first), "broken");
    EXPECT_EQ(read_file(*second), "broken again");
    EXPECT_TRUE(first->filename().string().starts_with("Relaydesk.dat.unreadable-"));
}

TEST(FileIoText, BomAndPaths) {
    EXPECT_EQ(strip_utf8_bom("\xEF\xBB\xBFx"), "x");
    EXPECT_EQ(strip_utf8_bom("\xEF\xBBx"), "\xEF\xBBx");
    EXPECT_EQ(path_to_utf8(path_from_utf8("dir/日本語.txt")), "dir/日本語.txt");
}

}  // namespace
}  // namespace relaydesk::files
