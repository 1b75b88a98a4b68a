/*
 * Damages a closed data file in one of seven ways for tests that expect the file to be refused.
 * Three kinds hand off to the helpers of DamagedPage.h, and Empty truncates the file to nothing.
 * The rest read the page size and page count from the first 32 bytes and then zero the first page,
 * cut off the last page, or raise the stored count by three. Each path records failures through
 * gtest expectations as well as in its return value, so a caller can stop on false.
 */
#include "platform/testing/DamagedFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/testing/DamagedPage.h"

namespace testsupport {
namespace {

// The file's page size and page count as its header gives them (big-endian at 16 and 28); 0 when unreadable.
struct Header {
    uint32_t pageSize = 0;
    uint32_t pageCount = 0;
};

Header ReadHeader(std::fstream& file) {
    // The buffer starts zeroed and a short read returns the zero header, which DamageDataFile
    // refuses as no data file.
    uint8_t bytes[32] = {};
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    Header header;
    if (!file) return header;
    header.pageSize = bytes[16] << 8 | bytes[17];
    // A stored size of 1 stands for 65536, which two bytes cannot hold.
    if (header.pageSize == 1) header.pageSize = 65536;
    // Each byte is widened before shifting so a top byte of 128 or more cannot reach an int's sign
    // bit; bytes 00 00 01 02 give 258 pages.
    header.pageCount = uint32_t{bytes[28]} << 24 | uint32_t{bytes[29]} << 16 | uint32_t{bytes[30]} << 8 | bytes[31];
    return header;
}

}  // namespace

const char* DamageName(Damage damage) {
    switch (damage) {
        case Damage::LeafPage:
            return "LeafPage";
        case Damage::FirstPageZeroed:
            return "FirstPageZeroed";
        case Damage::CutAtPage:
            return "CutAtPage";
        case Damage::PageCountPastEnd:
            return "PageCountPastEnd";
        case Damage::Empty:
            return "Empty";
        case Damage::KeyBitFlipped:
            return "KeyBitFlipped";
        case Damage::SchemaText:
            return "SchemaText";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

bool DamageDataFile(const std::string& path, Damage damage) {
    if (damage == Damage::LeafPage) return DamageLeafPage(path) > 1;
    if (damage == Damage::KeyBitFlipped) {
        const auto [id, offset] = FindKeyInRecords(path, 0);
        EXPECT_GT(id, 0) << path << " holds no record with a value of key 0";
        if (id <= 0) return false;
        FlipRecordBits(path, id, offset, 0x01);
        // HasFailure sees every failure of the current test so far, not only those FlipRecordBits
        // recorded.
        return !::testing::Test::HasFailure();
    }
    if (damage == Damage::SchemaText) {
        ChangeSchemaText(path, "data BLOB", "dbta BLOB");
        return !::testing::Test::HasFailure();
    }
    if (damage == Damage::Empty) {
        // Empty needs no header, so it is handled before the file is opened.
        const bool cut = ::truncate(path.c_str(), 0) == 0;
        EXPECT_TRUE(cut) << path;
        return cut;
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    const Header header = ReadHeader(file);
    EXPECT_GT(header.pageSize, 0u) << path;
    EXPECT_GT(header.pageCount, 1u) << path << " holds one page";
    // Every kind handled below needs at least two pages and a known page size.
    if (header.pageSize == 0 || header.pageCount <= 1) return false;
    bool done = false;
    switch (damage) {
        case Damage::FirstPageZeroed: {
            const std::vector<char> zeros(header.pageSize, 0);
            file.seekp(0);
            file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
            file.flush();
            done = file.good();
            break;
        }
        case Damage::CutAtPage:
            file.close();
            // The size is computed in off_t before multiplying; with 4096-byte pages and 10 pages
            // the file becomes 36864 bytes.
            done = ::truncate(path.c_str(), static_cast<off_t>(header.pageCount - 1) * header.pageSize) == 0;
            break;
        case Damage::PageCountPastEnd: {
            // Written big-endian at offset 28, where ReadHeader read it: a count of 10 becomes 13.
            const uint32_t count = header.pageCount + 3;
            const char bytes[4] = {static_cast<char>(count >> 24), static_cast<char>(count >> 16),
                                   static_cast<char>(count >> 8), static_cast<char>(count)};
            file.seekp(28);
            file.write(bytes, sizeof bytes);
            file.flush();
            done = file.good();
            break;
        }
        // These kinds returned before the header was read.
        case Damage::LeafPage:
        case Damage::Empty:
        case Damage::KeyBitFlipped:
        case Damage::SchemaText:
            break;
    }
    EXPECT_TRUE(done) << path << " " << DamageName(damage);
    return done;
}

}  // namespace testsupport
