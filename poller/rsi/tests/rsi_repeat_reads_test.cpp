// The readers' memory across processes: what one poll saves the next one loads, reader by reader, and a
// value it cannot read counts as missing rather than as an event, and is listed for the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "poller/rsi/RsiRepeatReads.h"

namespace poller {
namespace {

TRsiDataLogRecord Element(uint8_t seed) {
    TRsiDataLogRecord e{};
    for (size_t i = 0; i < e.size(); ++i) e[i] = static_cast<uint8_t>(seed + i * 7);
    return e;
}

class RsiRepeatReadsTest : public ::testing::Test {
protected:
    RsiRepeatReadsTest()
        : folder_(std::filesystem::path(::testing::TempDir()) / ("rsirepeat-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~RsiRepeatReadsTest() override { std::filesystem::remove_all(folder_); }
    std::string File() const { return (folder_ / kRsiRepeatFile).string(); }

    std::filesystem::path folder_;
};

TEST_F(RsiRepeatReadsTest, EachReaderLoadsWhatWasSavedForIt) {
    TRsiRepeatReads memory(File());
    TRsiReaderMemory saved;
    saved.owed = true;
    saved.held = {Element(1), Element(2)};
    saved.last = Element(2);
    saved.writing = TRsiRecordWrite{std::string("0400\r\n\0x", 8), 66, -1, Element(3), true, "0400\x1fPlant"};
    memory.Save({1, 13, 3}, saved);
    memory.Save({2, 23, 3}, TRsiReaderMemory{true, {}, Element(9), std::nullopt, {}});

    const TRsiReaderMemory loaded = TRsiRepeatReads(File()).Load({1, 13, 3});
    EXPECT_TRUE(loaded.owed);
    EXPECT_EQ(loaded.held, saved.held);
    EXPECT_EQ(loaded.last, saved.last);
    ASSERT_TRUE(loaded.writing);
    EXPECT_EQ(loaded.writing->record, saved.writing->record);
    EXPECT_EQ(loaded.writing->punchFileSize, 66);
    EXPECT_EQ(loaded.writing->backupSize, -1);
    EXPECT_EQ(loaded.writing->element, Element(3));
    EXPECT_TRUE(loaded.writing->accessRow);
    EXPECT_EQ(loaded.writing->owedRow, "0400\x1fPlant");

    const TRsiReaderMemory other = memory.Load({2, 23, 3});
    EXPECT_TRUE(other.owed);
    EXPECT_TRUE(other.held.empty());
    EXPECT_EQ(other.last, Element(9));
    EXPECT_FALSE(other.writing);
    EXPECT_FALSE(memory.Load({1, 14, 4}).owed);

    // An empty memory leaves no key of that reader behind.
    memory.Save({1, 13, 3}, TRsiReaderMemory{});
    std::ifstream in(File());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("Location 1 Terminal 13"), std::string::npos) << text;
    EXPECT_NE(text.find("Location 2 Terminal 23"), std::string::npos) << text;
}

// A memory kept under the reader's number by an earlier poller is the terminal's until its first save, which
// drops the older keys; from then on a new number does not lose it.
TEST_F(RsiRepeatReadsTest, AMemoryUnderTheReadersNumberIsTakenOver) {
    const std::string element(56, 'A');
    std::ofstream(File()) << "[Owed Events]\n"
                          << "Location 1 Reader 3=1\n"
                          << "Location 1 Reader 3 Last=" << element << "\n"
                          << "Location 1 Reader 3 Writing=12 66 " << element << " 3031 ACCESS\n";
    TRsiRepeatReads memory(File());
    TRsiReaderMemory loaded = memory.Load({1, 13, 3});
    EXPECT_TRUE(loaded.owed);
    ASSERT_TRUE(loaded.last);
    ASSERT_TRUE(loaded.writing);
    EXPECT_TRUE(loaded.writing->accessRow);
    EXPECT_EQ(loaded.writing->owedRow, "");  // the names were not kept then: the row takes those set
    loaded.writing.reset();
    memory.Save({1, 13, 3}, loaded);

    std::ifstream in(File());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("Reader 3"), std::string::npos) << text;
    const TRsiReaderMemory renumbered = memory.Load({1, 13, 5});
    EXPECT_TRUE(renumbered.owed);
    EXPECT_EQ(renumbered.last, loaded.last);
    EXPECT_FALSE(memory.Load({1, 14, 3}).owed);
}

TEST_F(RsiRepeatReadsTest, ValuesThatCannotBeReadCountAsMissingAndAreListed) {
    const std::string element(56, 'A');
    std::ofstream(File()) << "[Owed Events]\n"
                          << "Location 1 Reader 3=yes\n"
                          << "Location 1 Reader 3 Held=" << element << "A\n"            // half a byte more
                          << "Location 1 Reader 3 Last=" << element << element << "\n"  // two elements
                          << "Location 1 Reader 3 Writing=12 x " << element << " 3031\n";
    const TRsiReaderMemory loaded = TRsiRepeatReads(File()).Load({1, 13, 3});
    EXPECT_FALSE(loaded.owed);
    EXPECT_TRUE(loaded.held.empty());
    EXPECT_FALSE(loaded.last);
    EXPECT_FALSE(loaded.writing);
    std::vector<std::string> unreadable;
    for (const TRsiUnreadableEntry& entry : loaded.unreadable) unreadable.push_back(entry.key + "=" + entry.text);
    EXPECT_EQ(unreadable,
              (std::vector<std::string>{"Location 1 Reader 3=yes", "Location 1 Reader 3 Held=" + element + "A",
                                        "Location 1 Reader 3 Last=" + element + element,
                                        "Location 1 Reader 3 Writing=12 x " + element + " 3031"}));
    // What was read whole is not listed.
    TRsiRepeatReads memory(File());
    memory.Save({1, 13, 3}, TRsiReaderMemory{true, {Element(1)}, Element(1), std::nullopt, {}});
    EXPECT_TRUE(memory.Load({1, 13, 3}).unreadable.empty());
}

}  // namespace
}  // namespace poller
