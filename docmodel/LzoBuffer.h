#pragma once
// The LZO1X compression buffer of the symbol bitmaps (project file and
// download). It holds three zero-initialised blocks for its whole life:
//  - the input block of n bytes (the uncompressed bitmap),
//  - the output block of the compressor's worst case for n bytes,
//    n + n / 16 + 64 + 3,
//  - the work memory of the LZO1X-1 compressor.
// Compress packs the input block into the output block; Decompress unpacks
// the output block into the input block and never writes more than n bytes:
// a damaged or truncated stream fails instead of overrunning the block.

#include <cstdint>

class LzoBuffer {
public:
    explicit LzoBuffer(uint32_t n);
    ~LzoBuffer();
    LzoBuffer(const LzoBuffer&) = delete;
    LzoBuffer& operator=(const LzoBuffer&) = delete;

    // The two data blocks; null when their allocation failed.
    unsigned char* GetInput() const { return input_; }
    unsigned char* GetOutput() const { return output_; }
    uint32_t GetInputSize() const { return input_ ? inputSize_ : 0; }
    uint32_t GetOutputSize() const { return output_ ? outputSize_ : 0; }

    // Worst-case compressed size of n bytes.
    static uint32_t OutputSizeFor(uint32_t n);

    // Compresses the first length bytes of the input block into the output
    // block; outLength receives the compressed size. Answers 1 on success, 0
    // when a block is missing, length exceeds the input block or LZO fails.
    int Compress(uint32_t length, uint32_t& outLength);
    // Decompresses the first length bytes of the output block into the input
    // block; outLength receives the size. Answers 1 on success, 0 when a block
    // is missing, length exceeds the output block, or the stream is damaged,
    // truncated or would not fit the input block.
    int Decompress(uint32_t length, uint32_t& outLength);

private:
    unsigned char* input_ = nullptr;
    unsigned char* output_ = nullptr;
    void* work_ = nullptr;
    uint32_t inputSize_ = 0;
    uint32_t outputSize_ = 0;
};
