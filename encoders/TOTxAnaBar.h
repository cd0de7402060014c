#pragma once
// The encoder of the text-block bar graph (kind 63): a bar of cells that
// grows to the left or to the right.

#include "docmodel/ObjectKinds.h"
#include "encoders/TOTxObject.h"
#include "encoders/TOTxRecord.h"
#include "screenobjects/DTxAnalog.h"

class TOTxAnaBar : public TOTxRootForm<TOTxFamily<kKindTxAnaBar, 31, "6">, DTxAnaBar, TxRecord::First> {
public:
    using TOTxForm::TOTxForm;

    virtual int IsDirectionApplicable() { return 1; }
    virtual int IsGainApplicable() { return 1; }
    virtual int IsOffsetApplicable() { return 1; }
    virtual int IsMaxValueApplicable() { return 1; }
    virtual int IsMinValueApplicable() { return 1; }
    virtual int IsPositionsApplicable() { return 1; }
    virtual int IsIOApplicable() { return 1; }
    // IO, Positions, MinValue, MaxValue, Offset, Gain, Direction; then
    // MaxValue below MinValue gives kErrMinNotBelowMax on MinValue.
    virtual int Verify(DTxAnaBar* object, DDataField*& out);
    // 0 for Left (1) and Right (2), else kErrEntryNotValid.
    virtual int CheckDirection(const DEnumerated& direction);
    // kErrValueTooSmall for 0, else the real range check.
    virtual int CheckGain(const DDouble& gain) { return CheckGainValue(gain); }
    virtual int CheckOffset(const DDouble& offset) { return CheckScaleValue(offset); }
    virtual int CheckMaxValue(const DDouble& value) { return CheckScaleValue(value); }
    virtual int CheckMinValue(const DDouble& value) { return CheckScaleValue(value); }
    // kErrValueTooSmall for 0; kErrValueTooLarge above the display's text columns × text rows.
    virtual int CheckPositions(const DUnsigned& positions);
    // The driver's check, then kErrIONotWord for a set address that is no word.
    virtual int CheckIO(const DIOValue& io) { return ValidateWordIO(io); }
    // A bar as wide as the display's text, 0 to 100, pointing right.
    virtual void SetDefaults(DTxAnaBar* object);
    // What a received record starts from: the defaults with the range
    // -32768 to 32767.
    virtual void SetReadDefaults(DTxAnaBar* object);

    // 1 for Left, 0 otherwise.
    static int DirectionToCode(int direction);
    // Left for 1, Right for any other code; the value stored.
    static int CodeToDirection(int code, DEnumerated& direction);

protected:
    // Address, type code, Positions, MinValue, MaxValue, Offset, Gain,
    // direction code; a received record starts from the read defaults.
    void AddFields(TxRecord& record, DTxAnaBar& object) override;
    void SetFormDefaults(DTxAnaBar* object) override { SetReadDefaults(object); }
};

class TOTxAnaBar_50_3 : public TOTxAnaBar {
public:
    using TOTxAnaBar::TOTxAnaBar;
};

class TOTxAnaBar_10 : public TOTxAnaBar {
public:
    using TOTxAnaBar::TOTxAnaBar;
};

// Row and column first.
class TOTxAnaBar_90 : public TOTxPositioned<TOTxAnaBar_50_3> {
public:
    using TOTxPositioned::TOTxPositioned;
    const char* GetRecordCode() override { return "TB"; }
};

// The K series: row, column, address, type code, direction code,
// Positions, MinValue, MaxValue, Offset, Gain. A received record starts
// from the read defaults and a field that arrives empty keeps its value;
// the size is counted against an object of the read defaults.
class TOTxAnaBar_K700 : public TOTxForm<TOTxAnaBar_90, DTxAnaBar, TxRecord::K, &TOTxAnaBar::SetReadDefaults> {
public:
    using TOTxForm::TOTxForm;

protected:
    void AddFields(TxRecord& record, DTxAnaBar& object) override;
};

// A new bar is 20 cells long.
class TOTxAnaBar_K300 : public TOTxAnaBar_K700 {
public:
    using TOTxAnaBar_K700::TOTxAnaBar_K700;
    void SetDefaults(DTxAnaBar* object) override;
};

TOTxAnaBar* GetCurrentTxAnaBarEncoder();
