#pragma once
// The alarm groups of a project. A group names the signals that report and
// acknowledge the state of its alarms and the colours in which the terminal
// shows them; an alarm (and an alarm banner) belongs to a group by its
// name. On models with alarm groups the list always starts with the group
// "DEFAULT", and renaming a group carries its alarms and banners along.
// Which fields a model has, their defaults and the checks come from the
// current terminal's alarm group encoder.

#include "docmodel/DContainer.h"
#include "docmodel/DFColor.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectKinds.h"

#include <functional>

class DAlarmGroup : public DBase {
    DECLARE_SERIAL(DAlarmGroup)
public:
    // At most the encoder's length, no full stop, no backslash.
    struct GroupNameField : DFGroupName {
        int IsSupportedByTerminal() const override;
        int GetMaxLength() const override;
        int IsValidText(const char* text) const override;
    };
    // The three signals are bits.
    struct IOActiveField : DFIOActive {
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct IOUnAckField : DFIOUnAck {
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct IOGrpAckField : DIOValue {
        const char* GetKeyword() const override { return "IOGrpAck"; }
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    // The colours apply on colour displays only.
    struct ColorField : DFColor {
        explicit ColorField(const char* key) : m_key(key) {}
        const char* GetKeyword() const override { return m_key; }
        DDataField* Clone() const override { return new ColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;

    private:
        const char* m_key;
    };

    DAlarmGroup();
    DAlarmGroup(const DAlarmGroup& other);

    // ----- document object operations
    void Serialize(CArchive& ar) override;
    void Reset() override;
    void CopyFrom(const DBase* source) override { CopyFromGroup(dynamic_cast<const DAlarmGroup*>(source)); }
    int IsSupportedByTerminal() const override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindAlarmGroup; }
    int IsEqual(const DBase* other) override { return Equals(dynamic_cast<const DAlarmGroup*>(other)); }
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DAlarmGroup; }
    // "Alarm Group" directly followed by the name.
    void GetTypeName(CString& text) const override;
    // The same with the name as written in a Unicode language.
    void GetTypeNameW(CStringW& text) const override;
    int RemoveUnsupported(int remove) override;
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // A print-out that runs over a page break is printed again on the next.
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }

    void CopyFromGroup(const DAlarmGroup* source);
    int Equals(const DAlarmGroup* other);

    static int EnumFields(DBase* object, int index, FieldRef& ref);

    GroupNameField m_GroupName;
    IOActiveField m_IOActive;
    IOUnAckField m_IOUnAck;
    IOGrpAckField m_IOGrpAck;
    ColorField m_ActiveBgColor{"ActiveBgColor"};
    ColorField m_ActiveFgColor{"ActiveFgColor"};
    ColorField m_AckBgColor{"AckBgColor"};
    ColorField m_AckFgColor{"AckFgColor"};
    ColorField m_InactiveBgColor{"InactiveBgColor"};
    ColorField m_InactiveFgColor{"InactiveFgColor"};
    ColorField m_NormalBgColor{"NormalBgColor"};
    ColorField m_NormalFgColor{"NormalFgColor"};

private:
    void ApplyDefaults();
};

class DAlarmGroupContainer : public DContainer {
    DECLARE_SERIAL(DAlarmGroupContainer)
public:
    // Holds "DEFAULT" at once where the model has alarm groups.
    DAlarmGroupContainer();

    // ----- document object operations
    int Verify(void* context) override { return DContainer::Verify(context); }
    int GetTypeId() const override { return kKindAlarmGroupContainer; }
    int Download(TransferMessage* message) override;
    // The group record read into a temporary group; a group of a new name
    // is added. The received name becomes the transfer's current group, so
    // that the alarms following in the message join it.
    int Upload(TransferMessage* message) override;
    DBase* CreateSameType() const override { return new DAlarmGroupContainer; }
    // The children first; then, with remove, the groups past the model's
    // most are deleted, and an empty list changed over from a model without
    // groups gets "DEFAULT".
    int RemoveUnsupported(int remove) override;
    int AcceptsType(int kind) const override { return kind == 7; }
    // Nothing for an empty list.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;

    // ----- the list by 0-based index
    DAlarmGroup* GetGroupAt(int index) const;
    // The first group whose current name is the 8-bit name, ignoring case
    // (GroupNameTextsMatch).
    DAlarmGroup* FindGroup(const char* name) const;
    // The first group whose 16-bit name equals the name exactly.
    DAlarmGroup* FindGroupW(const CStringW& name) const;
    // A copy of the group at the end (before the index); null when the
    // name is taken (ignoring case) or the list refuses it.
    DAlarmGroup* AddGroupCopy(const DAlarmGroup* group);
    DAlarmGroup* InsertGroupCopyAt(int index, const DAlarmGroup* group);
    // The group at the index takes the source's fields. A new name is
    // carried into every alarm and alarm banner that named the old one
    // (IsSameGroupName); null when there is no group at the index.
    DAlarmGroup* SetGroupAt(int index, const DAlarmGroup* source);
    // 0 when there is no group at the index.
    int DeleteGroupAt(int index);
    // "DEFAULT" into an empty list, on a model with alarm groups.
    void AddDefaultGroup();
    // Deletes "DEFAULT"; its former index, or -1.
    int RemoveDefaultGroup();
    // The group an alarm without one joins: "DEFAULT" (added to an empty
    // list), else the first; null on a model without alarm groups.
    DAlarmGroup* GetGroupForUngrouped();

    // Every alarm and alarm banner whose group name the test accepts takes
    // the target's name in every language (in text-library mode the
    // target's own entry). The banners only where the model's banners name
    // a group, unless everyBanner.
    void RenameReferences(const std::function<bool(const DMultiLangString&)>& named, const DMultiLangString& target,
                          bool everyBanner = false);

private:
    // Appends (or inserts before the position) a copy; null when refused.
    DAlarmGroup* PlaceCopy(POSITION before, const DAlarmGroup* group);
};

// The current project's alarm groups; null without a project.
DAlarmGroupContainer* GetAlarmGroupContainer();

// Alarm group names, as groups, alarms and alarm banners hold them. An
// alarm or banner belongs to the group whose name it holds exactly (16-bit
// in a project of Unicode texts); that is why every name is made the one
// way: 8-bit names are kept in capitals (OemTextToUpper), 16-bit names as
// typed. A group is looked up by a name ignoring case, through the same
// upper-casing.
void KeepGroupNameInCapitals(DMultiLangString& name);
bool IsSameGroupName(const DMultiLangString& a, const DMultiLangString& b);
bool GroupNameTextsMatch(const CString& a, const CString& b);
