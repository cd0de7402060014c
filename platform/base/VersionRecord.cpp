/*
 * Finds a library's version record by searching the raw bytes of the file for the record's mark,
 * whatever the format around it. Both public readers go through readRecord and leave their output
 * untouched when it fails.
 */
#include "platform/base/VersionRecord.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

bool readRecord(const char* path, PnfVersionRecord& record)
{
    if (!path)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Libraries are read in pieces; a piece overlaps the previous one by the
    // record's size so that a record across the border is found.
    static const char mark[16] = PNF_VERSION_RECORD_MARK;
    constexpr size_t kRecord = sizeof(PnfVersionRecord);
    constexpr size_t kPiece = 1 << 20;
    std::vector<char> buffer;
    size_t kept = 0;
    for (;;) {
        buffer.resize(kept + kPiece);
        in.read(buffer.data() + kept, kPiece);
        size_t got = kept + static_cast<size_t>(in.gcount());
        auto end = buffer.begin() + static_cast<std::ptrdiff_t>(got);
        auto it = std::search(buffer.begin(), end, std::begin(mark), std::end(mark));
        // A mark too close to the end of the buffer is left for the next round, which sees it
        // again with the rest of its record.
        if (it != end && static_cast<size_t>(end - it) >= kRecord) {
            std::memcpy(&record, &*it, kRecord);
            // A damaged record still ends its text.
            record.description[sizeof record.description - 1] = 0;
            return true;
        }
        // Tested only after the search: the last read comes up short and sets the failure state,
        // yet its bytes count.
        if (!in)
            return false;
        // A record is 16 + 8 + 64 = 88 bytes, so the last 88 bytes move to the front and the next
        // piece is read behind them.
        kept = std::min(got, kRecord);
        std::memmove(buffer.data(), buffer.data() + got - kept, kept);
    }
}

} // namespace

bool ReadFileVersion(const char* path, FileVersion& version)
{
    PnfVersionRecord record;
    if (!readRecord(path, record))
        return false;
    version.major = record.numbers[0];
    version.minor = record.numbers[1];
    version.build = record.numbers[2];
    version.revision = record.numbers[3];
    return true;
}

bool ReadFileDescription(const char* path, std::string& description)
{
    PnfVersionRecord record;
    if (!readRecord(path, record))
        return false;
    description = record.description;
    return true;
}
