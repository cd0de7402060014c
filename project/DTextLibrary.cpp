/*
 * Keeps message texts in a tree: a library holds numbered tables, and a table maps text numbers to
 * text objects, either plain ones or language texts in 8 or 16 bits. Field support and validity
 * depend on the encoders of the current terminal, which are fetched again at each check, so the
 * answers change with the terminal. Tables numbered as built-in system languages sit in the
 * library's list but are left out of its size and its comparison. An upload creates or finds a
 * table from the first frame and remembers it in the message, where the later frames look it up.
 */
#include "project/DTextLibrary.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOTextLibrary.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "project/Globals.h"
#include "strings/docmodel.h"
#include "strings/project.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <vector>

// The shared text base gets run-time type information only, so an archive cannot create one; the
// concrete classes below are declared serial and can be created while loading.
IMPLEMENT_DYNAMIC(DTextLibraryTextBase, DBase)
IMPLEMENT_SERIAL(DTextLibraryText, DTextLibraryTextBase, 0)
IMPLEMENT_SERIAL(DTextLibraryTextLang, DTextLibraryTextBase, 0)
IMPLEMENT_SERIAL(DTextLibraryTable, DMapContainer, 0)
IMPLEMENT_SERIAL(DTextLibrary, DContainer, 0)
REGISTER_OBJECT_FACTORY(DTextLibrary, kKindTextLibrary);
REGISTER_OBJECT_FACTORY(DTextLibraryTable, kKindTextLibraryTable);
REGISTER_OBJECT_FACTORY(DTextLibraryText, kKindTextLibraryText);
REGISTER_OBJECT_FACTORY(DTextLibraryTextLang, kKindTextLanguageLibraryText);

namespace {

// The terminal's message-library encoders. A field takes part where its
// encoder uses it; a terminal without them has no message library, so its
// fields are unsupported and every candidate value is refused. The value
// checks of the encoders accept every value; what they verify of whole
// tables and texts, their limits and their records belong to the encoder
// classes.
TObject* tableEncoder()
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetTextLibraryTableEncoder() : nullptr;
}

TObject* textEncoder()
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetTextLibraryTextEncoder() : nullptr;
}

int usedBy(TObject* textLibraryEncoder, const DDataField* field)
{
    return textLibraryEncoder && textLibraryEncoder->IsFieldApplicable(field) ? 1 : 0;
}

// Every field of the enumeration is valid.
int fieldsValid(DBase* object, FieldEnumerator enumerator)
{
    FieldRef ref;
    // The enumerator ends the loop by returning 0 past the last field. Fields that the terminal
    // does not support are passed over, so a bad value in one of them does not fail the check.
    for (int i = 0; enumerator(object, i, ref); ++i)
        if (ref.field->IsSupportedByTerminal() && !ref.field->IsValid())
            return 0;
    return 1;
}

// Writes every field of the enumeration, supported or not: the library's
// lines are kept whatever the terminal.
int writeAll(TextArchive& ar, DBase* object, FieldEnumerator enumerator)
{
    FieldRef ref;
    // The first field that fails ends the writing; the lines before it are already in the archive
    // by then.
    for (int i = 0; enumerator(object, i, ref); ++i)
        if (!ref.field->WriteText(ar, ref.arrayIndex))
            return 0;
    return 1;
}

// Pieces of a text in the project file.
constexpr int kPieceLength = 49;
// This limit counts characters as they stand in the file, still escaped, while the 49 above counts
// characters before escaping. A line may thus be read back at a greater length than a piece has in
// memory.
constexpr int kPieceReadLength = 99;

} // namespace

// ===== CLangChange

void CLangChange::Set(int which)
{
    // BOTH raises the two flags together. Flags are only raised here; TestAndClear lowers them one
    // at a time.
    if (which == LANGUAGES || which == BOTH)
        m_languages = 1;
    if (which == TEXTS || which == BOTH)
        m_texts = 1;
}

// Reports a flag and lowers it in the same call, so a second call gives 0 until Set raises it
// again. BOTH names no single flag: it gives 0 and clears nothing.
int CLangChange::TestAndClear(int which)
{
    int* flag = which == LANGUAGES ? &m_languages : which == TEXTS ? &m_texts : nullptr;
    if (!flag)
        return 0;
    const int was = *flag;
    *flag = 0;
    return was;
}

// ===== texts

int DTextLibraryTextBase::NoField::IsSupportedByTerminal() const { return usedBy(textEncoder(), this); }

int DTextLibraryTextBase::NoField::IsValidText(const char* text) const
{
    return textEncoder() && DFNo::IsValidText(text) ? 1 : 0;
}

int DTextLibraryTextBase::NoField::IsValid() const { return textEncoder() && DFNo::IsValid() ? 1 : 0; }

void DTextLibraryTextBase::CopyFrom(const DBase* source)
{
    // The fields are copied only from a source of the same type, because the enumerator casts the
    // object it is given without a check. Level 0 gives the enumerator of the concrete class, so
    // this body serves plain and language texts alike.
    DBase::CopyFrom(source);
    if (IsSameType(source))
        CopyFieldsWith(this, source, GetFieldEnumerator(0));
}

int DTextLibraryTextBase::IsEqual(const DBase* other)
{
    int result = DBase::IsEqual(other);
    // The field comparison stands before "&& result" so that it still runs when the base parts
    // already differ and a difference report is wanted. The earlier 0 is kept in that case.
    if (result || (IsVerifyDiffReportOn() && IsSameType(other)))
        result = CompareFieldsWith(this, other, GetFieldEnumerator(0)) && result;
    return ReportVerifyFailure(result);
}

void DTextLibraryTextBase::Serialize(CArchive& ar)
{
    // Base data comes first, then the fields in enumeration order. Storing and loading share this
    // order, so moving a field in an enumerator changes the stream.
    DBase::Serialize(ar);
    SerializeFieldsWith(ar, this, GetFieldEnumerator(0));
}

void DTextLibraryTextBase::GetTypeName(CString& text) const
{
    GetTypeDisplayName(GetTypeId(), text);
    text += CFormat("%u", unsigned(GetIndex())).c_str();
}

int DTextLibraryTextBase::IsSupportedByTerminal() const { return textEncoder() ? 1 : 0; }

int DTextLibraryTextBase::Verify(void*)
{
    // The cast also gives null when there is no terminal or no encoder; the branch below then
    // yields 0. An encoder of another class falls back to checking field by field.
    auto* texts = dynamic_cast<TOTextLibraryText*>(textEncoder());
    if (!texts) {
        const int result = textEncoder() && fieldsValid(this, GetFieldEnumerator(0)) ? 1 : 0;
        return LogCheckResult(result);
    }
    DDataField* offending = nullptr;
    int code = 0;
    // The encoder has separate entries for the two kinds of text, so the concrete type is settled
    // here. Its code becomes both the stored error code and, through SetErrorCode, the logged
    // result.
    if (auto* lang = dynamic_cast<DTextLibraryTextLang*>(this))
        code = texts->Verify(lang, offending);
    else if (auto* plain = dynamic_cast<DTextLibraryText*>(this))
        code = texts->VerifyPlain(plain, offending);
    return LogCheckResult(SetErrorCode(code));
}

int DTextLibraryTextBase::RemoveUnsupported(int remove)
{
    return ResetUnsupportedFields(remove, this, GetFieldEnumerator(0));
}

int DTextLibraryTextBase::WritePieces(TextArchive& ar, const CString& text)
{
    // The text is cut before escaping, so no escape sequence is split over two lines. A text of
    // 120 characters gives lines of 49, 49 and 22 characters; an empty text gives no line at all.
    for (int at = 0; at < text.GetLength(); at += kPieceLength) {
        const int n = std::min(kPieceLength, text.GetLength() - at);
        if (!ar.WriteValue("Text", DMultiLangString::EscapeText(text.c_str() + at, n)))
            return 0;
    }
    return 1;
}

int DTextLibraryTextBase::ReadPiece(TextArchive& ar, CString& text)
{
    const CString value = ar.GetValueText();
    CString piece;
    // At most the first 99 characters of the value are unescaped. The piece is appended to what
    // the caller passes in, so the caller must hand over the text gathered so far.
    DMultiLangString::UnescapeText(value, std::min(value.GetLength(), kPieceReadLength), false, piece);
    text += piece;
    return 1;
}

CString DTextLibraryTextBase::TextLineLabel() const
{
    // The number is padded to three places: 7 is printed with two extra blanks before it, 123 with
    // none, and 1234 simply takes one place more.
    return LoadResString(IDS_TEXT_LIBRARY_TEXT) + CFormat(" %3d", int(GetIndex())).c_str();
}

int DTextLibraryTextBase::PrintTextLine(CPrintFormatter* formatter, const CString& text)
{
    // Printing without a formatter counts as success and does nothing.
    return !formatter || formatter->PrintField(TextLineLabel(), text);
}

// ----- message texts

int DTextLibraryText::TextField::IsSupportedByTerminal() const { return usedBy(textEncoder(), this); }

int DTextLibraryText::TextField::IsValidText(const char* text) const
{
    return textEncoder() && DFMultiLangText::IsValidText(text) ? 1 : 0;
}

int DTextLibraryText::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* t = static_cast<DTextLibraryText*>(object);
    // This order is the one in which the fields are copied, compared and serialized.
    return PickField(ref, index, {&t->m_No, &t->m_Text});
}

FieldEnumerator DTextLibraryText::GetFieldEnumerator(short level) const
{
    // Level 0 is this class, and each higher level is handed to the base one step lower: level 1
    // here asks DBase for its level 0. A negative level gives null.
    return level == 0  ? &DTextLibraryText::EnumFields
           : level > 0 ? DBase::GetFieldEnumerator(short(level - 1))
                       : nullptr;
}

int DTextLibraryText::WriteFields(TextArchive& ar)
{
    // The value's file form: the text, or "@n" for a language text.
    return DBase::WriteFields(ar) && m_No.WriteText(ar, -1) && WritePieces(ar, m_Text.GetIndexText());
}

int DTextLibraryText::ReadField(TextArchive& ar)
{
    // The base has the first claim on a line, then the text pieces, and the plain field reader
    // comes last.
    if (DBase::ReadField(ar))
        return 1;
    if (ar.IsKey("Text")) {
        // A long text arrives as several "Text" lines, one per call. Each piece is joined to the
        // file form held so far and the whole is parsed again. The object must start with an empty
        // text, or the first piece would be added to the old one.
        CString text = m_Text.GetIndexText();
        ReadPiece(ar, text);
        m_Text.ParseIndexText(text);
        return 1;
    }
    return ReadFieldWith(ar, this, &DTextLibraryText::EnumFields);
}

int DTextLibraryText::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // The text in the current language as the user sees it.
    return !formatter || formatter->PrintTextField(TextLineLabel(), m_Text);
}

// ----- language texts

int DTextLibraryTextLang::UniCodeField::IsSupportedByTerminal() const { return usedBy(textEncoder(), this); }

int DTextLibraryTextLang::UniCodeField::IsValid() const { return textEncoder() ? 1 : 0; }

int DTextLibraryTextLang::TextField::IsSupportedByTerminal() const { return usedBy(textEncoder(), this); }

int DTextLibraryTextLang::TextField::IsValidText(const char* text) const
{
    return textEncoder() && DFText::IsValidText(text) ? 1 : 0;
}

int DTextLibraryTextLang::TextWField::IsSupportedByTerminal() const { return usedBy(textEncoder(), this); }

int DTextLibraryTextLang::TextWField::IsValidWideText(const CStringW& text) const
{
    return textEncoder() && DFTextW::IsValidWideText(text) ? 1 : 0;
}

int DTextLibraryTextLang::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The third field follows the text's encoding at every use.
    auto* t = static_cast<DTextLibraryTextLang*>(object);
    // The choice is made anew on each call. When a pass over the fields changes the encoding flag
    // as its second field, the third is already the text that matches the new flag.
    DDataField* text = t->IsUnicode() ? static_cast<DDataField*>(&t->m_TextW) : &t->m_Text;
    return VaryingField(ref, PickField(ref, index, {&t->m_No, &t->m_UniCode, text}));
}

FieldEnumerator DTextLibraryTextLang::GetFieldEnumerator(short level) const
{
    return level == 0  ? &DTextLibraryTextLang::EnumFields
           : level > 0 ? DBase::GetFieldEnumerator(short(level - 1))
                       : nullptr;
}

int DTextLibraryTextLang::WriteFields(TextArchive& ar)
{
    // The flag is written ahead of the text, since the enumerator offers the 16-bit field to a
    // reader only once the object is marked as Unicode.
    if (!DBase::WriteFields(ar) || !m_No.WriteText(ar, -1) || !m_UniCode.WriteText(ar, -1))
        return 0;
    // An 8-bit text is split into pieces like a plain one; a 16-bit text is written by its own
    // field in one go.
    return IsUnicode() ? m_TextW.WriteText(ar, -1) : WritePieces(ar, m_Text.GetString());
}

int DTextLibraryTextLang::ReadField(TextArchive& ar)
{
    if (DBase::ReadField(ar))
        return 1;
    // Lines with this key extend the 8-bit text, whatever the encoding flag says, and are gathered
    // piece by piece as in the plain text.
    if (ar.IsKey("Text")) {
        CString text = m_Text.GetString();
        ReadPiece(ar, text);
        m_Text.SetText(text);
        return 1;
    }
    return ReadFieldWith(ar, this, &DTextLibraryTextLang::EnumFields);
}

int DTextLibraryTextLang::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // A Unicode language's texts are printed as written, in 16 bits.
    if (formatter && IsUnicode())
        return formatter->PrintFieldW(TextLineLabel(), m_TextW.GetValue());
    return PrintTextLine(formatter, m_Text.GetString());
}

// ===== tables

int DTextLibraryTable::NoField::IsSupportedByTerminal() const { return usedBy(tableEncoder(), this); }

int DTextLibraryTable::NoField::IsValidText(const char* text) const
{
    return tableEncoder() && DFNo::IsValidText(text) ? 1 : 0;
}

int DTextLibraryTable::NoField::IsValid() const { return tableEncoder() && DFNo::IsValid() ? 1 : 0; }

int DTextLibraryTable::DescrField::IsSupportedByTerminal() const { return usedBy(tableEncoder(), this); }

int DTextLibraryTable::DescrField::IsValidText(const char* text) const
{
    return tableEncoder() && DFText::IsValidText(text) ? 1 : 0;
}

int DTextLibraryTable::UniCodeField::IsSupportedByTerminal() const { return usedBy(tableEncoder(), this); }

// Each constructed table takes a new run identity. CopyFrom does not carry it over, so a copy
// stays distinct from its source.
DTextLibraryTable::DTextLibraryTable(int language) : m_runIdentity(NewRunIdentity()) { m_Lang.SetValue(language); }

int DTextLibraryTable::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* t = static_cast<DTextLibraryTable*>(object);
    return PickField(ref, index, {&t->m_No, &t->m_Descr, &t->m_Lang, &t->m_UniCode});
}

FieldEnumerator DTextLibraryTable::GetFieldEnumerator(short level) const
{
    return level == 0  ? &DTextLibraryTable::EnumFields
           : level > 0 ? DMapContainer::GetFieldEnumerator(short(level - 1))
                       : nullptr;
}

void DTextLibraryTable::CopyFrom(const DBase* source)
{
    auto* other = dynamic_cast<const DTextLibraryTable*>(source);
    if (!other || other == this)
        return;
    // The copy's own size changes reach the parent once, as the difference.
    DBase* parent = GetParent();
    // While detached, the table cannot report the size changes of the base copy to its parent. The
    // parent has to be put back before the difference is added.
    SetParent(nullptr);
    const int before = GetSize();
    DMapContainer::CopyFrom(other);
    CopyFieldsWith(this, other, &DTextLibraryTable::EnumFields);
    ComputeSize();
    SetParent(parent);
    // Only the difference goes up: a table that grows from 200 to 260 adds 60, and one that
    // shrinks adds a negative amount.
    if (parent)
        parent->AddSize(GetSize() - before);
}

int DTextLibraryTable::IsEqual(const DBase* other)
{
    auto* table = dynamic_cast<const DTextLibraryTable*>(other);
    if (!table)
        return ReportVerifyFailure(0);
    // The table's own fields are compared first. The texts are compared only when these are equal,
    // or when a report has to list the further differences too.
    int result = CompareFieldsWith(this, table, &DTextLibraryTable::EnumFields);
    if (result || IsVerifyDiffReport())
        result = DMapContainer::IsEqual(table) && result;
    return ReportVerifyFailure(result);
}

int DTextLibraryTable::WriteFields(TextArchive& ar)
{
    return DBase::WriteFields(ar) && writeAll(ar, this, &DTextLibraryTable::EnumFields);
}

int DTextLibraryTable::ReadField(TextArchive& ar)
{
    // The table's fields are tried before the base, the reverse of the order used for texts, so a
    // key known to both is taken by the table.
    return ReadFieldWith(ar, this, &DTextLibraryTable::EnumFields) || DBase::ReadField(ar);
}

void DTextLibraryTable::Serialize(CArchive& ar)
{
    DMapContainer::Serialize(ar);
    SerializeFieldsWith(ar, this, &DTextLibraryTable::EnumFields);
}

void DTextLibraryTable::GetTypeName(CString& text) const
{
    const unsigned n = GetNumber();
    CString label;
    unsigned shown = n;
    // The number range selects the label and the offset taken off the number shown: 1005 appears
    // as user language 5, 1103 as built-in system language 3, 1210 as system language 10, while 12
    // keeps the type's label and its own number.
    if (n >= 1000 && n <= 1099) {
        // Resource strings are ANSI while the description joined on below is held in the OEM
        // character set, so the label is converted first.
        label = AnsiToOem(LoadResString(IDS_USER_LANGUAGE).view());
        shown = n - 1000;
    } else if (n >= 1100 && n <= 1199) {
        label = AnsiToOem((LoadResString(IDS_BUILT_IN) + " " + LoadResString(IDS_SYSTEM_LANGUAGE)).view());
        shown = n - 1100;
    } else if (n >= 1200) {
        label = AnsiToOem(LoadResString(IDS_SYSTEM_LANGUAGE).view());
        shown = n - 1200;
    } else {
        GetTypeDisplayName(106, label);
    }
    text = CFormat("%s %u, %s", label.c_str(), shown, m_Descr.GetString().c_str()).c_str();
}

int DTextLibraryTable::Verify(void* context)
{
    // The texts are checked first and in every case, so their results are logged even if the table
    // itself fails. Both parts must pass for a result of 1.
    const int texts = DMapContainer::Verify(context);
    int own = 0;
    if (auto* textLibraryEncoder = dynamic_cast<TOTextLibraryTable*>(tableEncoder())) {
        DDataField* offending = nullptr;
        own = SetErrorCode(textLibraryEncoder->Verify(this, offending));
    } else {
        // Reached with no encoder, which gives 0, or with an encoder of another class, where the
        // supported fields are checked one by one.
        own = tableEncoder() && fieldsValid(this, &DTextLibraryTable::EnumFields) ? 1 : 0;
    }
    return LogCheckResult(texts && own ? 1 : 0);
}

int DTextLibraryTable::Download(TransferMessage* message)
{
    // A table travels in the records of the table encoder.
    TObject* textLibraryEncoder = tableEncoder();
    return textLibraryEncoder && message ? textLibraryEncoder->Write(message, this) : 0;
}

int DTextLibraryTable::Upload(TransferMessage* message)
{
    TObject* textLibraryEncoder = tableEncoder();
    // The encoder reads one frame into this table. The library calls this on a temporary table for
    // the first frame and on its own table for the later ones.
    return textLibraryEncoder && message ? textLibraryEncoder->Read(message, this) : 0;
}

int DTextLibraryTable::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter)
        return 1;
    // The number is right-aligned in three places ("Library  5"); a wider
    // one still stands apart from the label ("Library 1000").
    CString number = CFormat("%3d", int(GetNumber())).c_str();
    if (number.GetLength() > 3)
        number = " " + number;
    // The description goes from OEM to ANSI here because the rest of the heading is already ANSI.
    const CString heading =
        LoadResString(IDS_TEXT_LIBRARY_LABEL) + number + " - " + OemToAnsi(m_Descr.GetString().view());
    if (!formatter->PrintBoldField(heading, ""))
        return 0;
    return DMapContainer::PrintContents(formatter, page, options);
}

int DTextLibraryTable::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    // Only a compact formatter lets a table be split over pages; without a formatter the answer is
    // 1.
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DTextLibraryTable::GetKeyOf(const DBase* child) const
{
    // The type is checked before the static cast. A null child or an object of another type gives
    // -1 for no key; a text is filed under its own number.
    const int kind = child ? child->GetTypeId() : 0;
    if (kind != kKindTextLibraryText && kind != kKindTextLanguageLibraryText)
        return -1;
    return int(static_cast<const DTextLibraryTextBase*>(child)->GetIndex());
}

DTextLibraryTextBase* DTextLibraryTable::FindText(uint32_t index) const
{
    return dynamic_cast<DTextLibraryTextBase*>(Lookup(int(index)));
}

namespace {

// Gives the text already held under the same number, left as it is, or adds a copy. The table
// keeps the copy and the caller keeps its own object.
template <class Text>
Text* findOrAdd(DTextLibraryTable* table, const Text* text, bool markDocument = true)
{
    if (!text)
        return nullptr;
    // The number alone decides. If a text of the other kind holds it, the cast gives null and
    // nothing is added.
    if (DTextLibraryTextBase* held = table->FindText(text->GetIndex()))
        return dynamic_cast<Text*>(held);
    auto* copy = new Text;
    copy->CopyFrom(text);
    // The size is worked out before Add, so it is already right when the table takes the copy in.
    copy->ComputeSize();
    table->Add(copy);
    table->SetModified(1);
    if (markDocument)
        SetDocModified(1);
    return copy;
}

} // namespace

DTextLibraryText* DTextLibraryTable::FindOrAddText(const DTextLibraryText* text) { return findOrAdd(this, text); }

DTextLibraryTextLang* DTextLibraryTable::FindOrAddLangText(const DTextLibraryTextLang* text)
{
    return findOrAdd(this, text);
}

// Works like FindOrAddLangText but leaves the document's modified mark alone; the table is still
// marked when a text is added.
DTextLibraryTextLang* DTextLibraryTable::PutBackLangText(const DTextLibraryTextLang* text)
{
    return findOrAdd(this, text, false);
}

DTextLibraryText* DTextLibraryTable::UpdateText(const DTextLibraryText* text)
{
    auto* held = text ? dynamic_cast<DTextLibraryText*>(FindText(text->GetIndex())) : nullptr;
    // The held text was found by the number of the source, so the copy leaves its number, and with
    // it the table's key, unchanged. An unknown number gives null and adds nothing.
    if (held)
        held->CopyFrom(text);
    return held;
}

DTextLibraryTextLang* DTextLibraryTable::UpdateLangText(const DTextLibraryTextLang* text)
{
    auto* held = text ? dynamic_cast<DTextLibraryTextLang*>(FindText(text->GetIndex())) : nullptr;
    if (!held)
        return nullptr;
    const int before = held->m_Text.GetString().GetLength();
    held->CopyFrom(text);
    // The table's size follows the change in 8-bit length: going from 10 to 25 characters adds 15,
    // and going back takes 15 off. The old length must therefore be taken before the copy.
    AddSize(held->m_Text.GetString().GetLength() - before);
    return held;
}

int DTextLibraryTable::DeleteText(uint32_t index)
{
    DTextLibraryTextBase* text = FindText(index);
    return text ? Delete(text) : 0;
}

int DTextLibraryTable::GetMaxTextLength()
{
    int longest = 0;
    for (int key : GetKeys()) {
        DBase* child = Lookup(key);
        int length = 0;
        // Language texts are measured in the encoding in use, a 16-bit one by its wide characters.
        // An empty table gives 0.
        if (auto* lang = dynamic_cast<DTextLibraryTextLang*>(child))
            length = lang->IsUnicode() ? lang->m_TextW.GetValue().GetLength() : lang->m_Text.GetString().GetLength();
        else if (auto* text = dynamic_cast<DTextLibraryText*>(child))
            length = text->m_Text.GetTextLength();
        longest = std::max(longest, length);
    }
    return longest;
}

int DTextLibraryTable::GetMaxTextCount() const
{
    auto* textLibraryEncoder = dynamic_cast<TOTextLibraryTable*>(tableEncoder());
    // A result of 0 also stands for a terminal with no table encoder or one of another class.
    return textLibraryEncoder ? textLibraryEncoder->GetMaxTexts() : 0;
}

int DTextLibraryTable::GetMaxLanguageSize() const
{
    auto* textLibraryEncoder = dynamic_cast<TOTextLibraryTable*>(tableEncoder());
    return textLibraryEncoder ? textLibraryEncoder->GetMaxLanguageTableSize() : 0;
}

void DTextLibraryTable::SetUnicode(int unicode)
{
    m_UniCode.SetValue(unicode);
    // Each language text is converted from the field of the other encoding, so the table is
    // expected to be still in that encoding at the call. The 8-bit text is OEM and passes through
    // ANSI on its way to 16 bits, and the way back runs in reverse. The source field keeps its
    // content, and plain texts are skipped.
    const int ansi = GetAnsiCodePage();
    for (int key : GetKeys()) {
        auto* text = dynamic_cast<DTextLibraryTextLang*>(Lookup(key));
        if (!text)
            continue;
        if (unicode)
            text->m_TextW.SetValue(MultiByteToWide(ansi, OemToAnsi(text->m_Text.GetString().view()).view()));
        else
            text->m_Text.SetText(AnsiToOem(WideToMultiByte(ansi, text->m_TextW.GetValue().view()).view()));
        text->m_UniCode.SetValue(unicode);
    }
}

// ===== the library

void DTextLibrary::CopyFrom(const DBase* source)
{
    if (!dynamic_cast<const DTextLibrary*>(source) || source == this)
        return;
    DContainer::CopyFrom(source);
    // The total is built again by the library's own rule, which leaves built-in system languages
    // out.
    ComputeSize();
}

namespace {

std::vector<DTextLibraryTable*> tablesByNumber(const DTextLibrary& library)
{
    std::vector<DTextLibraryTable*> tables;
    // The loop ends at the first position that yields no table. The pointers gathered still belong
    // to the library.
    for (int i = 0; DTextLibraryTable* t = library.GetTableAt(i); ++i)
        if (!DTextLibrary::IsBuiltInSystemLanguage(t->GetNumber()))
            tables.push_back(t);
    // Libraries keep file order, so both sides are sorted before they are compared; order in the
    // list is thus no difference.
    std::stable_sort(tables.begin(), tables.end(), [](const DTextLibraryTable* a, const DTextLibraryTable* b) {
        return a->GetNumber() < b->GetNumber();
    });
    return tables;
}

} // namespace

int DTextLibrary::IsEqual(const DBase* other)
{
    auto* library = dynamic_cast<const DTextLibrary*>(other);
    if (!library)
        return ReportVerifyFailure(0);
    // The built-in system languages are the terminal's, not the project's.
    const std::vector<DTextLibraryTable*> mine = tablesByNumber(*this), theirs = tablesByNumber(*library);
    const bool report = IsVerifyDiffReport() != 0;
    int result = 1;
    size_t a = 0, b = 0;
    // Walks both sorted lists in step. With 1, 3 here and 1, 2, 3 there, the tables 1 are
    // compared, 2 stands alone and makes the result 0, and 3 is compared only if a report is
    // wanted. Without a report the first difference ends the walk.
    while ((a < mine.size() || b < theirs.size()) && (result || report)) {
        if (a < mine.size() && b < theirs.size() && mine[a]->GetNumber() == theirs[b]->GetNumber()) {
            if (!mine[a]->IsEqual(theirs[b]))
                result = 0;
            ++a, ++b;
            continue;
        }
        // A table that the other library lacks.
        const bool mineFirst = b >= theirs.size() || (a < mine.size() && mine[a]->GetNumber() < theirs[b]->GetNumber());
        DTextLibraryTable* alone = mineFirst ? mine[a++] : theirs[b++];
        result = 0;
        // The qualified call reaches the base's overload without an argument, which the table's
        // own GetTypeName hides.
        if (report)
            AddVerifyPoint(LoadResString(IDS_DIFFERENT_NUMBER_OF_OBJECTS), alone->DBase::GetTypeName(), alone);
    }
    return ReportVerifyFailure(result);
}

void DTextLibrary::ComputeSize()
{
    DBase::ComputeSize();
    // Summed in 64 bits and clamped at the end, so that many large tables cannot overflow the
    // total on the way.
    int64_t total = 0;
    for (int i = 0; DTextLibraryTable* t = GetTableAt(i); ++i) {
        if (IsBuiltInSystemLanguage(t->GetNumber()))
            continue;
        // A table is detached while it computes its size, so that it cannot pass a change up to a
        // library that is just adding up its tables.
        t->SetParent(nullptr);
        t->ComputeSize();
        t->SetParent(this);
        total += t->GetSize();
    }
    m_childrenSize = ClampObjectSize(total);
}

int DTextLibrary::Download(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = 18;
    return DContainer::Download(message);
}

int DTextLibrary::Upload(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = 18;
    if (message->GetFrameNumber() > 0) {
        // A later frame of the table the message is receiving.
        DBase* current = message->m_currentObject;
        // The table may have been deleted between two frames, so the pointer is tested for a live
        // object before it is used, and then for belonging to this library. If either fails, the
        // frame is refused.
        auto* table =
            IsLiveObject(current) && current->GetParent() == this ? dynamic_cast<DTextLibraryTable*>(current) : nullptr;
        return table ? table->Upload(message) : 0;
    }
    // A new table: its header names the table the later frames go to.
    message->m_currentObject = nullptr;
    // The message's current object has been cleared by now, so a header that fails leaves no table
    // for later frames to write into.
    DTextLibraryTable received;
    if (!received.Upload(message))
        return 0;
    message->m_currentName = received.m_Descr.GetString();
    // A table that already has this number is kept and receives the later frames; otherwise a copy
    // of the temporary one is inserted.
    if (!FindOrInsertTable(&received)) {
        message->m_state = TS_MEMORY_FAILED;
        return 0;
    }
    // The message must point to the library's own table, since the temporary one ends with this
    // call.
    message->m_currentObject = GetTableAt(IndexOfTable(received.GetNumber()));
    return 1;
}

int DTextLibrary::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter || GetCount() == 0)
        return 1;
    int widths[] = {9, 10};
    CColumnSpec columns(widths, 2);
    // The formatter is handed the address of a local column set. The previous one has to be put
    // back on every path, which is why failures are gathered in the result and do not return
    // early.
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    int result = formatter->PrintDoubleSeparator() && formatter->PrintHeadingById(IDS_MESSAGE_LIBRARY);
    result = result && DContainer::PrintContents(formatter, page, options);
    formatter->SetColumns(previous);
    return result ? 1 : 0;
}

int DTextLibrary::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DTextLibrary::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

DTextLibraryTable* DTextLibrary::GetTableAt(int position) const
{
    // Null marks the end for the loops over tables. It is also what FindOrInsertTable counts on
    // when it passes on the -1 of a number that is not found.
    POSITION p = nullptr;
    return dynamic_cast<DTextLibraryTable*>(GetAtIndex(position, p));
}

int DTextLibrary::IndexOfTable(uint32_t number) const
{
    for (int i = 0; DTextLibraryTable* t = GetTableAt(i); ++i)
        if (t->GetNumber() == number)
            return i;
    return -1;
}

DTextLibraryTable* DTextLibrary::FindOrInsertTable(const DTextLibraryTable* table)
{
    if (!table)
        return nullptr;
    const uint32_t number = table->GetNumber();
    // The library keeps file order, which need not be ascending: a table of
    // that number anywhere is the one, never a second table of one number.
    if (DTextLibraryTable* held = GetTableAt(IndexOfTable(number)))
        return held;
    POSITION before = nullptr;
    // Looks for the first table with a higher number. In 1, 5, 9 a new 7 goes before 9, and a new
    // 12 finds no place and is added at the tail.
    for (POSITION p = m_list.GetHeadPosition(); p && !before;) {
        POSITION here = p;
        auto* held = dynamic_cast<DTextLibraryTable*>(static_cast<DBase*>(m_list.GetNext(p)));
        if (held && held->GetNumber() > number)
            before = here;
    }
    auto* copy = new DTextLibraryTable;
    copy->CopyFrom(table);
    copy->SetModified(1);
    // If the list does not take the copy, it still belongs to this method and is deleted here.
    if (!(before ? InsertBefore(before, copy) : AddTail(copy))) {
        delete copy;
        return nullptr;
    }
    // Insertion has counted the copy's size, so it is taken off again for a built-in system
    // language. RemoveAt matches this by not subtracting it.
    if (IsBuiltInSystemLanguage(number))
        AddSize(-copy->GetSize());
    SetModified(1);
    SetDocModified(1);
    return copy;
}

DTextLibraryTable* DTextLibrary::SetTableAt(int position, const DTextLibraryTable* table)
{
    DTextLibraryTable* held = GetTableAt(position);
    if (!held || !table)
        return nullptr;
    // The content is replaced and not the object, so pointers to the held table and its place in
    // the list stay good.
    held->CopyFrom(table);
    return held;
}

int DTextLibrary::DeleteTableAt(int position)
{
    POSITION p = nullptr;
    if (!GetAtIndex(position, p))
        return 0;
    return DeleteAt(p);
}

void DTextLibrary::RemoveBuiltInSystemLanguages()
{
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        // The position is saved before GetNext moves on, so the entry can be deleted while the
        // walk already stands on the next one.
        POSITION here = p;
        auto* table = dynamic_cast<DTextLibraryTable*>(static_cast<DBase*>(m_list.GetNext(p)));
        if (table && IsBuiltInSystemLanguage(table->GetNumber()))
            DeleteAt(here);
    }
}

// Takes a table out of the list without deleting it; the caller receives the object. Other entries
// go through the container, which also handles their size.
DBase* DTextLibrary::RemoveAt(POSITION position)
{
    auto* table = dynamic_cast<DTextLibraryTable*>(GetAt(position));
    if (!table || !IsBuiltInSystemLanguage(table->GetNumber()))
        return DContainer::RemoveAt(position);
    // A built-in system language was never counted: nothing to take off.
    if (m_current == position)
        m_current = nullptr;
    // The position is void once its entry is gone, so m_current must have let go of it before this
    // call.
    m_list.RemoveAt(position);
    return table;
}
