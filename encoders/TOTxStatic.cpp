/*
 * Moves the fixed text of text blocks between document objects and transfer records. The character
 * classes build on one another: the plain one handles just a text field, the VOX90 one puts row
 * and column before it and then calls the plain one, and the K-series one replaces sizing and
 * reading but inherits the writing. The fields of a positioned record are taken in the order row,
 * column, text, so the position has to be handled before the text.
 */
#include "encoders/TOTxStatic.h"

#include "screenobjects/DTxStatic.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

// ===== static character

int TOTxStaticChar::WriteFields(TransferMessage* m, DBase* object, unsigned, unsigned)
{
    auto* o = dynamic_cast<DTxStaticChar*>(object);
    if (!o)
        return 0;
    // Success without a field: in the derived class the record then ends after the column.
    if (ShowsNothing(o->GetChar()))
        return 1;
    return m->WriteString(RecordText(o->m_Text.GetIndexText())) ? 1 : 0;
}

int TOTxStaticChar::ReadFields(TransferMessage* m, DBase* object, unsigned&, unsigned&)
{
    auto* o = dynamic_cast<DTxStaticChar*>(object);
    if (!o)
        return 0;
    const CString text = FieldsAsReceived(m).Text();
    o->SetChar(text.IsEmpty() ? char(0) : text[0]);
    return 1;
}

int TOTxStaticChar_90::GetSize(const DBase* object)
{
    auto* o = dynamic_cast<const DTxStaticChar*>(object);
    if (o && (o->GetChar() == 0 || o->GetChar() == ' '))
        return 0;
    return 4;
}

int TOTxStaticChar_90::WriteFields(TransferMessage* m, DBase* object, unsigned row, unsigned col)
{
    if (!dynamic_cast<DTxStaticChar*>(object))
        return 0;
    return WritePosition(m, row, col) ? TOTxStaticChar::WriteFields(m, object, row, col) : 0;
}

int TOTxStaticChar_90::ReadFields(TransferMessage* m, DBase* object, unsigned& row, unsigned& col)
{
    auto* o = dynamic_cast<DTxStaticChar*>(object);
    if (!o)
        return 0;
    o->SetChar(' ');
    // This reader and the one in the base method take from the same message, so the base call
    // finds the character as the third field.
    FieldsAsReceived read(m);
    row = unsigned(read.Number());
    col = unsigned(read.Number());
    return TOTxStaticChar::ReadFields(m, object, row, col);
}

int TOTxStaticChar_K700::GetSize(const DBase* object)
{
    auto* o = dynamic_cast<const DTxStaticChar*>(object);
    return GetObjectSizes() + (o ? o->m_Text.GetIndexText().GetLength() + 1 : 0);
}

int TOTxStaticChar_K700::ReadFields(TransferMessage* m, DBase* object, unsigned& row, unsigned& col)
{
    auto* o = dynamic_cast<DTxStaticChar*>(object);
    if (!o)
        return 0;
    // Set before reading, because an empty text field keeps what the object holds at that moment.
    o->SetChar(' ');
    ReadKText(m, *o, o->m_Text, row, col);
    return 1;
}

// ===== static string

int TOTxStaticString::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    if (!t || !t->HasObjectMemorySizes())
        return 0;
    auto* o = dynamic_cast<const DTxStaticString*>(object);
    // With a coordinate size of 1 and a text of 5 characters this gives 2 + 1 + 5 = 8; without an
    // object just the 1 remains.
    const int own = o ? 2 * t->GetCoordinateSize() + 1 + o->m_Text.GetIndexText().GetLength() : 1;
    return own + GetObjectSizes();
}

int TOTxStaticString::WriteFields(TransferMessage* m, DBase* object, unsigned row, unsigned col)
{
    auto* o = dynamic_cast<DTxStaticString*>(object);
    if (!o)
        return 0;
    return WritePosition(m, row, col) && m->WriteString(RecordText(o->m_Text.GetIndexText())) ? 1 : 0;
}

int TOTxStaticString::ReadFields(TransferMessage* m, DBase* object, unsigned& row, unsigned& col)
{
    auto* o = dynamic_cast<DTxStaticString*>(object);
    if (!o)
        return 0;
    SetDefaults(o);
    ReadKText(m, *o, o->m_Text, row, col);
    return 1;
}
