/*
 * Tests the file layer: atomic writes through a temporary beside the target, reads that tell
 * absent, failed and present apart, setting aside broken files, and finding unsaved copies. The
 * fixture picks a fresh temporary directory for each test and removes it afterwards. NthFault
 * hooks in through set_file_faults, so one chosen step of a write or read can be made to fail, and
 * its counters show how often a fault fired and how often the retrying reader paused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/files/file_io.hpp"

namespace relaydesk::files {
namespace {

class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number in the name keeps separate runs apart. The directory is not created
        // here; the first write_file_atomic creates it.
        dir = std::filesystem::temp_directory_path() / ("relaydesk-io-" + std::to_string(std::random_device{}()));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(FileIo, AtomicWriteCreatesDirectoriesAndReplaces) {
    const auto path = dir / "a" / "b" / "file.txt";
    write_file_atomic(path, "one");
    // The length 9 is passed explicitly, so the embedded NUL and the bytes after it are part of
    // the content.
    write_file_atomic(path, std::string("two\0bytes", 9));
    EXPECT_EQ(read_file(path), std::string("two\0bytes", 9));
    // The temporary is the target's name plus ".tmp"; after a successful write it must be gone.
    EXPECT_FALSE(std::filesystem::exists(dir / "a" / "b" / "file.txt.tmp"));
}

TEST_F(FileIo, FailedWriteKeepsTheOldContentAndSaysWhichFile) {
    const auto path = dir / "target";
    // A non-empty directory occupies the target, so the final replace step fails.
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
    // A file that is not there gives nullopt, not an error.
    EXPECT_EQ(keep_aside(path), std::nullopt);
    write_file_atomic(path, "broken");
    const auto first = keep_aside(path);
    ASSERT_TRUE(first);
    write_file_atomic(path, "broken again");
    const auto second = keep_aside(path);
    ASSERT_TRUE(second);
    // Two set-asides in a row get different names, so the second does not overwrite the first.
    EXPECT_NE(*first, *second);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(read_file(*first), "broken");
    EXPECT_EQ(read_file(*second), "broken again");
    EXPECT_TRUE(first->filename().string().starts_with("Relaydesk.dat.unreadable-"));
}

// A read that fails is never content: a folder in the file's place reads as "could not read"
// with the system's reason, not as an empty file, and only a file that is not there is absent.
TEST_F(FileIo, ReadTellsAbsentUnreadableAndBytesApart) {
    std::filesystem::create_directories(dir / "folder");
    write_file_atomic(dir / "empty", "");
    write_file_atomic(dir / "data", std::string("a\0b", 3));
    struct Case {
        std::filesystem::path path;
        FileRead::Outcome outcome;
        std::string bytes;
    };
    // A path below a plain file reads as absent, like a missing folder. A folder in the file's
    // place reads as failed.
    const Case cases[] = {
        {dir / "missing", FileRead::Outcome::absent, ""},
        {dir / "no-such-folder" / "file", FileRead::Outcome::absent, ""},
        {dir / "empty" / "below-a-file", FileRead::Outcome::absent, ""},
        {dir / "folder", FileRead::Outcome::failed, ""},
        {dir / "empty", FileRead::Outcome::bytes, ""},
        {dir / "data", FileRead::Outcome::bytes, std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        const FileRead read = read_whole_file(c.path);
        EXPECT_EQ(read.outcome, c.outcome) << c.path;
        EXPECT_EQ(read.bytes, c.bytes) << c.path;
        if (c.outcome == FileRead::Outcome::failed)
            EXPECT_NE(read.error.find(path_to_utf8(c.path)), std::string::npos) << read.error;
        else
            EXPECT_EQ(read.error, "") << c.path;
    }
    // read_file folds a failed read into nullopt, while probe_file still reports the folder as
    // present.
    EXPECT_EQ(read_file(dir / "folder"), std::nullopt);
    EXPECT_EQ(probe_file(dir / "folder").outcome, FilePresence::Outcome::present);
    EXPECT_EQ(probe_file(dir / "missing").outcome, FilePresence::Outcome::absent);
}

// Fails the nth operation of one kind (counting from 1), or every one from the nth on.
class NthFault final : public FileFaults {
public:
    // Construction registers this object through set_file_faults and destruction passes nullptr,
    // so the hook lasts only for the object's scope.
    NthFault(FileOp op, int nth, bool sticky = false) : op_(op), nth_(nth), sticky_(sticky) { set_file_faults(this); }
    ~NthFault() override { set_file_faults(nullptr); }
    std::optional<std::string> inject(FileOp op, const std::filesystem::path&) override {
        if (op != op_) return std::nullopt;
        ++seen_;
        // With nth 1, a non-sticky fault fails only the first call of its kind; a sticky one fails
        // the first and every call after it.
        if (seen_ == nth_ || (sticky_ && seen_ > nth_)) {
            ++fired;
            return "Injected failure";
        }
        return std::nullopt;
    }
    // Counts each pause the code under test asks for between attempts.
    void pause(std::chrono::milliseconds) override { ++pauses; }
    int fired = 0;
    int pauses = 0;

private:
    FileOp op_;
    int nth_;
    bool sticky_;
    int seen_ = 0;
};

TEST_F(FileIo, EveryWriteStepThatFailsKeepsTheOldFileAndLeavesNoTemporary) {
    const auto path = dir / "sub" / "Relaydesk.dat";
    // The steps of an atomic write, with each one made to fail in turn.
    for (const FileOp op : {FileOp::create_directory, FileOp::open, FileOp::write, FileOp::flush, FileOp::replace}) {
        write_file_atomic(path, "old");
        // The fault is created after the successful write of "old", so it fires on the write of
        // "new".
        NthFault fault(op, 1);
        EXPECT_THROW(write_file_atomic(path, "new"), FileError) << static_cast<int>(op);
        EXPECT_EQ(fault.fired, 1) << static_cast<int>(op);
        // The hook is cleared before checking, so the read and the existence test below run
        // without faults while fault is still alive.
        set_file_faults(nullptr);
        EXPECT_EQ(read_file(path), "old") << static_cast<int>(op);
        EXPECT_FALSE(std::filesystem::exists(dir / "sub" / "Relaydesk.dat.tmp")) << static_cast<int>(op);
    }
}

TEST_F(FileIo, AFailedOrShortReadIsNotContentAndABriefRetryGetsPastIt) {
    const auto path = dir / "Relaydesk.ini";
    write_file_atomic(path, "[settings]\r\nlanguage = de\r\n");
    // short_read makes a read return fewer bytes than the file holds.
    for (const FileOp op : {FileOp::open, FileOp::read, FileOp::short_read}) {
        {
            NthFault fault(op, 1);
            const FileRead once = read_whole_file(path);
            EXPECT_TRUE(once.failed()) << static_cast<int>(op);
            EXPECT_EQ(once.bytes, "") << static_cast<int>(op);
            EXPECT_NE(once.error.find("Relaydesk.ini"), std::string::npos) << once.error;
        }
        {
            NthFault held(op, 1);  // held for a moment only
            const FileRead retried = read_file_retrying(path);
            EXPECT_TRUE(retried.ok()) << static_cast<int>(op);
            EXPECT_EQ(retried.bytes, "[settings]\r\nlanguage = de\r\n");
            // Exactly one pause means the first attempt failed and the second succeeded.
            EXPECT_EQ(held.pauses, 1);
        }
        {
            NthFault held(op, 1, true);  // held for good
            EXPECT_TRUE(read_file_retrying(path).failed()) << static_cast<int>(op);
            // More than one pause means the reader retried several times before reporting failure.
            EXPECT_GT(held.pauses, 1);
        }
    }
}

// A check that fails is "could not tell": the file is neither taken as absent nor replaced.
TEST_F(FileIo, AFailedExistenceCheckNeverLetsAFileBeReplacedUnseen) {
    const auto path = dir / "RelaydeskSnippets.json";
    write_file_atomic(path, "mine");
    {
        NthFault fault(FileOp::exists, 1, true);
        // With every existence check failing, presence is unknown, and setting aside throws rather
        // than going ahead.
        EXPECT_EQ(probe_file(path).outcome, FilePresence::Outcome::unknown);
        EXPECT_THROW(keep_aside_before_replacing(path), FileError);
    }
    EXPECT_EQ(read_file(path), "mine");
    {
        // The move fails, so the file is copied aside and the original stays in place.
        NthFault fault(FileOp::replace, 1);  // cannot be moved: copied aside instead
        keep_aside_before_replacing(path);
    }
    EXPECT_EQ(read_file(path), "mine");
    // Only the original and one aside copy remain; the call that threw earlier left nothing
    // behind.
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
}

// A change that could not be written at exit is put beside its file and found at the next
// start while it is newer than the file; a later save of the file makes it old news.
TEST_F(FileIo, UnsavedCopiesAreFoundUntilTheFileIsSavedAgain) {
    const auto path = dir / "Relaydesk.dat";
    write_file_atomic(path, "old");
    EXPECT_TRUE(newer_unsaved_copies(path).empty());
    const auto copy = unsaved_copy_path(path);
    EXPECT_TRUE(path_to_utf8(copy.filename()).starts_with("Relaydesk.dat.unsaved-")) << copy;
    // The file is backdated by 5 s, so the copy written next is newer than it.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::seconds(5));
    write_file_atomic(copy, "last change");
    // Once a copy exists under the proposed name, the next proposal is a different name.
    EXPECT_NE(unsaved_copy_path(path), copy);
    EXPECT_EQ(newer_unsaved_copies(path), std::vector<std::filesystem::path>{copy});
    // The file is now 5 s newer than the copy, so the copy is no longer reported.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(copy) + std::chrono::seconds(5));
    EXPECT_TRUE(newer_unsaved_copies(path).empty());
}

TEST(FileIoText, BomAndPaths) {
    EXPECT_EQ(strip_utf8_bom("\xEF\xBB\xBFx"), "x");
    // An incomplete BOM is kept as content.
    EXPECT_EQ(strip_utf8_bom("\xEF\xBBx"), "\xEF\xBBx");
    EXPECT_EQ(path_to_utf8(path_from_utf8("dir/日本語.txt")), "dir/日本語.txt");
}

}  // namespace
}  // namespace relaydesk::files
