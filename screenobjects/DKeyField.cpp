/*
 * Holds the behaviour of a key field whose rules come from the encoder current at the time of each
 * call. The constructor and Reset let that encoder fill in the defaults, the field rows put its
 * questions to single values, and Verify hands it the whole object. EnumFields numbers the fields
 * in one flat sequence, which RemoveUnsupported walks after emptying labels that have no key.
 * Printing takes the number of keys from the terminal's key table and the number of label lines
 * from the size.
 */
#include "screenobjects/DKeyField.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOKeyField.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "project/Globals.h"
#include "screenobjects/EncoderCheck.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <vector>

IMPLEMENT_SERIAL(DKeyField, DBase, 1)
IMPLEMENT_FIELD_LEVEL(DKeyField, DBase)
REGISTER_OBJECT_FACTORY(DKeyField, kKindKeyField);

namespace {

// kErrAccepted is a non-zero code that still passes, so testing for 0 alone would reject accepted
// values.
int keyFieldAccepted(int code) { return code == 0 || code == kErrAccepted; }

// The encoder's check of a field's own value: 0 and kErrAccepted pass, and every
// value passes without the encoder; the error record is left alone.
template <auto Check>
int keyFieldAccepts(const DDataField& field)
{
    TOKeyField* e = GetCurrentKeyFieldEncoder();
    return !e || keyFieldAccepted((e->*Check)(field)) ? 1 : 0;
}

using keyFieldAsk = EncoderAsks<&GetCurrentKeyFieldEncoder>;

} // namespace

// Index 0 is the size, 1 the empty flag, and 2 to 21 are the labels, upper and lower alternating.
// Index 5 gives label 3, so item 1 and m_Lower[1]; index 22 returns 0.
int DKeyField::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* k = static_cast<DKeyField*>(object);
    ref.Reset();
    if (index == 0) {
        ref.field = &k->m_Size;
        return 1;
    }
    if (index == 1) {
        ref.field = &k->m_ShowEmpty;
        return 1;
    }
    const int label = index - 2;
    if (label < 0 || label >= 2 * kLabels)
        return 0;
    const int item = label / 2;
    ref.field = (label % 2 == 0) ? static_cast<DDataField*>(&k->m_Upper[item]) : &k->m_Lower[item];
    ref.arrayIndex = item;
    return 1;
}

// ----- fields

const FieldAsk DKeyField::AskSize =
    keyFieldAsk::Row<&TOKeyField::SupportsSize, nullptr, &keyFieldAccepts<&TOKeyField::ValidateSize>>();
const FieldAsk DKeyField::AskShowEmpty = keyFieldAsk::Row<&TOKeyField::SupportsShowEmpty>();
const FieldAsk DKeyField::AskUpper =
    keyFieldAsk::Row<&TOKeyField::SupportsUpper, nullptr, &keyFieldAccepts<&TOKeyField::ValidateUpper>>()
        .AndOwn()
        .Longest(&keyFieldAsk::Number<&TOKeyField::GetTextCost>);
const FieldAsk DKeyField::AskLower =
    keyFieldAsk::Row<&TOKeyField::SupportsLower, nullptr, &keyFieldAccepts<&TOKeyField::ValidateLower>>()
        .AndOwn()
        .Longest(&keyFieldAsk::Number<&TOKeyField::GetTextCost>);

// ----- object

DKeyField::DKeyField() { ByEncoder<&GetCurrentKeyFieldEncoder, &TOKeyField::ResetDefaults>(this); }

// The encoder's defaults come second, so that the base reset cannot overwrite them.
void DKeyField::Reset()
{
    DBase::Reset();
    ByEncoder<&GetCurrentKeyFieldEncoder, &TOKeyField::ResetDefaults>(this);
}

int DKeyField::IsSupportedByTerminal() const { return GetCurrentKeyFieldEncoder() ? 1 : 0; }

DKeyField& DKeyField::operator=(const DKeyField& other)
{
    CopyFrom(&other);
    ComputeSize();
    return *this;
}

void DKeyField::GetTypeName(CString& text) const
{
    GetTypeDisplayName(GetTypeId(), text);
    if (DBase* parent = GetParent())
        text += CString(", ") + parent->GetTypeName();
}

// Without an encoder the result stays 0 and is still logged. The offending field is not passed on,
// only the code.
int DKeyField::Verify(void*)
{
    TOKeyField* e = GetCurrentKeyFieldEncoder();
    int result = 0;
    if (e) {
        DDataField* offending = nullptr;
        result = SetErrorCode(e->Verify(this, offending));
    }
    return LogCheckResult(result);
}

int DKeyField::RemoveUnsupported(int remove)
{
    Terminal* t = GetTerminal();
    if (remove && t) {
        if (TKey* keys = t->GetKeys()) {
            // With 6 keys this empties items 9 down to 6. The test for i >= 0 ends the loop when
            // the terminal has no keys at all.
            for (int i = kLabels - 1; i >= keys->GetCount() && i >= 0; --i) {
                // Empty, and no longer referring to a library entry.
                m_Upper[i].ParseIndexText("");
                m_Lower[i].ParseIndexText("");
            }
        }
    }
    return ResetUnsupportedFields(remove, this, &DKeyField::EnumFields);
}

int DKeyField::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    Terminal* t = GetTerminal();
    TKey* keys = t ? t->GetKeys() : nullptr;
    // Having nothing to print counts as success, hence 1.
    if (!formatter || !keys || !keys->HasKeys() || m_Size.GetValue() == 0)
        return 1;
    std::vector<int> widths{9};
    for (int i = 0; i < 11; ++i)
        widths.push_back(10);
    CColumnSpec columns(widths.data(), int(widths.size()));
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    // The leading tab leaves the first, 9-character column blank, so the keys start in the second.
    CString numbers("\t");
    CStringW upper(u"\t"), lower(u"\t");
    const int count = keys->GetCount() < kLabels ? keys->GetCount() : kLabels;
    for (int i = 0; i < count; ++i) {
        numbers += CFormat("F%d\t", keys->GetFirst() + i).c_str();
        upper += CPrintFormatter::PrintedText(m_Upper[i]) + u"\t";
        lower += CPrintFormatter::PrintedText(m_Lower[i]) + u"\t";
    }
    int result = formatter->PrintLine(numbers, 2);
    // The print call stands left of &&, so a line is still printed after an earlier one failed,
    // and that failure still reaches the result.
    if (m_Size.GetValue() == 2)
        result = formatter->PrintTextLine(upper, 2) && result;
    result = formatter->PrintTextLine(lower, 2) && result;
    // Done after failed lines too, so that later printing gets its own columns back.
    formatter->SetColumns(previous);
    return result ? 1 : 0;
}
