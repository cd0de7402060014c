#pragma once
// The two clocks of graphic blocks, both showing the terminal's own clock
// and bound to no controller address: the analog clock, a square face with
// hands, and the digital clock, weekday, date and time as text in a
// terminal font in the formats of the project's clock settings, through
// which the operator may set the clock when it is maneuverable. Defaults,
// the fields a model has, every check and the analog face's fitting come
// from the current terminal's clock encoders.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/instruments.h"

class DGrClockAnalog : public DGrSquareSize {
    DECLARE_SERIAL(DGrClockAnalog)
    DECLARE_FIELD_LEVEL(DGrClockAnalog, DGrSquareSize)
public:
    // The fields that ask the model's encoder; their rows are in DGrClocks.cpp.
    ASKED_MEMBER(Seconds, DBoolean, "Seconds");
    ASKED_MEMBER(Frame, DFFrame);
    ASKED_MEMBER(BgColor, DFBgColor);
    // The face; also the object's foreground colour.
    ASKED_MEMBER(ScaleColor, DFScaleColor);
    ASKED_MEMBER(HandColor, DFColor, "HandColor");

    DGrClockAnalog();
    DGrClockAnalog(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesMove; }
    // Verify: the encoder's check and the check result; there is no address.
    DECLARE_ENCODED_KIND(DGrClockAnalog, kKindGrClockAnalog, "DiaGrClockAnalog")

    // ----- graphic object operations
    void SetRect(const DRect& r) override;
    void Draw() override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_ScaleColor; }
    int GetNameId() const override { return IDS_ANALOG_CLOCK; }

private:
    void ApplyDefaults();
};

class DGrClockDigital : public DGrDynText {
    DECLARE_SERIAL(DGrClockDigital)
    DECLARE_FIELD_LEVEL(DGrClockDigital, DGrDynText)
public:
    // The fields that ask the model's encoder; their rows are in DGrClocks.cpp.
    ASKED_MEMBER(Weekday, DFWeekday);
    ASKED_MEMBER(Time, DFTime);
    ASKED_MEMBER(Date, DFDate);
    ASKED_MEMBER(Man, DFMan);
    ASKED_MEMBER(Frame, DFFrame);
    // Also the object's foreground colour.
    ASKED_MEMBER(TextColor, DFTextColor);
    ASKED_MEMBER(BgColor, DFBgColor);
    // A 12-hour clock.
    ASKED_MEMBER(AMPM, DBoolean, "AMPM");

    DGrClockDigital();
    DGrClockDigital(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesAll; }
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindGrClockDigital; }
    // The display length follows the sheet's changes.
    int EditProperties(int page) override;
    DBase* CreateSameType() const override { return new DGrClockDigital; }
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // The display length: the clock text in the clock settings' formats
    // for the parts shown; 0 without clock settings.
    void UpdateSize() override;
    int GetDisplayLength() const { return m_length; }

    // ----- graphic object operations
    void Draw() override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
    int GetNameId() const override { return IDS_DIGITAL_CLOCK; }

    // ----- text geometry: the encoder's clock text width
    int GetCharCount() const override;
    int GetFrame() const override { return m_Frame.GetValue(); }

    DFSecurityLevel m_SecurityLevel;

private:
    void ApplyDefaults();

    int m_length = 0;
};
