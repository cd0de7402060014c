#pragma once
// The alarm banner: one line of the terminal's alarm list on a graphic
// block, the alarm text optionally with the status symbol, the day of the
// week, date, time and repeat count, limited to one alarm group or to the
// active alarms; where allowed the operator acknowledges the alarm from it.
// Its size follows from its font and its number of characters. Which fields
// a model has, their defaults and every check come from the current
// terminal's alarm banner encoder.

#include "docmodel/AskedField.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/alarmlists.h"

class DAlarmGroupContainer;

class DGrAlarmBanner : public DGrDynText {
    DECLARE_SERIAL(DGrAlarmBanner)
    DECLARE_FIELD_LEVEL(DGrAlarmBanner, DGrDynText)
public:
    // The fields that ask the model's encoder; their rows are in DGrAlarmBanner.cpp.

    // The line of the alarm list shown.
    ASKED_MEMBER(ListLineNo, DUnsigned, "ListLineNo");
    // The index register: 0 none, n the terminal's register n.
    ASKED_MEMBER(Index, DUnsigned, "Index");
    // The number of characters shown.
    ASKED_MEMBER(Positions, DFPosition);
    // A flag every model with the encoder has.
    ASKED_TYPE(Flag, DBoolean);
    using ShowSymbolField = KeywordField<FlagField, "ShowSymbol">;
    using ShowDayOfWeekField = KeywordField<FlagField, "ShowDayOfWeek">;
    using ShowDateField = KeywordField<FlagField, "ShowDate">;
    using ShowTimeField = KeywordField<FlagField, "ShowTime">;
    using AckField = KeywordField<FlagField, "Ack">;
    // Also the object's background colour.
    ASKED_MEMBER(BgColor, DFBgColor);
    ASKED_MEMBER(Frame, DFFrame);
    // Empty: all groups. Kept in upper case: a line read upper-cases what
    // it reads.
    static const FieldAsk AskGroupName;
    struct GroupNameField : Asked<AskGroupName, DFGroupName, "", GroupNameField> {
        int ReadText(TextArchive& ar, int arrayIndex) override;
    };
    GroupNameField m_GroupName;
    ASKED_MEMBER(ShowActiveOnly, DBoolean, "ShowActiveOnly");
    ASKED_MEMBER(ShowRepeatCount, DBoolean, "ShowRepeatCount");
    ASKED_MEMBER(SortDescending, DBoolean, "SortDescending");

    DGrAlarmBanner();
    DGrAlarmBanner(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    // Verify: fails without an encoder.
    // RemoveUnsupported: a group name "ALL" (all groups, as older files wrote it) becomes
    // empty.
    DECLARE_ENCODED_KIND(DGrAlarmBanner, kKindGrAlarmBanner, "DiaGrAlarmBanner")

    // ----- graphic object operations
    void Draw() override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    int GetNameId() const override { return IDS_ALARM_BANNER; }

    // After a receive: the group the received number counts (1 the first
    // of groups) becomes the banner's group and the number is forgotten. A
    // number past the last group names none and answers false.
    bool TakeReceivedGroup(const DAlarmGroupContainer* groups);

    // ----- text geometry: Positions (at least one) and the frame
    int GetCharCount() const override;
    int GetFrame() const override { return m_Frame.GetValue(); }

    ShowSymbolField m_ShowSymbol;
    ShowDayOfWeekField m_ShowDayOfWeek;
    ShowDateField m_ShowDate;
    ShowTimeField m_ShowTime;
    AckField m_Ack;
    DFSecurityLevel m_SecurityLevel;
    // The group number a K-series record brought (0 for none), for the block
    // reader to name the group by; not a field of the project file.
    uint32_t m_receivedGroupNumber = 0;

private:
    void ApplyDefaults();
};
