#pragma once
// One alarm of the project's alarm list: the signal that raises it, how it
// is acknowledged, printed, kept in the history, grouped and mailed, the
// information block it offers, the comparison of an analog signal, and its
// alarm text. The text is one line of text objects placed at columns:
// static characters and strings and, where the model allows them, analog
// numerics and digital texts that the terminal fills in.
//
// The alarm also carries the editing model of its text (cursor, selection,
// overwrite flag and clip) that the alarm text control and the alarm table
// drive; that state lives in memory only.

#include "docmodel/DContainer.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectKinds.h"

#include <memory>

class DTxObject;
class DTxStaticString;
class TextLineStream;
class TOAlarm;

class DAlarm : public DContainer {
    DECLARE_SERIAL(DAlarm)
public:
    struct IOActiveField : DFIOActive {
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct IOAckField : DIOValue {
        const char* GetKeyword() const override { return "IOAck"; }
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct IORemoteAckField : DIOValue {
        const char* GetKeyword() const override { return "IORemoteAck"; }
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    // A flag that applies where the model's encoder says so.
    struct FlagField : DBoolean {
        int IsSupportedByTerminal() const override;
    };
    struct ToPrinterField : FlagField {
        const char* GetKeyword() const override { return "Printer"; }
    };
    struct AcknowledgeField : FlagField {
        const char* GetKeyword() const override { return "Acknowledge"; }
    };
    struct HistoryField : FlagField {
        const char* GetKeyword() const override { return "History"; }
    };
    struct AckIOResetField : FlagField {
        const char* GetKeyword() const override { return "AckIOReset"; }
    };
    // An empty line keeps the name read before.
    struct GroupNameField : DFGroupName {
        int IsSupportedByTerminal() const override;
        int ReadText(TextArchive& ar, int arrayIndex) override;
    };
    struct BlockNoField : DFBlockNo {
        int IsSupportedByTerminal() const override;
    };
    struct AlarmOnFallingField : DBoolean {
        const char* GetKeyword() const override { return "AlarmOnFalling"; }
        int IsSupportedByTerminal() const override;
    };
    struct MailToField : DString {
        const char* GetKeyword() const override { return "MailTo"; }
        int IsSupportedByTerminal() const override;
    };
    struct TagIDField : DUnsignedLong {
        const char* GetKeyword() const override { return "TagID"; }
    };
    struct RepeatField : DBoolean {
        const char* GetKeyword() const override { return "Repeat"; }
        int IsSupportedByTerminal() const override;
    };
    // The comparison of an analog signal; 0 (none) writes no line, and a
    // line is read by its keyword without regard to case.
    struct ConditionField : DEnumerated {
        enum : int { None = 0, Equal = 1, NotEqual = 2, Less = 3, Greater = 4 };
        const char* GetKeyword() const override { return "Condition"; }
        int* GetValuePtr() const override { return &m_value; }
        const EnumArray& GetEnumArray() const override;
        int GetCount() const override;
        int IsAllowed(int) const override { return 1; }
        int IsValidText(const char*) const override { return 1; }
        int ReadText(TextArchive& ar, int arrayIndex) override;
        int IsSupportedByTerminal() const override;

    private:
        mutable int m_value = None;
    };
    struct ConditionValueField : DString {
        const char* GetKeyword() const override { return "ConditionValue"; }
        int IsSupportedByTerminal() const override;
    };
    // The alarm text as last rendered.
    struct TextField : DFText {
        int IsSupportedByTerminal() const override;
        int IsValidText(const char* text) const override;
    };

    DAlarm();
    DAlarm(const DAlarm& other);
    ~DAlarm() override;

    // ----- document object operations
    void Serialize(CArchive& ar) override;
    void Reset() override;
    void CopyFrom(const DBase* source) override { CopyFromAlarm(dynamic_cast<const DAlarm*>(source)); }
    int GetSize() const override { return m_size; }
    int IsSupportedByTerminal() const override;
    int Verify(void* context) override;
    // The alarm is one message of its own: its encoder writes the text
    // objects that travel with it.
    int Download(TransferMessage* message) override { return DBase::Download(message); }
    int Upload(TransferMessage* message) override { return DBase::Upload(message); }
    int GetTypeId() const override { return kKindAlarm; }
    int IsEqual(const DBase* other) override { return Equals(dynamic_cast<const DAlarm*>(other)); }
    int WriteFields(TextArchive& ar) override;
    int ReadText(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DAlarm; }
    // "Alarm" and the alarm's text, in the OEM page as every object's
    // description.
    void GetTypeName(CString& text) const override;
    // The same with the alarm's text as written in a Unicode language
    // (where the 8-bit name shows the text's index).
    void GetTypeNameW(CStringW& text) const override;
    int RemoveUnsupported(int remove) override;
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int AddIOReferences(IORefRange* range) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int AcceptsType(int kind) const override;
    // A print-out that runs over a page break is printed again on the next.
    int ReprintOnNewPage() const { return 1; }

    // ----- copy, comparison, order
    // The text is rendered afresh in the source, then objects, fields and
    // length are copied.
    void CopyFromAlarm(const DAlarm* source);
    // As CopyFromAlarm; an alarm whose text objects are of the same kinds
    // keeps its objects and takes only the static texts.
    void AssignKeepingObjects(const DAlarm* source);
    int HasSameObjectKinds(const DAlarm* other) const;
    int Equals(const DAlarm* other);
    // IOActive, IOAck, Text, Printer, Acknowledge, History, AckIOReset,
    // GroupName: the first difference decides.
    bool IsLess(const DAlarm& other) const;

    // Reads an "Alarm" section of the earlier format (the stream stands on
    // its header); 0 and nothing read for another section.
    int ReadOldSection(TextLineStream& in);

    // ----- the text
    // The text the terminal receives, at most width characters: static text
    // as its terminal text ("@n" in text-library mode; a longer text pushes
    // the later objects right), dynamic objects as placeholders.
    CString FormatText(int width);
    // The text the editors show, at most width characters. Overlapping
    // objects are moved behind each other unless languages are edited.
    CString RenderText(int width);
    // The text line this alarm takes with a copy of the source: the
    // source's line as its objects draw it, or this alarm's own line when
    // it draws the same (a copy that changes nothing changes no line).
    CString TextLineAfterCopy(const DAlarm* source);
    CStringW RenderTextW(int width);
    // The same line; keepColumns leaves overlapping objects where they are
    // (the line is drawn as if they were moved).
    CString RenderLine(int width, bool keepColumns);
    // The text in the current language as the editors would show it now
    // (the stored text is the one last shown, perhaps in another
    // language): what the print-out and the cross reference name.
    CString CurrentText() const;
    // Moves each text object that begins inside its predecessor to the
    // predecessor's end, then takes the new length.
    void SeparateTextObjects();
    // The greatest end column (0 without objects); the cursor is kept
    // within it.
    unsigned UpdateLength();
    unsigned GetCapacity() const;
    unsigned GetLength() const { return m_length; }
    void SetLength(unsigned length) { m_length = length; }
    // The object whose cells hold the column, with its position; null when
    // none.
    DTxObject* ObjectAt(unsigned col, POSITION& position) const;
    // That object, else the last one wholly before the column.
    DTxObject* ObjectAtOrBefore(unsigned col, POSITION& position) const;
    // Inserts by column and takes the object; the position, null when
    // refused (the object is then destroyed).
    POSITION InsertObject(std::unique_ptr<DTxObject> object);
    // Appends whatever the column and takes the object; 0 when refused
    // (the object is then destroyed).
    int AppendObject(std::unique_ptr<DTxObject> object);
    // Moves every object from the position on by delta columns.
    void ShiftObjects(POSITION position, int delta);

    // ----- editing
    void SetEditingActive(int flag) { m_editing = flag != 0; }
    int IsEditingActive() const { return m_editing; }
    int ToggleOverwrite();
    int IsOverwrite() const { return m_overwrite; }
    unsigned GetCursor() const { return m_cursor; }
    void SetCursor(unsigned col) { m_cursor = col; }
    int MoveLeft(int extend);
    int MoveRight(int extend);
    int MoveHome(int extend);
    int MoveEnd(int extend);
    // After a typed character (step -1 for Backspace).
    int MoveCursorBy(int step);
    int MouseDown(unsigned col, int select);
    int MouseMove(unsigned col, int buttonDown);
    int MouseUp(unsigned col);
    int EditObjectAtCursor(unsigned col);
    void ClearSelection();
    int HasSelection() const { return m_selectionShown; }
    int IsInSelection(unsigned col) const;
    void GetSelection(unsigned& start, unsigned& end) const;
    // Orders the pair and widens it over the dynamic objects it cuts.
    void SnapSelection(unsigned& start, unsigned& end) const;
    void DeleteSelection();
    int DeleteAtCursor();
    int DeleteForward();
    void SplitAtCursor();
    void InsertString(const char* text);
    void AddStaticText(const char* text, unsigned col, uint32_t libraryIndex);
    void AddStaticTextW(const CStringW& text, unsigned col, uint32_t libraryIndex);
    DTxObject* InsertAnalogNumeric();
    DTxObject* InsertDigitalText();
    DTxObject* InsertStaticChar();
    int CanInsertObjectAt(unsigned col) const;
    static int IsAllowedChar(int code);
    // Opens the property sheet of the dynamic object at the column.
    int EditObjectAt(unsigned col);

    // ----- the clip
    // A new alarm with the objects of start..end (the caller's); null when
    // end - 1 lies beyond the length.
    DAlarm* CopySelection(unsigned start, unsigned end) const;
    int CopyToClip();
    int CutToClip();
    int PasteClip();
    int PasteObjects(DAlarm* source);
    const DAlarm* GetClip() const { return m_clip.get(); }

    static int EnumFields(DBase* object, int index, FieldRef& ref);

    IOActiveField m_IOActive;
    IOAckField m_IOAck;
    IORemoteAckField m_IORemoteAck;
    ToPrinterField m_Printer;
    AcknowledgeField m_Acknowledge;
    HistoryField m_History;
    AckIOResetField m_AckIOReset;
    GroupNameField m_GroupName;
    BlockNoField m_BlockNo;
    AlarmOnFallingField m_AlarmOnFalling;
    MailToField m_MailTo;
    TagIDField m_TagID;
    RepeatField m_Repeat;
    ConditionField m_Condition;
    ConditionValueField m_ConditionValue;
    TextField m_Text;

private:
    void ApplyDefaults();
    void InitEditState();
    // The object of the list position as a text object.
    DTxObject* TextAt(POSITION position) const;
    DTxObject* InsertDynamic(int kind);
    // Places a new string at the column; the length grows to its end.
    void AddString(std::unique_ptr<DTxStaticString> string, unsigned col);
    // Inserts by column; the position, null when refused. The list owns
    // what it takes.
    POSITION PlaceObject(DTxObject* object);
    // Moves the cursor and keeps the selection by the move rules; widen
    // is the column whose dynamic object a new selection end covers.
    int MoveTo(unsigned col, int extend, bool atLimit, int widenFrom);
    // The static string holding the cursor's text for a paste.
    static bool IsStaticString(const DTxObject* object);

    unsigned m_length = 0;
    unsigned m_cursor = 0;
    unsigned m_anchor = 0;
    unsigned m_selEnd = 0;
    bool m_editing = false;
    bool m_overwrite = false;
    bool m_dragging = false;
    bool m_selecting = false;
    bool m_selectionShown = false;
    std::unique_ptr<DAlarm> m_clip;
};
