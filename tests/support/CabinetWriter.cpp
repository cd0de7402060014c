/*
 * Builds a whole cabinet in memory as one string: header, optional neighbour names, one folder
 * record, the file records and then the data blocks. The file records and blocks are made first,
 * because the header and folder hold offsets and a total size that depend on their lengths.
 * Neighbour names push everything behind the header back, so the offsets are corrected last.
 */
#include "tests/support/CabinetWriter.h"

namespace {

// Low byte first, whatever the host's byte order: 0x5A21 becomes 21 5A. Bits above the lowest 16
// are dropped.
void cabinetWriterPut16(std::string& out, uint32_t v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void cabinetWriterPut32(std::string& out, uint32_t v)
{
    cabinetWriterPut16(out, v & 0xFFFF);
    cabinetWriterPut16(out, v >> 16);
}

constexpr uint32_t kCabinetWriterHeaderSize = 36;
constexpr uint32_t kCabinetWriterFolderSize = 8;
constexpr size_t kCabinetWriterBlock = 32768;

} // namespace

std::string WriteCabinet(const std::vector<CabinetWriterEntry>& entries, const CabinetWriterOptions& options)
{
    std::string data;
    std::string files;
    for (const CabinetWriterEntry& e : entries) {
        // Only the record takes the claimed length. The data goes in whole and the next offset
        // follows its real size: after a 10-byte entry claiming 500, the next entry starts at 10.
        uint32_t length = e.claimedLength < 0 ? uint32_t(e.data.size()) : uint32_t(e.claimedLength);
        cabinetWriterPut32(files, length);
        cabinetWriterPut32(files, uint32_t(data.size())); // offset in the folder
        cabinetWriterPut16(files, 0);                     // folder 0
        cabinetWriterPut16(files, 0x5A21);                // date
        cabinetWriterPut16(files, 0x6000);                // time
        cabinetWriterPut16(files, 0x20);                  // archive attribute
        files += e.name;
        files += '\0';
        data += e.data;
    }
    std::string blocks;
    uint32_t blockCount = 0;
    // Empty data still gives one block, of length 0. 40000 bytes give blocks of 32768 and 7232;
    // exactly 32768 give a single block.
    for (size_t at = 0; at < data.size() || blockCount == 0; at += kCabinetWriterBlock) {
        std::string part = data.substr(at, kCabinetWriterBlock);
        cabinetWriterPut32(blocks, 0); // no checksum
        // The stored and unpacked sizes are equal because nothing is compressed.
        cabinetWriterPut16(blocks, uint32_t(part.size()));
        cabinetWriterPut16(blocks, uint32_t(part.size()));
        blocks += part;
        ++blockCount;
        if (part.size() < kCabinetWriterBlock)
            break;
    }
    const uint32_t filesOffset = kCabinetWriterHeaderSize + kCabinetWriterFolderSize;
    const uint32_t dataOffset = filesOffset + uint32_t(files.size());
    std::string out = "MSCF";
    cabinetWriterPut32(out, 0);
    cabinetWriterPut32(out, dataOffset + uint32_t(blocks.size()));
    cabinetWriterPut32(out, 0);
    cabinetWriterPut32(out, filesOffset);
    cabinetWriterPut32(out, 0);
    out += char(3); // version 1.3
    out += char(1);
    cabinetWriterPut16(out, 1);
    cabinetWriterPut16(out, uint32_t(entries.size()));
    cabinetWriterPut16(out, options.flags);
    cabinetWriterPut16(out, 0x1234); // set id
    cabinetWriterPut16(out, 0);      // index in the set
    // A cabinet of a set names its neighbours after the header.
    std::string names;
    // The explicit length keeps the zero bytes inside the literal; without it the string would end
    // after "prev.cab".
    if (options.flags & 1)
        names += std::string("prev.cab\0disk\0", 14);
    if (options.flags & 2)
        names += std::string("next.cab\0disk\0", 14);
    // 14 for one neighbour, 28 for both; with both, the file records move from offset 44 to 72.
    const uint32_t shift = uint32_t(names.size());
    std::string folder;
    cabinetWriterPut32(folder, dataOffset + shift);
    cabinetWriterPut16(folder, blockCount);
    cabinetWriterPut16(folder, 0); // stored
    if (shift) {
        // Every offset moves by the names.
        out.replace(16, 4, [&] {
            std::string v;
            cabinetWriterPut32(v, filesOffset + shift);
            return v;
        }());
        out.replace(8, 4, [&] {
            std::string v;
            cabinetWriterPut32(v, dataOffset + shift + uint32_t(blocks.size()));
            return v;
        }());
    }
    return out + names + folder + files + blocks;
}
