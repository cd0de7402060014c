#pragma once
// The text-block objects that show one of several fixed texts by the state
// of controller signals: the digital text (a text for 0 and one for 1) and
// the multiple choice (one of eight texts chosen by three bit signals, or
// by one value where the model uses an analog signal for it). Both take as
// many cells as their longest text.

#include "docmodel/AskedField.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DTxObject.h"

class TextLineStream;

class DTxDigText : public DTxDynamic {
    DECLARE_SERIAL(DTxDigText)
    DECLARE_FIELD_LEVEL(DTxDigText, DTxDynamic)
public:
    // The fields that ask the model's encoder; their rows are in DTxDigital.cpp.
    ASKED_MEMBER(IO, DisplayedAddress<DIOValue>);
    ASKED_MEMBER(TextOn, DFMultiTextOn);
    ASKED_MEMBER(TextOff, DFMultiTextOff);
    ASKED_MEMBER(Man, DFMan);
    ASKED_MEMBER(SecurityLevel, DFSecurityLevel);

    DTxDigText();

    void Reset() override;
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DTxDigText, kKindTxDigText, "DiaTxDigText")
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // The longer text, at least 1 cell.
    unsigned GetLength() const override;

    // The order of the alarm comparison: the address, then the current
    // TextOn, TextOff (byte-wise) and Man.
    bool IsLess(const DTxDigText& other) const;
    bool IsGreater(const DTxDigText& other) const;

    // Reads a "Digital" section of the earlier format.
    bool ReadBlockImport(TextLineStream& in, int& handle);

private:
    void ApplyDefaults();
};

class DTxMultipleChoice : public DTxDynamic {
    DECLARE_SERIAL(DTxMultipleChoice)
    DECLARE_FIELD_LEVEL(DTxMultipleChoice, DTxDynamic)
public:
    static constexpr int kSignals = 3;
    static constexpr int kChoices = 8;

    // The fields that ask the model's encoder; their rows are in DTxDigital.cpp.
    ASKED_MEMBER(SecurityLevel, DFSecurityLevel);
    ASKED_TYPE(IO, DisplayedAddress<DIOValueSystem>);
    ASKED_TYPE(Text, DFMultiLangText);
    ASKED_TYPE(Man, DFMan);

    DTxMultipleChoice();

    void Reset() override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindTxMultipleChoice; }
    // Only on models whose choice texts take 20 characters or more.
    int EditProperties(int page) override;
    DBase* CreateSameType() const override { return new DTxMultipleChoice; }
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // The longest of the eight texts, at least 1 cell.
    unsigned GetLength() const override;

    // The model selects the choice by the value of IO item 0 (where its
    // security level applies, and on the later K700 models where it does
    // not); items 1 and 2 are then kept empty.
    bool IsAnalogVariant() const;

    // Reads a "Choice" section of the earlier format.
    bool ReadBlockImport(TextLineStream& in, int& handle);

    IOField m_IO[kSignals];
    TextField m_Text[kChoices];
    ManField m_Man[kChoices];

private:
    void ApplyDefaults();
    // Empties IO items 1 and 2 in the analog variant.
    void ClearUnusedSignals();
    int PrintDigitalVariant(CPrintFormatter* formatter);
    int PrintAnalogVariant(CPrintFormatter* formatter);
    // One line of a choice: the head, the choice's text, a tab and the tail.
    int printChoiceLine(CPrintFormatter* formatter, const char* head, int choice, const char* tail) const;
};
