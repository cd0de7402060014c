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
    // The fields that ask the model's encoder: rows of kAsks (DGrAlarmBanner.cpp).
    enum AskRow : int {
        AskListLineNo,
        AskIndex,
        AskPositions,
        AskFlag,
        AskBgColor,
        AskFrame,
        AskGroupName,
        AskShowActiveOnly,
        AskShowRepeatCount,
        AskSortDescending,
        AskCount
    };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DGrAlarmBanner, Row, Key, Final>;

    // The line of the alarm list shown.
    using ListLineNoField = Asked<DUnsigned, AskListLineNo, "ListLineNo">;
    // The index register: 0 none, n the terminal's register n.
    using IndexField = Asked<DUnsigned, AskIndex, "Index">;
    // The number of characters shown.
    using PositionsField = Asked<DFPosition, AskPositions>;
    // A flag every model with the encoder has.
    using FlagField = Asked<DBoolean, AskFlag>;
    using ShowSymbolField = KeywordField<FlagField, "ShowSymbol">;
    using ShowDayOfWeekField = KeywordField<FlagField, "ShowDayOfWeek">;
    using ShowDateField = KeywordField<FlagField, "ShowDate">;
    using ShowTimeField = KeywordField<FlagField, "ShowTime">;
    using AckField = KeywordField<FlagField, "Ack">;
    // Also the object's background colour.
    using BgColorField = Asked<DFBgColor, AskBgColor>;
    using FrameField = Asked<DFFrame, AskFrame>;
    // Empty: all groups.
    using GroupNameField = Asked<DFGroupName, AskGroupName>;
    using ShowActiveOnlyField = Asked<DBoolean, AskShowActiveOnly, "ShowActiveOnly">;
    using ShowRepeatCountField = Asked<DBoolean, AskShowRepeatCount, "ShowRepeatCount">;
    using SortDescendingField = Asked<DBoolean, AskSortDescending, "SortDescending">;

    DGrAlarmBanner();
    DGrAlarmBanner(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    // Fails without an encoder.
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrAlarmBanner, kKindGrAlarmBanner, "DiaGrAlarmBanner")
    // A group name "ALL" (all groups, as older files wrote it) becomes
    // empty.
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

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

    ListLineNoField m_ListLineNo;
    IndexField m_Index;
    PositionsField m_Positions;
    ShowSymbolField m_ShowSymbol;
    ShowDayOfWeekField m_ShowDayOfWeek;
    ShowDateField m_ShowDate;
    ShowTimeField m_ShowTime;
    AckField m_Ack;
    BgColorField m_BgColor;
    DFSecurityLevel m_SecurityLevel;
    FrameField m_Frame;
    GroupNameField m_GroupName;
    ShowActiveOnlyField m_ShowActiveOnly;
    ShowRepeatCountField m_ShowRepeatCount;
    SortDescendingField m_SortDescending;
    // The group number a K-series record brought (0 for none), for the block
    // reader to name the group by; not a field of the project file.
    uint32_t m_receivedGroupNumber = 0;

private:
    void ApplyDefaults();
};
