#pragma once
// A configurable terminal model for tests: identity, memory, record codes,
// descriptors and the encoder class of each family are set by the test. The
// test's choices form the model's encoder table, so each encoder accessor
// creates, on first request, the encoder class the test named for its family
// (through the encoder factories, see TestEncoder.h), as a real model does
// with its own classes.

#include "terminals/EncoderTable.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <map>
#include <string>

class TestTerminal : public Terminal {
public:
    TestTerminal() = default;
    ~TestTerminal() override;

    // ---- configuration ----
    int modelId = 27;
    CString modelName = "K700";
    CString versionText = "K700 V1.00";
    long memorySize = 0x40000;
    std::map<std::string, int> recordCodeKinds; // record code -> kind
    int edition = 0;                            // 0 main, 1 TALVEN, 2 QUOO, 3 KPV, 4 LX, 5 RW, 6 LS

    // The encoder class that the accessor of a family creates (none when
    // not set); EncoderTable::SECURITY_LEVEL_FIELD names the class of the
    // security-level checker.
    void SetEncoderClass(int slot, const char* className);
    // Whether the test named a class for the family.
    bool HasEncoderClass(int slot) const { return m_classes.count(slot) != 0; }
    // The display created by GetDisplay (none when not set).
    void SetDisplay(TDisplay* display) { m_pDisplay.reset(display); }

    // The model's function-key sets (global, block-local, extended) and
    // LEDs; a count of 0 leaves the model without them.
    void SetFunctionKeySets(int first, int count, int localFirst = 0, int localCount = 0, int extendedFirst = 0,
                            int extendedCount = 0);
    void SetLedCount(int count);
    // The front-panel painter GetPainter answers (not owned; none when not
    // set).
    void SetPainter(TerminalPainter* painter) { m_testPainter = painter; }

    // ---- Terminal ----
    CString GetModelName() const override { return modelName; }
    int GetModelId() const override { return modelId; }
    long GetMemorySize() const override { return memorySize; }
    int GetKindOfRecordCode(const char* code) override;
    void SetIOType(DIOValue&, int) override {}
    int GetIOType(const DIOValue&) override { return 0; }
    CString GetVersionText() const override { return versionText; }
    TerminalPainter* GetPainter() override { return m_testPainter; }
    int IsTalvenEdition() const override { return edition == 1; }
    int IsQuooEdition() const override { return edition == 2; }
    int IsKpvEdition() const override { return edition == 3; }
    int IsLxEdition() const override { return edition == 4; }
    int IsRwEdition() const override { return edition == 5; }
    int IsLsEdition() const override { return edition == 6; }

protected:
    const EncoderTable& GetEncoderTable() const override { return m_table; }

private:
    std::map<int, std::string> m_classes;
    EncoderTable m_table;
    TerminalPainter* m_testPainter = nullptr;
};
