#pragma once
// A character-cell terminal for the tests of text blocks and the block
// list: a text display of 40 columns and 8 rows (or another), and block
// encoders whose limits the test sets and whose download records are a
// framing of their own:
//   a block sent: a message of its own holding the block's number;
//   block header received: number, graphic flag (0/1), width, one field
//   each; block record received: one text field.
// Every record written or read is logged ("write 3", "read 5 abc").

#include "encoders/TOTextBlock.h"
#include "tests/support/ContentTerminal.h"

#include <string>
#include <vector>

struct TextBlockLimits {
    int maxRow = 65535;
    int maxEolRowLength = 0;
    int textLimit = 2047;
    int maxBlockSize = 65535;
    int blockWidthApplies = 1;
    int zeroWidthRefused = 0;
};

// The log of every block record written or read.
std::vector<std::string>& BlockRecordLog();

// A block encoder of the family Base whose records are the block's number
// (written) and one text field (read).
template <class Base>
struct LoggingBlockEncoder : Base {
    using Base::Base;
    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
};

class TestTextBlockEncoder : public LoggingBlockEncoder<TOTextBlock> {
public:
    using LoggingBlockEncoder<TOTextBlock>::LoggingBlockEncoder;
    static TextBlockLimits limits;

    int DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic) override;
    int SupportsBlockWidth() override { return limits.blockWidthApplies; }
    int ValidateBlockWidth(const DDataField& width) override;
    int GetMaxEolRowLength(DBlock*) override { return limits.maxEolRowLength; }
    int GetMaxRow() override { return limits.maxRow; }
    int GetTextLimit() override { return limits.textLimit; }
    int GetMaxBlockSize() override { return limits.maxBlockSize; }
};

class TextBlockTerminal : public ContentTerminal {
public:
    // A text display of columns x rows; with graphic, a 320 x 240 graphic
    // display instead.
    explicit TextBlockTerminal(int columns = 40, int rows = 8, bool graphic = false);

    int GetMaxObjectsPerBlock() const override { return maxObjects; }
    int GetMaxBlocks() const override { return maxBlocks; }
    int IsGraphicSystemBlockNo(int number) const override { return graphicSystemBlocks && IsSystemBlockNo(number); }

    int maxObjects = 0;
    int maxBlocks = -1;
    int graphicSystemBlocks = 0;

    // Forgets the limits and the log of the encoders.
    static void ResetEncoders();
};
