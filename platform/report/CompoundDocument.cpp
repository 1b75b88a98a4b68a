#include "platform/report/CompoundDocument.h"

#include "platform/report/ECrpeError.h"
#include "platform/report/SheetCells.h"

namespace report {

namespace {

constexpr size_t kSector = 512;
constexpr size_t kEntriesPerFatSector = kSector / 4;
constexpr unsigned long kFreeSector = 0xFFFFFFFF;
constexpr unsigned long kEndOfChain = 0xFFFFFFFE;
constexpr unsigned long kFatSector = 0xFFFFFFFD;
constexpr unsigned long kNoStream = 0xFFFFFFFF;

// A directory entry of 128 bytes.
std::string Entry(const std::string& name, unsigned type, unsigned long child, unsigned long start,
                  unsigned long size) {
    std::string entry;
    for (char c : name) PutU16(entry, static_cast<unsigned char>(c));
    entry.resize(64, '\0');
    PutU16(entry, name.empty() ? 0 : static_cast<unsigned>(2 * (name.size() + 1)));
    PutU8(entry, type);
    PutU8(entry, 1);           // black
    PutU32(entry, kNoStream);  // left sibling
    PutU32(entry, kNoStream);  // right sibling
    PutU32(entry, child);
    entry.append(16, '\0');  // class id
    PutU32(entry, 0);        // state bits
    entry.append(16, '\0');  // creation and modification times
    PutU32(entry, start);
    PutU32(entry, size);
    PutU32(entry, 0);  // size, high part
    return entry;
}

}  // namespace

std::string WriteCompoundDocument(const std::string& streamName, std::string stream) {
    if (stream.size() < kCompoundSmallStreamLimit) stream.resize(kCompoundSmallStreamLimit, '\0');
    const size_t streamSize = stream.size();
    const size_t streamSectors = (streamSize + kSector - 1) / kSector;
    stream.resize(streamSectors * kSector, '\0');
    // Sectors: the stream, the directory, then the allocation table, which also maps its own sectors.
    size_t fatSectors = 1;
    while (streamSectors + 1 + fatSectors > fatSectors * kEntriesPerFatSector) ++fatSectors;
    const size_t directorySector = streamSectors;
    const size_t firstFatSector = streamSectors + 1;
    // The header's list of allocation sectors has room for 109, which map some 7 MB.
    if (fatSectors > 109)
        throw ECrpeError(TCrpeErrorNumber::ceOutput,
                         "Export failed: a stream of " + std::to_string(streamSize) + " bytes is too large");
    std::string header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');
    PutU16(header, 0x003E);
    PutU16(header, 0x0003);
    PutU16(header, 0xFFFE);
    PutU16(header, 9);  // sector size 2^9
    PutU16(header, 6);  // mini sector size 2^6
    header.append(6, '\0');
    PutU32(header, 0);  // directory sectors (version 3: 0)
    PutU32(header, static_cast<unsigned long>(fatSectors));
    PutU32(header, static_cast<unsigned long>(directorySector));
    PutU32(header, 0);
    PutU32(header, kCompoundSmallStreamLimit);
    PutU32(header, kEndOfChain);  // no mini allocation table
    PutU32(header, 0);
    PutU32(header, kEndOfChain);  // no further allocation-table list
    PutU32(header, 0);
    for (size_t i = 0; i < 109; ++i)
        PutU32(header, i < fatSectors ? static_cast<unsigned long>(firstFatSector + i) : kFreeSector);

    std::string directory = Entry("Root Entry", 5, 1, kEndOfChain, 0);
    directory += Entry(streamName, 2, kNoStream, 0, static_cast<unsigned long>(streamSize));
    directory += Entry("", 0, kNoStream, 0, 0);
    directory += Entry("", 0, kNoStream, 0, 0);

    std::string fat;
    for (size_t s = 0; s < streamSectors; ++s)
        PutU32(fat, s + 1 < streamSectors ? static_cast<unsigned long>(s + 1) : kEndOfChain);
    PutU32(fat, kEndOfChain);  // the directory
    for (size_t f = 0; f < fatSectors; ++f) PutU32(fat, kFatSector);
    while (fat.size() < fatSectors * kSector) PutU32(fat, kFreeSector);

    return header + stream + directory + fat;
}

}  // namespace report
