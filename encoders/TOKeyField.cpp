/*
 * Sizes, checks, transfers and draws the labels that a key field shows for the keys of the
 * terminal's key set. GetLabelledKeyCount bounds the loops that size, write, read and draw labels,
 * so these agree on which keys exist, while Verify goes through the whole label arrays.
 * WriteFields and ReadFields have to keep the same field order, because the values travel without
 * names.
 */
#include "encoders/TOKeyField.h"

#include "docmodel/CachedCast.h"
#include "docmodel/DocumentContext.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/TOGrBases.h"
#include "encoders/TOTxObject.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DKeyField.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdint>

TOKeyField* GetCurrentKeyFieldEncoder() { return CurrentEncoder<TOKeyField>(&Terminal::GetKeyFieldEncoder); }

// A negative count becomes 0 and a larger set is cut to kLabels, so callers can use any index
// below the result on the label arrays.
int TOKeyField::GetLabelledKeyCount() const
{
    Terminal* t = GetTerminal();
    TKey* keys = t ? t->GetKeys() : nullptr;
    return keys ? std::clamp(keys->GetCount(), 0, int(DKeyField::kLabels)) : 0;
}

IMPLEMENT_RECORD_IO(TOKeyField, DKeyField, WriteFields, ReadFields)

int TOKeyField::GetSize(const DBase* object)
{
    auto* field = dynamic_cast<const DKeyField*>(object);
    if (!field)
        return 0;
    // With three non-empty labels at the default text cost of 6 this gives 2 + 3 * (6 + 2) = 26,
    // or 28 with a digital property encoder. Where GetTextCost is 5 the same labels come to 23.
    int size = 2;
    const int keys = GetLabelledKeyCount();
    for (int i = 0; i < keys; ++i) {
        if (!field->m_Upper[i].GetIndexText().IsEmpty())
            size += GetTextCost() + 2;
        if (!field->m_Lower[i].GetIndexText().IsEmpty())
            size += GetTextCost() + 2;
    }
    Terminal* t = GetTerminal();
    return t && t->GetDigitalPropertyEncoder() ? size + 2 : size;
}

int TOKeyField::Verify(DKeyField* field, DDataField*& out)
{
    out = nullptr;
    if (!field)
        return 0;
    FirstFinding first(out);
    if (SupportsSize() && first(ValidateSize(field->m_Size), field->m_Size))
        return first.Code();
    for (auto& label : field->m_Upper)
        if (first(ValidateUpper(label), label))
            return first.Code();
    for (auto& label : field->m_Lower)
        if (first(ValidateLower(label), label))
            return first.Code();
    return 0;
}

void TOKeyField::ResetDefaults(DKeyField* field)
{
    if (!field)
        return;
    field->m_Size.SetValue(1);
    field->m_ShowEmpty.SetValue(0);
}

int TOKeyField::WriteFields(TransferMessage* m, DKeyField* field)
{
    // Without keys not even the size is written, and ReadFields returns equally early, so both
    // sides agree on an empty record.
    const int keys = GetLabelledKeyCount();
    if (keys == 0)
        return 1;
    const bool showEmpty = SupportsShowEmpty() && field->m_ShowEmpty.GetValue();
    auto label = [&](const DMultiLangString& text) {
        const CString value = RecordTextOf(GetTerminal(), text.GetIndexText());
        // The blank tells the reader to clear the label, whereas an empty field would make it keep
        // the old one.
        return m->WriteString(value.IsEmpty() && showEmpty ? " " : value.c_str());
    };
    if (!m->WriteInt(field->m_Size.GetValue()))
        return 0;
    // Both labels go out whatever m_Size holds, so the number of fields depends on the key count
    // alone.
    for (int i = 0; i < keys; ++i)
        if (!label(field->m_Lower[i]) || !label(field->m_Upper[i]))
            return 0;
    return 1;
}

int TOKeyField::ReadFields(TransferMessage* m, DKeyField* field)
{
    const int keys = GetLabelledKeyCount();
    if (keys == 0)
        return 1;
    KeepingReader read(m);
    int size = 0;
    if (read.Number(size))
        field->m_Size.SetValue(size);
    auto label = [&](DMultiLangString& text) {
        CString value;
        // Undoes the blank that WriteFields sends, so the label becomes empty again instead of
        // holding a space.
        if (read.Text(value))
            text.ParseIndexText(value == " " ? "" : value.c_str());
    };
    for (int i = 0; i < keys; ++i) {
        label(field->m_Lower[i]);
        label(field->m_Upper[i]);
    }
    return 1;
}

void TOKeyField::DrawKeyTexts(DKeyField* field)
{
    TerminalDrawing* d = GetTerminalDrawing();
    // A null field counts as zero rows and so leaves by the same test as a size below 1.
    const int rows = field ? field->m_Size.GetValue() : 0;
    if (!d || rows < 1)
        return;
    const bool showEmpty = SupportsShowEmpty() && field->m_ShowEmpty.GetValue();
    DocumentContext* context = GetDocumentContext();
    const int wide = context && context->UseUnicodeTexts() ? 1 : 0;
    const int keys = GetLabelledKeyCount();
    auto draw = [&](int key, int row, const DMultiLangString& text) {
        const PreviewText value(text, -1);
        if (!value.IsEmpty() || showEmpty)
            d->DrawKeyFieldA(key, row, value.c_str(), wide);
    };
    for (int i = 0; i < keys; ++i) {
        draw(i, 0, field->m_Lower[i]);
        // The upper row needs a size of exactly 2; any other positive size draws the lower labels
        // alone.
        if (rows == 2)
            draw(i, 1, field->m_Upper[i]);
    }
}
