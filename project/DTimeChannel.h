#pragma once
#include "docmodel/ObjectKinds.h"
// Time channels: the terminal sets a controller bit while the current
// weekday and time lie inside one of the channel's four intervals. The
// project keeps one list of them in the user's order; a channel's position
// in the list (from 1) numbers it in the print-out.
//
// What the terminal accepts (text, address kind, interval rule) and the
// download record are the business of the time-channel encoder of the
// current model; without one a channel is not supported.

#include "docmodel/DContainer.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"

class TextLineStream;
class TOTimeChannel;

// A weekday: 0 none, 1 Monday ... 7 Sunday. Every value is allowed and
// every text counts as valid; a decimal text is taken as the value, any
// other is looked up among the day names without regard to case (a text
// that names no day leaves the value).
class TimeChDayField : public DEnumerated {
public:
    enum : int { None = 0, Monday = 1, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };

    int* GetValuePtr() const override { return &m_value; }
    const EnumArray& GetEnumArray() const override;
    int GetCount() const override { return 8; }
    int IsAllowed(int) const override { return 1; }
    int IsValidText(const char*) const override { return 1; }
    void FromString(const char* text) override;
    // Applies where the time-channel encoder says so.
    int IsSupportedByTerminal() const override;

private:
    mutable int m_value = None;
};

// A clock time of four digits, hours and minutes. A stored text is
// normalised: when its first number reads as up to two digits followed by
// up to two digits it becomes "%02d%02d" (8 becomes 0800); otherwise it is
// kept as given.
class TimeChTimeField : public DString {
public:
    void FromString(const char* text) override { SetTime(text); }
    int ReadText(TextArchive& ar, int arrayIndex) override;
    // Empty, or only digits and blanks reading as 00:00 to 23:59 or 24:00
    // once normalised; otherwise error kErrEntryNotValid is set.
    int IsValidText(const char* text) const override;

    void SetTime(const char* text);
    static CString Normalize(const char* text);
};

class DTimeChannel : public DBase {
    DECLARE_SERIAL(DTimeChannel)
    DECLARE_FIELD_LEVEL(DTimeChannel, DBase)
public:
    static constexpr int KIND = kKindTimeChannel;
    static constexpr int kIntervals = 4;

    struct IOField : DIOValue {
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct TextField : DFMultiLangText {};
    struct StartDayField : TimeChDayField {
        const char* GetKeyword() const override { return "StartDay"; }
    };
    struct EndDayField : TimeChDayField {
        const char* GetKeyword() const override { return "EndDay"; }
    };
    struct StartTimeField : TimeChTimeField {
        const char* GetKeyword() const override { return "StartTime"; }
    };
    struct EndTimeField : TimeChTimeField {
        const char* GetKeyword() const override { return "EndTime"; }
    };
    // One interval: start day, end day, start time and end time. In the
    // project file each part is a line of its own keyed with the
    // interval's index ("StartDay_0"); its text form is
    // "<start day>,<end day>,<start time>,<end time>" with the days' names,
    // and two intervals are equal when their text forms are.
    struct IntervalField : DDataField {
        const char* GetKeyword() const override { return "Interval"; }
        int IsEqual(const DDataField& other) const override;
        void CopyFrom(const DDataField& other) override;
        void ToString(CString& text) const override;
        // Splits the text at commas into the four parts.
        void FromString(const char* text) override;
        void Serialize(CArchive& ar) override;
        int IsValidText(const char* text) const override;
        int IsValid() const override;
        int WriteText(TextArchive& ar, int arrayIndex) const override;
        int ReadText(TextArchive& ar, int arrayIndex) override;
        // The four parts' keys.
        void ListReadKeys(std::vector<std::string>& keys) const override;

        void Clear();
        int IsEmpty() const;

        StartDayField m_StartDay;
        EndDayField m_EndDay;
        StartTimeField m_StartTime;
        EndTimeField m_EndTime;
    };

    DTimeChannel();
    DTimeChannel(const DTimeChannel& other);

    void Reset() override;
    int IsSupportedByTerminal() const override;
    // The encoder's check, then (in a verification run) the address must
    // be set.
    int Verify(void* context) override;
    int GetTypeId() const override { return KIND; }
    int EditProperties(int) override { return 1; }
    DBase* CreateSameType() const override { return new DTimeChannel; }
    // "<type name> <text>".
    using DBase::GetTypeName;
    void GetTypeName(CString& text) const override;
    // The same with the text as written in a Unicode language.
    void GetTypeNameW(CStringW& text) const override;
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }

    // Reads one channel of the earlier text format; the stream stands on
    // the section header or on blank lines before it. 0 when the section is
    // not a time channel's.
    int ReadLegacy(TextLineStream& in);

    IOField m_IO;
    TextField m_Text;
    IntervalField m_Interval[kIntervals];
};

class DTimeChContainer : public DContainer {
    DECLARE_SERIAL(DTimeChContainer)
public:
    static constexpr int KIND = kKindTimeChContainer;

    DTimeChContainer() = default;

    int GetTypeId() const override { return KIND; }
    // One received channel record appended; the transfer shows state 9.
    int Upload(TransferMessage* message) override;
    DBase* CreateSameType() const override { return new DTimeChContainer; }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // A page of its own, except in the compact print form.
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int AcceptsType(int kind) const override { return kind == DTimeChannel::KIND ? 1 : 0; }

    // The list operations of the time-channel table, by 0-based position.
    using DContainer::GetAt;
    using DContainer::SetAt;
    DTimeChannel* GetAt(int index) const;
    // Appends a copy; null (the copy deleted) when the list refuses it.
    DTimeChannel* AddCopy(const DTimeChannel* channel);
    // The channel at the position takes the given one's values; nothing
    // when there is none.
    void SetAt(int index, const DTimeChannel* channel);
    // A copy before the channel at the position, or appended past the end.
    DTimeChannel* InsertCopyAt(int index, const DTimeChannel* channel);
    // 0 when there is no channel at the position.
    int DeleteChannelAt(int index);
};
