/*
 * Packs and unpacks data with LZO1X between blocks that the constructor allocates once. A failed
 * allocation stays a null pointer, which Compress and Decompress test before they touch a block.
 */
#include "docmodel/LzoBuffer.h"

#include <lzo/lzo1x.h>

#include <cstdlib>

namespace {

bool LzoReady()
{
    // lzo_init runs once, at the first call that gets this far; a failure is remembered, and later
    // calls fail too.
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

// calloc's alignment suits lzo_align_t; a zero size still gets a block.
void* Allocate(uint64_t size)
{
    if (size > SIZE_MAX)
        return nullptr;
    return std::calloc(size ? size_t(size) : 1, 1);
}

} // namespace

uint32_t LzoBuffer::OutputSizeFor(uint32_t n)
{
    // Summed in 64 bits so that it cannot wrap: n = 1600 gives 1600 + 100 + 67 = 1767.
    uint64_t size = uint64_t(n) + n / 16 + 64 + 3;
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}

LzoBuffer::LzoBuffer(uint32_t n) : inputSize_(n), outputSize_(OutputSizeFor(n))
{
    input_ = static_cast<unsigned char*>(Allocate(inputSize_));
    // A size that the worst case cannot describe gets no output block.
    if (uint64_t(n) + n / 16 + 64 + 3 <= UINT32_MAX)
        output_ = static_cast<unsigned char*>(Allocate(outputSize_));
    work_ = Allocate(LZO1X_1_MEM_COMPRESS);
}

LzoBuffer::~LzoBuffer()
{
    std::free(input_);
    std::free(output_);
    std::free(work_);
}

int LzoBuffer::Compress(uint32_t length, uint32_t& outLength)
{
    if (!input_ || !output_ || !work_ || length > inputSize_ || !LzoReady())
        return 0;
    lzo_uint out = outputSize_;
    if (lzo1x_1_compress(input_, length, output_, &out, work_) != LZO_E_OK || out > outputSize_)
        return 0;
    outLength = static_cast<uint32_t>(out);
    return 1;
}

int LzoBuffer::Decompress(uint32_t length, uint32_t& outLength)
{
    if (!input_ || !output_ || length > outputSize_ || !LzoReady())
        return 0;
    // Goes in as the room in the input block, the limit the decompressor checks, and comes back as
    // the unpacked size.
    lzo_uint out = inputSize_;
    if (lzo1x_decompress_safe(output_, length, input_, &out, nullptr) != LZO_E_OK)
        return 0;
    outLength = static_cast<uint32_t>(out);
    return 1;
}
