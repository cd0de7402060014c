#pragma once
// The alarm banner encoder: what a model offers of the banner that shows a
// line of the alarm list, its defaults, its field checks and the whole
// banner's check, its "AB" record and its preview. This base answers for
// the smallest form (no group, frame or background, 1 to 40 characters).

#include "docmodel/ObjectKinds.h"
#include "encoders/TOGrObject.h"

class DBoolean;
class DDataField;
class DEnumerated;
class DFColor;
class DFFont;
class DGrAlarmBanner;
class DMultiLangString;

class TOGrAlarmBanner : public TOGrObject {
public:
    static constexpr int kKind = kKindGrAlarmBanner;
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 13; }
    const char* GetRecordCode() override { return "AB"; }

    // ----- fields the model has
    virtual int IsSortDescendingSupported() { return 0; }
    virtual int IsShowRepeatCountSupported() { return 0; }
    virtual int IsShowActiveOnlySupported() { return 0; }
    virtual int IsGroupNameSupported() { return 0; }
    virtual int IsFrameSupported() { return 0; }
    virtual int IsBgColorSupported() { return 0; }

    // ----- checks: 0 (or 1001) when valid, else the error code
    // The line number, the positions, the font, then where they apply the
    // background, the security level, the frame and the group; the first
    // finding with its field. The index is checked by its field only.
    virtual int Verify(DGrAlarmBanner* object, const DDataField*& offending);
    // The terminal's font check.
    virtual int CheckFont(const DFFont& font);
    virtual int CheckGroupName(const DMultiLangString&) { return 1001; }
    virtual int CheckFrame(const DEnumerated&) { return 1001; }
    virtual int CheckBgColor(const DFColor&) { return 1001; }
    // Every value of the flags is valid.
    virtual int CheckAck(const DBoolean&) { return 0; }
    virtual int CheckShowTime(const DBoolean&) { return 0; }
    virtual int CheckShowDate(const DBoolean&) { return 0; }
    virtual int CheckShowDayOfWeek(const DBoolean&) { return 0; }
    virtual int CheckShowSymbol(const DBoolean&) { return 0; }
    // 1003 for 0, 1004 above GetMaxPositions.
    virtual int CheckPositions(unsigned positions);
    // 1002 above 3.
    virtual int CheckIndex(unsigned index);
    // 1056 for 0 and above the length of the terminal's alarm list (the
    // alarm setup's "ListLength"; 0 without alarm settings).
    virtual int CheckListLineNo(unsigned line);
    virtual int GetMaxPositions() { return 40; }

    // Line 1, 30 characters, no symbol, day, date or time, acknowledge on.
    virtual void SetDefaults(DGrAlarmBanner* object);
    // X, Y, Positions, ListLineNo, the index code, the four flags shown,
    // Ack and the model's font number.
    virtual int Encode(TransferMessage* message, DGrAlarmBanner* object);
    // The same fields back; a field missing or arriving empty keeps the
    // object's value.
    virtual int Decode(TransferMessage* message, DGrAlarmBanner* object);
    // A row of Positions placeholder characters in the banner's font.
    virtual void Draw(DGrAlarmBanner* object);
    // Index register 1, 2, 3 travel as 32, 64, 96, anything else as 0; a
    // code that is none of these reads as 0.
    virtual int IndexFromCode(int code, int& index);
    virtual int IndexToCode(int index);

    // The length of the terminal's alarm list; 0 without alarm settings.
    static unsigned GetAlarmListLength();
    // A group reference as the models with groups check it: empty (all
    // groups) passes; any other name must be exactly (as 16-bit text in a
    // Unicode project) that of a group of the project (else 1065) and hold
    // no blank or control character (else 1043).
    static int CheckGroupReference(const DMultiLangString& name);
};

// The current terminal's alarm banner encoder; null without one.
TOGrAlarmBanner* GetCurrentAlarmBannerEncoder();
