#pragma once
// The alarm banner encoder: what a model offers of the banner that shows a
// line of the alarm list, its defaults, its field checks and the whole
// banner's check, its "AB" record and its preview. This base answers for
// the smallest form (no group, frame or background, 1 to 40 characters).

#include "docmodel/ErrorCodes.h"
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

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // The line number, the positions, the font, then where they apply the
    // background, the security level, the frame and the group; the first
    // finding with its field. The index is checked by its field only.
    virtual int Verify(DGrAlarmBanner* object, const DDataField*& offending);
    // The terminal's font check.
    virtual int CheckFont(const DFFont& font);
    virtual int CheckGroupName(const DMultiLangString&) { return kErrAccepted; }
    virtual int CheckFrame(const DEnumerated&) { return kErrAccepted; }
    virtual int CheckBgColor(const DFColor&) { return kErrAccepted; }
    // Every value of the flags is valid.
    virtual int CheckAck(const DBoolean&) { return 0; }
    virtual int CheckShowTime(const DBoolean&) { return 0; }
    virtual int CheckShowDate(const DBoolean&) { return 0; }
    virtual int CheckShowDayOfWeek(const DBoolean&) { return 0; }
    virtual int CheckShowSymbol(const DBoolean&) { return 0; }
    // kErrValueTooSmall for 0, kErrValueTooLarge above GetMaxPositions.
    virtual int CheckPositions(unsigned positions);
    // kErrValueOutOfRange above 3.
    virtual int CheckIndex(unsigned index);
    // kErrUndefinedAlarmLine for 0 and above the length of the terminal's alarm list (the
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
    // groups) passes; any other name must be that of a group of the project
    // (CheckAlarmGroupReference, else kErrUndefinedAlarmGroup) and hold no
    // blank or control character (else kErrInvalidCharacter).
    static int CheckGroupReference(const DMultiLangString& name);

protected:
    // The fields every form starts with: X, Y, Positions, ListLineNo, the
    // index code, the four flags shown, Ack and the font number.
    int WriteHead(TransferMessage* message, DGrAlarmBanner* object);
    // The same read back, each field missing or arriving empty keeping the
    // object's value; a missing index code reads as index 0 where
    // indexZero is set.
    void ReadHead(KeepingReader& read, DGrAlarmBanner* object, bool indexZero);
};

// The current terminal's alarm banner encoder; null without one.
TOGrAlarmBanner* GetCurrentAlarmBannerEncoder();

// The K-series banner: group, frame and, on colour models, background; an
// index register up to 8 sent as sixteen times its number; any length of
// alarm list; 1 to 62 characters; the terminal memory counted against a
// new banner. The record ends with the security level, the box of a
// resizable font, the object id and the optional flags the model has.
class TOGrAlarmBanner_K700 : public TOGrAlarmBanner {
public:
    using TOGrAlarmBanner::TOGrAlarmBanner;

    int GetSize(const DBase* object) override;
    int IsGroupNameSupported() override { return 1; }
    int IsFrameSupported() override { return 1; }
    int IsBgColorSupported() override { return ModelHasColor(); }
    int CheckGroupName(const DMultiLangString& name) override { return CheckGroupReference(name); }
    int CheckFrame(const DEnumerated& frame) override;
    int CheckBgColor(const DFColor& color) override { return ModelCheckColor(color); }
    // Compared as signed numbers: 0 or less kErrValueTooSmall, above the most kErrValueTooLarge.
    int CheckPositions(unsigned positions) override;
    // kErrValueOutOfRange above 8.
    int CheckIndex(unsigned index) override;
    // Any line passes once the terminal has an alarm list; without one kErrUndefinedAlarmLine.
    int CheckListLineNo(unsigned line) override;
    int GetMaxPositions() override { return 62; }

    // The base defaults, framed, background 15, all groups, security level
    // 0, font 1 at (0, 0); 70 characters on displays wider than 600 pixels,
    // else 30. The index is kept.
    void SetDefaults(DGrAlarmBanner* object) override;
    int Encode(TransferMessage* message, DGrAlarmBanner* object) override;
    // From a new banner's defaults; an empty field keeps the default, except
    // the index (0) and the group number (0). The group number is kept in
    // the banner for the block reader, which names the group once it has
    // the project's groups.
    int Decode(TransferMessage* message, DGrAlarmBanner* object) override;
    void Draw(DGrAlarmBanner* object) override;
    // Register n travels as n x 16; a code reads as its upper bits.
    int IndexFromCode(int code, int& index) override;
    int IndexToCode(int index) override;

protected:
    // The group's 1-based place among the project's groups, its name found
    // in the current language ignoring case; 0 for an empty name or no
    // such group.
    int GroupNumber(const DGrAlarmBanner& object);
    // The record; the monochrome form has no background, "ALL" as group 0
    // and the active-only flag before the text box.
    int WriteK(TransferMessage* message, DGrAlarmBanner* object, bool mono);
    int ReadK(TransferMessage* message, DGrAlarmBanner* object, bool mono);
    // Whether the record and the preview take the monochrome form.
    virtual bool Monochrome() const { return false; }
};

// The monochrome family: unframed when new, 1 to 48 characters.
class TOGrAlarmBanner_K300 : public TOGrAlarmBanner_K700 {
public:
    using TOGrAlarmBanner_K700::TOGrAlarmBanner_K700;

    int GetMaxPositions() override { return 48; }
    void SetDefaults(DGrAlarmBanner* object) override;

protected:
    bool Monochrome() const override { return true; }
};

class TOGrAlarmBanner_K300_500 : public TOGrAlarmBanner_K300 {
public:
    using TOGrAlarmBanner_K300::TOGrAlarmBanner_K300;
    int IsShowActiveOnlySupported() override { return 1; }
};

// The wide displays: 1 to 101 characters.
class TOGrAlarmBanner_K900 : public TOGrAlarmBanner_K700 {
public:
    using TOGrAlarmBanner_K700::TOGrAlarmBanner_K700;
    int GetMaxPositions() override { return 101; }
};

// The firmware generations: active alarms only and the repeat count, then
// also the newest alarm first.
template <class Family>
class TOGrAlarmBannerGeneration600 : public Family {
public:
    using Family::Family;
    int IsShowRepeatCountSupported() override { return 1; }
    int IsShowActiveOnlySupported() override { return 1; }
};

template <class Generation600>
class TOGrAlarmBannerGeneration620 : public Generation600 {
public:
    using Generation600::Generation600;
    int IsSortDescendingSupported() override { return 1; }
};

class TOGrAlarmBanner_K700_600 : public TOGrAlarmBannerGeneration600<TOGrAlarmBanner_K700> {
public:
    using TOGrAlarmBannerGeneration600::TOGrAlarmBannerGeneration600;
};
class TOGrAlarmBanner_K900_600 : public TOGrAlarmBannerGeneration600<TOGrAlarmBanner_K900> {
public:
    using TOGrAlarmBannerGeneration600::TOGrAlarmBannerGeneration600;
};
class TOGrAlarmBanner_K300_600 : public TOGrAlarmBannerGeneration600<TOGrAlarmBanner_K300_500> {
public:
    using TOGrAlarmBannerGeneration600::TOGrAlarmBannerGeneration600;
};
class TOGrAlarmBanner_K700_620 : public TOGrAlarmBannerGeneration620<TOGrAlarmBanner_K700_600> {
public:
    using TOGrAlarmBannerGeneration620::TOGrAlarmBannerGeneration620;
};
class TOGrAlarmBanner_K900_620 : public TOGrAlarmBannerGeneration620<TOGrAlarmBanner_K900_600> {
public:
    using TOGrAlarmBannerGeneration620::TOGrAlarmBannerGeneration620;
};
class TOGrAlarmBanner_K300_620 : public TOGrAlarmBannerGeneration620<TOGrAlarmBanner_K300_600> {
public:
    using TOGrAlarmBannerGeneration620::TOGrAlarmBannerGeneration620;
};
