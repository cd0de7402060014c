#pragma once
// The alarm banner: one line of the terminal's alarm list on a graphic
// block, the alarm text optionally with the status symbol, the day of the
// week, date, time and repeat count, limited to one alarm group or to the
// active alarms; where allowed the operator acknowledges the alarm from it.
// Its size follows from its font and its number of characters. Which fields
// a model has, their defaults and every check come from the current
// terminal's alarm banner encoder.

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
    // The line of the alarm list shown.
    struct ListLineNoField : DUnsigned {
        const char* GetKeyword() const override { return "ListLineNo"; }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    // The index register: 0 none, n the terminal's register n.
    struct IndexField : DUnsigned {
        const char* GetKeyword() const override { return "Index"; }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    // The number of characters shown.
    struct PositionsField : DFPosition {
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    // A flag every model with the encoder has.
    struct FlagField : DBoolean {
        int IsSupportedByTerminal() const override;
    };
    struct ShowSymbolField : FlagField {
        const char* GetKeyword() const override { return "ShowSymbol"; }
    };
    struct ShowDayOfWeekField : FlagField {
        const char* GetKeyword() const override { return "ShowDayOfWeek"; }
    };
    struct ShowDateField : FlagField {
        const char* GetKeyword() const override { return "ShowDate"; }
    };
    struct ShowTimeField : FlagField {
        const char* GetKeyword() const override { return "ShowTime"; }
    };
    struct AckField : FlagField {
        const char* GetKeyword() const override { return "Ack"; }
    };
    // Also the object's background colour.
    struct BgColorField : DFBgColor {
        DDataField* Clone() const override { return new BgColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    struct FrameField : DFFrame {
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
    };
    // Empty: all groups.
    struct GroupNameField : DFGroupName {
        int IsSupportedByTerminal() const override;
    };
    struct ShowActiveOnlyField : DBoolean {
        const char* GetKeyword() const override { return "ShowActiveOnly"; }
        int IsSupportedByTerminal() const override;
    };
    struct ShowRepeatCountField : DBoolean {
        const char* GetKeyword() const override { return "ShowRepeatCount"; }
        int IsSupportedByTerminal() const override;
    };
    struct SortDescendingField : DBoolean {
        const char* GetKeyword() const override { return "SortDescending"; }
        int IsSupportedByTerminal() const override;
    };

    DGrAlarmBanner();
    DGrAlarmBanner(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    int CanHaveDigitalProperty() const override;
    int CanHaveAnalogProperty() const override;
    int CanHaveSizeFunc() const override;
    int CanHaveMoveFunc() const override;
    // Fails without an encoder.
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindGrAlarmBanner; }
    int EditProperties(int page) override { return EditInSheet("DiaGrAlarmBanner", page); }
    DBase* CreateSameType() const override { return new DGrAlarmBanner; }
    // A group name "ALL" (all groups, as older files wrote it) becomes
    // empty.
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    void Draw() override;
    int GetBgColor(DFColor& out) const override;
    int SetBgColor(const DFColor& color) override;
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
