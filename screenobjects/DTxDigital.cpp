/*
 * Keeps, checks, imports and prints two text objects that hold fixed texts together with the
 * signals selecting among them. Each class lists its fields in EnumFields, and shared helpers walk
 * that list to copy, compare, store or reset them, while the FieldAsk rows tie each field to
 * questions for the current model's encoder. Constructors and Reset take their defaults from that
 * encoder too. The multiple choice has a digital form with three signals and an analog form with
 * one; IsAnalogVariant decides between them from the current model, and the loading paths end in
 * ClearUnusedSignals so that the analog form keeps no leftover signals.
 */
#include "screenobjects/DTxDigital.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/KeywordTable.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextLineStream.h"
#include "encoders/TOTxDigText.h"
#include "encoders/TOTxMultipleChoice.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/content.h"
#include "strings/textobjects.h"

#include <algorithm>
#include <cstring>

// Only the digital text uses IMPLEMENT_OBJECT_KIND_LEVEL. The multiple choice writes its copy,
// compare and read methods by hand below, where reading has the extra step of ClearUnusedSignals.
// Both need a factory row.
IMPLEMENT_SERIAL(DTxDigText, DTxDynamic, 0)
IMPLEMENT_SERIAL(DTxMultipleChoice, DTxDynamic, 0)
IMPLEMENT_OBJECT_KIND_LEVEL(DTxDigText, DTxDynamic)
REGISTER_OBJECT_FACTORY(DTxDigText, kKindTxDigText);
REGISTER_OBJECT_FACTORY(DTxMultipleChoice, kKindTxMultipleChoice);

namespace {

// Whatever AssignText puts into its first argument is dropped, so callers learn nothing about how
// the text was taken. ClearUnusedSignals passes an empty text to empty an item.
void assignAddress(DIOValue& io, const char* text)
{
    CString ignored;
    io.AssignText(ignored, text);
}

// Byte-wise order of two texts.
int compareTexts(const CString& a, const CString& b)
{
    // Only the common length is compared first; memcmp treats the bytes as unsigned, so bytes from
    // 0x80 up sort after ASCII.
    const int n = std::min(a.GetLength(), b.GetLength());
    const int c = n > 0 ? std::memcmp(a.c_str(), b.c_str(), size_t(n)) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    // With an equal common part the shorter text comes first: "AB" against "ABC" compares 2 bytes
    // as equal and then gives -1 because 2 < 3.
    return a.GetLength() < b.GetLength() ? -1 : a.GetLength() > b.GetLength() ? 1 : 0;
}

int compareFlags(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

using txDigTextAsk = EncoderAsks<&GetCurrentTxDigTextEncoder>;

using txMultipleChoiceAsk = EncoderAsks<&GetCurrentTxMultipleChoiceEncoder>;

} // namespace

// ===== digital text

int DTxDigText::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // ResetUnsupportedFields reaches the fields through this list, so a field missing from it
    // would keep its value on a model that doesn't support it.
    auto* o = static_cast<DTxDigText*>(object);
    return PickField(ref, index, {&o->m_IO, &o->m_TextOn, &o->m_TextOff, &o->m_Man, &o->m_SecurityLevel});
}

// The first argument of Row asks whether the field applies, the second checks its value. Man and
// SecurityLevel have no check beyond that question.
const FieldAsk DTxDigText::AskIO = txDigTextAsk::Row<&TOTxDigText::IsIOApplicable, &TOTxDigText::CheckIO>();
const FieldAsk DTxDigText::AskMan = txDigTextAsk::Row<&TOTxDigText::IsManApplicable>();
const FieldAsk DTxDigText::AskSecurityLevel = txDigTextAsk::Row<&TOTxDigText::IsSecurityLevelApplicable>();
// The texts leave the second place empty and give their check as the third. The longest permitted
// text is also asked from the encoder, so the limit follows the current model instead of being a
// constant here.
const FieldAsk DTxDigText::AskTextOn =
    txDigTextAsk::Row<&TOTxDigText::IsTextOnApplicable, nullptr, &TOTxDigText::CheckTextOn>().Longest(
        &txDigTextAsk::Number<&TOTxDigText::GetMaxTextLength>);
const FieldAsk DTxDigText::AskTextOff =
    txDigTextAsk::Row<&TOTxDigText::IsTextOffApplicable, nullptr, &TOTxDigText::CheckTextOff>().Longest(
        &txDigTextAsk::Number<&TOTxDigText::GetMaxTextLength>);

DTxDigText::DTxDigText() { ApplyDefaults(); }

void DTxDigText::ApplyDefaults() { ByEncoder<&GetCurrentTxDigTextEncoder, &TOTxDigText::SetDefaults>(this); }

// The defaults come after the base reset, so the encoder's values are the ones that remain.
void DTxDigText::Reset()
{
    DBase::Reset();
    ApplyDefaults();
}

unsigned DTxDigText::GetLength() const
{
    const int longer = std::max(m_TextOn.GetTextLength(), m_TextOff.GetTextLength());
    // Lengths of 2 and 6 give 6; two empty texts give 1, so the object still takes up a cell.
    return longer > 0 ? unsigned(longer) : 1;
}

// The encoder's check is an argument of the call, so it has run before the address is looked at,
// and a bad address can't hide its findings.
int DTxDigText::Verify(void*) { return VerifyWithAddress(EncoderVerifies<TOTxDigText>(this), m_IO); }

int DTxDigText::RemoveUnsupported(int remove)
{
    // The base result is kept in a variable and the own reset stands left of the ||, so both
    // levels run even when the first has already reported a change.
    const int changed = DTxDynamic::RemoveUnsupported(remove);
    return ResetUnsupportedFields(remove, this, &DTxDigText::EnumFields) || changed ? 1 : 0;
}

// A later key counts only while the earlier ones are equal. The security level takes no part: two
// objects that differ only there are neither less nor greater than each other.
bool DTxDigText::IsLess(const DTxDigText& other) const
{
    int c = m_IO.Compare(other.m_IO);
    if (!c)
        c = compareTexts(m_TextOn.GetText(), other.m_TextOn.GetText());
    if (!c)
        c = compareTexts(m_TextOff.GetText(), other.m_TextOff.GetText());
    if (!c)
        c = compareFlags(m_Man.GetValue(), other.m_Man.GetValue());
    return c < 0;
}

bool DTxDigText::IsGreater(const DTxDigText& other) const { return other.IsLess(*this); }

bool DTxDigText::ReadBlockImport(TextLineStream& in, int& handle)
{
    // ReadImportKeys calls the lambda with the id of a key it found. GetValueBool serves for plain
    // numbers here as well as for flags: it also delivers the handle and the index register.
    enum { HANDLE, IO, IOINDEX, ON, OFF, MAN };
    KeywordTable keys{{"Handle", HANDLE}, {"IO", IO},       {"IOIndex", IOINDEX},
                      {"OnText", ON},     {"OffText", OFF}, {"Man", MAN}};
    return ReadImportKeys(in, keys, [&](int id) {
        switch (id) {
        case HANDLE:
            handle = in.GetValueBool();
            break;
        case IO:
            assignAddress(m_IO, in.GetValue());
            break;
        case IOINDEX:
            m_IO.SetIndexRegister(int16_t(in.GetValueBool()));
            break;
        case ON:
            m_TextOn.SetText(in.GetValue(), 1);
            break;
        case OFF:
            m_TextOff.SetText(in.GetValue(), 1);
            break;
        case MAN:
            m_Man.SetValue(in.GetValueBool());
            break;
        }
    });
}

int DTxDigText::PrintContents(CPrintFormatter* f, CPageData*, const DocPrintOptions*)
{
    // The compact form is a single table row, with the maneuverable mark appended to the texts
    // only when Man is set; the security level appears only in the full form.
    if (f->IsCompact()) {
        CStringW texts = FormatOnOffTexts(m_TextOn, m_TextOff) + u" 1";
        if (m_Man.GetValue())
            texts += CPrintFormatter::PrintedAnsi(LoadResString(IDS_MAN));
        return PrintTableRowById(f, IDS_DIGITAL_TEXT, FormatIOPrintText(f, m_IO, "", 0), texts, "");
    }
    // TextOff is printed first because it is the text for 0. The && chain stops at the first call
    // that fails, and the method then returns 0.
    return PrintHeadingById(f, IDS_DIGITAL_TEXT) && PrintIOFieldById(f, IDS_DIGTEXT_DIGITAL_SIGNAL, m_IO, "") &&
                   f->PrintTextFieldById(IDS_DIGTEXT_TEXT_0, m_TextOff) &&
                   f->PrintTextFieldById(IDS_DIGTEXT_TEXT_1, m_TextOn) &&
                   f->PrintFieldById(IDS_DIGTEXT_MANEUVERABLE, FormatYesNo(m_Man.GetValue())) &&
                   f->PrintDataFieldById(IDS_DIGTEXT_SECURITY_LEVEL, &m_SecurityLevel)
               ? 1
               : 0;
}

// ===== multiple choice

int DTxMultipleChoice::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // Index 0 is the security level, 1 to 3 are the signals, and 4 to 19 alternate between the
    // text and Man of each choice. Index 9, for example, becomes 8, then 5 after the signals are
    // taken off; 5 / 2 is choice 2 and the odd remainder picks its Man. Index 20 leaves 16, which
    // is out of range and returns 0.
    auto* o = static_cast<DTxMultipleChoice*>(object);
    // Clears what an earlier call left, so the security level doesn't carry the array index of
    // another field.
    ref.Reset();
    if (index == 0) {
        ref.field = &o->m_SecurityLevel;
        return 1;
    }
    int i = index - 1;
    if (i >= 0 && i < kSignals) {
        ref.field = &o->m_IO[i];
        ref.arrayIndex = i;
        return 1;
    }
    i -= kSignals;
    if (i < 0 || i >= 2 * kChoices)
        return 0;
    // Text and Man of each choice together.
    const int choice = i / 2;
    // The cast gives both branches the common base type; the conditional operator couldn't
    // otherwise join pointers to two different field types.
    ref.field = i % 2 == 0 ? static_cast<DDataField*>(&o->m_Text[choice]) : &o->m_Man[choice];
    ref.arrayIndex = choice;
    return 1;
}

const FieldAsk DTxMultipleChoice::AskSecurityLevel =
    txMultipleChoiceAsk::Row<&TOTxMultipleChoice::IsSecurityLevelApplicable>();
// One row serves the whole array, so the same question and check hold for all three signals;
// AskMan and AskText likewise cover eight choices each.
const FieldAsk DTxMultipleChoice::AskIO =
    txMultipleChoiceAsk::Row<&TOTxMultipleChoice::IsIOApplicable, &TOTxMultipleChoice::CheckIO>();
const FieldAsk DTxMultipleChoice::AskMan = txMultipleChoiceAsk::Row<&TOTxMultipleChoice::IsManApplicable>();
const FieldAsk DTxMultipleChoice::AskText =
    txMultipleChoiceAsk::Row<&TOTxMultipleChoice::IsTextApplicable, nullptr, &TOTxMultipleChoice::CheckText>().Longest(
        &txMultipleChoiceAsk::Number<&TOTxMultipleChoice::GetMaxTextLength>);

DTxMultipleChoice::DTxMultipleChoice() { ApplyDefaults(); }

void DTxMultipleChoice::ApplyDefaults()
{
    ByEncoder<&GetCurrentTxMultipleChoiceEncoder, &TOTxMultipleChoice::SetDefaults>(this);
}

bool DTxMultipleChoice::IsAnalogVariant() const
{
    // The encoder's signal count matters only where the security level doesn't apply. Without an
    // encoder the digital form is assumed. Nothing is stored, so the same object can change form
    // when the current model changes.
    if (m_SecurityLevel.IsSupportedByTerminal())
        return true;
    TOTxMultipleChoice* e = GetCurrentTxMultipleChoiceEncoder();
    return e && e->GetSignalCount() == 1;
}

void DTxMultipleChoice::ClearUnusedSignals()
{
    if (!IsAnalogVariant())
        return;
    // Item 0 carries the analog value, so the loop starts at 1. The emptied addresses are not kept
    // anywhere; a later change to a digital model doesn't bring them back.
    for (int i = 1; i < kSignals; ++i)
        assignAddress(m_IO[i], "");
}

void DTxMultipleChoice::Reset()
{
    DBase::Reset();
    ApplyDefaults();
}

void DTxMultipleChoice::CopyFrom(const DBase* source)
{
    // A null source or a copy onto itself leaves the object as it is.
    if (!source || source == this)
        return;
    DTxDynamic::CopyFrom(source);
    CopyFieldsWith(this, source, &DTxMultipleChoice::EnumFields);
    // The size comes last because GetLength reads the texts that have just been copied.
    ComputeSize();
}

int DTxMultipleChoice::IsEqual(const DBase* other)
{
    // Normally a difference in the base ends the comparison. While a difference report is wanted,
    // the own fields are compared as well so that their differences are found too, but only for
    // the same type, since EnumFields casts without a check. The trailing && result keeps the
    // base's failure.
    int result = DTxDynamic::IsEqual(other);
    if (result || (IsVerifyDiffReportOn() && IsSameType(other)))
        result = CompareFieldsWith(this, other, &DTxMultipleChoice::EnumFields) && result;
    return ReportVerifyFailure(result);
}

int DTxMultipleChoice::WriteFields(TextArchive& ar)
{
    return DTxDynamic::WriteFields(ar) && WriteFieldsWith(ar, this, &DTxMultipleChoice::EnumFields);
}

int DTxMultipleChoice::ReadField(TextArchive& ar)
{
    // The own fields are tried first, the base only when none of them took the entry. The clean-up
    // follows every call, so on an analog model a stored second or third signal is emptied again
    // directly after being read.
    const int taken = ReadFieldWith(ar, this, &DTxMultipleChoice::EnumFields) || DTxDynamic::ReadField(ar);
    ClearUnusedSignals();
    return taken;
}

void DTxMultipleChoice::Serialize(CArchive& ar)
{
    // Base part first, own fields second: storing and loading share this order, and changing it
    // would make existing archives unreadable.
    DTxDynamic::Serialize(ar);
    SerializeFieldsWith(ar, this, &DTxMultipleChoice::EnumFields);
    ClearUnusedSignals();
}

unsigned DTxMultipleChoice::GetLength() const
{
    int longest = 1;
    for (const auto& text : m_Text)
        longest = std::max(longest, text.GetTextLength());
    return unsigned(longest);
}

int DTxMultipleChoice::Verify(void*)
{
    // The encoder's check is logged before the signals are looked at, so its findings appear in
    // either case.
    const int result = LogCheckResult(EncoderVerifies<TOTxMultipleChoice>(this));
    // An object without any selecting signal is not connected.
    const bool noSignal = std::all_of(std::begin(m_IO), std::end(m_IO), [](const IOField& io) { return io.IsEmpty(); });
    // VerifyIOSet is asked only when all three items are empty, with item 0 standing for the
    // object. If just item 1 is filled, the encoder's result alone decides.
    return (!noSignal || VerifyIOSet(m_IO[0])) && result ? 1 : 0;
}

int DTxMultipleChoice::RemoveUnsupported(int remove)
{
    const int changed = DTxDynamic::RemoveUnsupported(remove);
    const int own = ResetUnsupportedFields(remove, this, &DTxMultipleChoice::EnumFields);
    // Signals are emptied only when removal is asked for, and this step doesn't count in the
    // returned change flag.
    if (remove)
        ClearUnusedSignals();
    return own || changed ? 1 : 0;
}

bool DTxMultipleChoice::ReadBlockImport(TextLineStream& in, int& handle)
{
    // An id is a group base plus the array index: ThirdIOIndex is 22 and reaches m_IO[2]. The
    // bases lie ten apart, so a group can't grow beyond ten items without running into the next
    // one.
    enum { HANDLE, IO = 10, IOINDEX = 20, TEXT = 30, MAN = 40 };
    KeywordTable keys{{"Handle", HANDLE},
                      {"FirstIO", IO},
                      {"SecondIO", IO + 1},
                      {"ThirdIO", IO + 2},
                      {"FirstIOIndex", IOINDEX},
                      {"SecondIOIndex", IOINDEX + 1},
                      {"ThirdIOIndex", IOINDEX + 2},
                      {"Text1", TEXT},
                      {"Text2", TEXT + 1},
                      {"Text3", TEXT + 2},
                      {"Text4", TEXT + 3},
                      {"Text5", TEXT + 4},
                      {"Text6", TEXT + 5},
                      {"Text7", TEXT + 6},
                      {"Text8", TEXT + 7},
                      {"Man1", MAN},
                      {"Man2", MAN + 1},
                      {"Man3", MAN + 2},
                      {"Man4", MAN + 3},
                      {"Man5", MAN + 4},
                      {"Man6", MAN + 5},
                      {"Man7", MAN + 6},
                      {"Man8", MAN + 7}};
    const bool result = ReadImportKeys(in, keys, [&](int id) {
        if (id == HANDLE)
            handle = in.GetValueBool();
        else if (id >= IO && id < IO + kSignals)
            assignAddress(m_IO[id - IO], in.GetValue());
        else if (id >= IOINDEX && id < IOINDEX + kSignals)
            m_IO[id - IOINDEX].SetIndexRegister(int16_t(in.GetValueBool()));
        else if (id >= TEXT && id < TEXT + kChoices)
            m_Text[id - TEXT].SetText(in.GetValue(), 1);
        else if (id >= MAN && id < MAN + kChoices)
            m_Man[id - MAN].SetValue(in.GetValueBool());
    });
    // Runs once after the whole section, whatever the reading returned, so the order of the keys
    // doesn't matter to it.
    ClearUnusedSignals();
    return result;
}

int DTxMultipleChoice::EditProperties(int page)
{
    TOTxMultipleChoice* e = GetCurrentTxMultipleChoiceEncoder();
    // A limit of 19 opens no sheet, 20 does; without an encoder there is none either.
    if (!e || e->GetMaxTextLength() < 20)
        return 0;
    return EditInSheet("DiaTxMultipleChoiceAnaIO", page);
}

int DTxMultipleChoice::printChoiceLine(CPrintFormatter* f, const char* head, int choice, const char* tail) const
{
    // Head and tail are char strings and go through PrintedAnsi, the choice's own text through
    // PrintedText, so that all three can join in one wide line. The head brings its own leading
    // tabs.
    return f->PrintTextLine(CPrintFormatter::PrintedAnsi(head) + CPrintFormatter::PrintedText(m_Text[choice]) +
                                CPrintFormatter::PrintedAnsi(CString("\t") + tail),
                            2);
}

int DTxMultipleChoice::PrintContents(CPrintFormatter* f, CPageData*, const DocPrintOptions*)
{
    return IsAnalogVariant() ? PrintAnalogVariant(f) : PrintDigitalVariant(f);
}

int DTxMultipleChoice::PrintDigitalVariant(CPrintFormatter* f)
{
    const CString man = LoadResString(IDS_MAN);
    // Choice i is selected by the three signals as the bits of i, IO item 0
    // the highest.
    auto bits = [](int i) { return CFormat("%1d %1d %1d", (i >> 2) & 1, (i >> 1) & 1, i & 1); };
    if (f->IsCompact()) {
        if (!PrintTableRowById(f, IDS_MULTICHOICE, "", "", ""))
            return 0;
        // Each mark is indented two spaces further, which matches the places 0, 2 and 4 of the
        // digits that bits produces.
        static const char* const kSignalMarks[kSignals] = {"1", "  2", "    3"};
        for (int i = 0; i < kSignals; ++i)
            if (!PrintChoiceRow(f, "", FormatIOPrintText(f, m_IO[i], "", 0), kSignalMarks[i], ""))
                return 0;
        // Choice 6 prints as 1 1 0: items 0 and 1 are set and item 2 is not.
        for (int i = 0; i < kChoices; ++i)
            if (!printChoiceLine(f, CFormat("\t\t\t\t%s\t", bits(i).c_str()).c_str(), i,
                                 m_Man[i].GetValue() ? man.c_str() : ""))
                return 0;
        return 1;
    }
    const CString signal = LoadResString(IDS_CHOICE_DIGITAL_SIGNAL);
    if (!PrintHeadingById(f, IDS_MULTIPLE_CHOICE))
        return 0;
    static const char* const kNumbers[kSignals] = {" 1", " 2", " 3"};
    for (int i = 0; i < kSignals; ++i)
        if (!PrintIOField(f, signal + kNumbers[i], m_IO[i], ""))
            return 0;
    CString header =
        CString("\t") + signal + "\t" + LoadResString(IDS_CHOICE_TEXT) + "\t" + LoadResString(IDS_CHOICE_MANEUVERABLE);
    header.MakeUpper();
    if (!f->PrintSeparator(0) || !f->PrintLine(header, 2) || !f->PrintLine("\t 1 2 3", 2) || !f->PrintSeparator(0))
        return 0;
    for (int i = 0; i < kChoices; ++i)
        if (!printChoiceLine(f, CFormat("\t   %s\t", bits(i).c_str()).c_str(), i, FormatYesNo(m_Man[i].GetValue())))
            return 0;
    return f->PrintDataFieldById(IDS_CHOICE_SECURITY_LEVEL, &m_SecurityLevel);
}

// Only item 0 is printed, and the choices carry their plain number 0 to 7 instead of a bit
// pattern, since the signal's value is itself the selector.
int DTxMultipleChoice::PrintAnalogVariant(CPrintFormatter* f)
{
    if (f->IsCompact()) {
        if (!PrintTableRowById(f, IDS_MULTIPLE_CHOICE, FormatIOPrintText(f, m_IO[0], "", 0), "", ""))
            return 0;
        const CString man = LoadResString(IDS_MAN);
        for (int i = 0; i < kChoices; ++i)
            if (!printChoiceLine(f, CFormat("\t\t\t\t%1d\t", i).c_str(), i, m_Man[i].GetValue() ? man.c_str() : ""))
                return 0;
        return 1;
    }
    const CString label = LoadResString(IDS_MULTIPLE_CHOICE);
    if (!PrintHeadingById(f, IDS_MULTIPLE_CHOICE) || !PrintIOField(f, label, m_IO[0], ""))
        return 0;
    const CString maneuverable = LoadResString(IDS_CHOICE_MANEUVERABLE);
    // Text and maneuverable mark share one value, two tabs apart; with Man not set the part after
    // the tabs stays empty.
    for (int i = 0; i < kChoices; ++i) {
        const CStringW value = CPrintFormatter::PrintedText(m_Text[i]) + u"\t\t" +
                               CPrintFormatter::PrintedAnsi(m_Man[i].GetValue() ? maneuverable.c_str() : "");
        if (!f->PrintTextFieldLine(label + CFormat(" %d", i).c_str(), value))
            return 0;
    }
    return f->PrintDataFieldById(IDS_CHOICE_SECURITY_LEVEL, &m_SecurityLevel);
}
