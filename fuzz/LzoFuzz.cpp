// LZO decompression of the symbol bitmaps: a stream of any bytes unpacked
// into a block of a stated size; and what is packed unpacks to itself.

#include "docmodel/LzoBuffer.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint32_t blockSize = in.Word();
    const std::string stream = in.Rest();

    LzoBuffer buffer(blockSize);
    if (stream.size() <= buffer.GetOutputSize()) {
        std::memcpy(buffer.GetOutput(), stream.data(), stream.size());
        uint32_t unpacked = 0;
        if (buffer.Decompress(static_cast<uint32_t>(stream.size()), unpacked) && unpacked > blockSize)
            std::abort(); // more bytes than the block holds
    }

    // The stream's bytes as a bitmap: packing and unpacking gives them back.
    LzoBuffer round(static_cast<uint32_t>(stream.size()));
    std::memcpy(round.GetInput(), stream.data(), stream.size());
    uint32_t packed = 0, unpacked = 0;
    if (!round.Compress(static_cast<uint32_t>(stream.size()), packed))
        std::abort();
    std::memset(round.GetInput(), 0, stream.size());
    if (!round.Decompress(packed, unpacked) || unpacked != stream.size() ||
        std::memcmp(round.GetInput(), stream.data(), stream.size()) != 0)
        std::abort();
    return 0;
}
