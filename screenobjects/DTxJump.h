#pragma once
// The jump object (one cell that leads to another block) and the message
// object (a run of cells that shows a text of the project's message
// library: the library number selects the table, the value at the I/O
// address the text).

#include "docmodel/AskedField.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DTxObject.h"

class TextLineStream;

class DTxJump : public DTxDynamic {
    DECLARE_SERIAL(DTxJump)
    DECLARE_FIELD_LEVEL(DTxJump, DTxDynamic)
public:
    // The blockno asks the model's encoder; its row is in DTxJump.cpp.
    ASKED_MEMBER(BlockNo, DFBlockNo);

    DTxJump();

    void Reset() override;
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DTxJump, kKindTxJump, "DiaTxJump")
    int RemoveUnsupported(int remove) override;
    // The jump from the holding block to BlockNo (reference kind 1).
    int CollectBlockRefs(BlockDiagram* diagram) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // One cell whatever the target.
    unsigned GetLength() const override { return 1; }

    // The digits of a block number that editors accept (asked only where
    // the kind is supported; 0 without its encoder).
    int GetBlockNoDigits() const;

    // Reads a "Jump" section of the earlier format; the block name there is
    // ignored.
    bool ReadBlockImport(TextLineStream& in, int& handle);

private:
    void ApplyDefaults();
    // The "Name" of the block BlockNo; empty when there is none.
    CString GetTargetName() const;
};

class DTxLibText : public DTxDynamic {
    DECLARE_SERIAL(DTxLibText)
    DECLARE_FIELD_LEVEL(DTxLibText, DTxDynamic)
public:
    // The fields that ask the model's encoder; their rows are in DTxJump.cpp.
    ASKED_MEMBER(IO, DisplayedAddress<DIOValueSystem>);
    ASKED_MEMBER(No, DFNo);
    ASKED_TYPE(Position, DFPosition);
    ASKED_MEMBER(SecurityLevel, DFSecurityLevel);
    ASKED_MEMBER(StartIndex, DUnsigned, "StartIndex");
    ASKED_MEMBER(EndIndex, DUnsigned, "EndIndex");

    DTxLibText();

    void Reset() override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindTxLibText; }
    // The length follows an accepted edit.
    int EditProperties(int page) override;
    DBase* CreateSameType() const override { return new DTxLibText; }
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // The length as last computed.
    unsigned GetLength() const override { return m_length; }
    // Positions when it is not 0; else the longest text of the table No
    // of the project's message library (1 cell at least, and when there is
    // no such table).
    void UpdateSize() override;

    PositionField m_Positions;

private:
    void ApplyDefaults();
    // The description of the table No; empty without one.
    CString GetTableDescription() const;

    unsigned m_length = 1;
};
