#pragma once
// The date/time object (the terminal's clock: weekday, date and time, in
// the formats of the project's clock settings) and the text object (a
// character string read from controller registers over a fixed number of
// cells).

#include "docmodel/AskedField.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DTxObject.h"

class TextLineStream;

class DTxDateTime : public DTxDynamic {
    DECLARE_SERIAL(DTxDateTime)
    DECLARE_FIELD_LEVEL(DTxDateTime, DTxDynamic)
public:
    // The fields that ask the model's encoder; their rows are in DTxDateTime.cpp.
    ASKED_MEMBER(Weekday, DFWeekday);
    ASKED_MEMBER(Time, DFTime);
    ASKED_MEMBER(Date, DFDate);
    ASKED_MEMBER(Man, DFMan);
    ASKED_MEMBER(SecurityLevel, DFSecurityLevel);

    DTxDateTime();

    void Reset() override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindTxDateTime; }
    // The length follows an accepted edit.
    int EditProperties(int page) override;
    DBase* CreateSameType() const override { return new DTxDateTime; }
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // The length as last computed.
    unsigned GetLength() const override { return m_length; }
    // 2 cells for the weekday, the lengths of the clock settings' date and
    // time formats, one cell between neighbouring parts; 0 without clock
    // settings.
    void UpdateSize() override;

    // Reads a "Date/Time" section of the earlier format; the length is the
    // caller's to compute.
    bool ReadBlockImport(TextLineStream& in, int& handle);

private:
    void ApplyDefaults();

    unsigned m_length = 0;
};

class DTxText : public DTxDynamic {
    DECLARE_SERIAL(DTxText)
    DECLARE_FIELD_LEVEL(DTxText, DTxDynamic)
public:
    // The fields that ask the model's encoder; their rows are in DTxDateTime.cpp.
    ASKED_MEMBER(IO, DisplayedAddress<DIOValue>);
    ASKED_TYPE(Position, DFPosition);
    ASKED_MEMBER(Man, DFMan);
    ASKED_MEMBER(SecurityLevel, DFSecurityLevel);

    DTxText();

    void Reset() override;
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DTxText, kKindTxText, "DiaTxText")
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // Positions, at least 1 cell.
    unsigned GetLength() const override;

    // Reads a "String" section of the earlier format; false, reading
    // nothing, when the current section is another one.
    bool ReadBlockImport(TextLineStream& in, int& handle);

    PositionField m_Positions;

private:
    void ApplyDefaults();
};
