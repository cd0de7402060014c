#include "encoders/TOTxObject.h"

#include "docmodel/DDataField.h"
#include "docmodel/DMultiLangString.h"
#include "project/Globals.h"
#include "screenobjects/DTxObject.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

TObject* GetCurrentEncoder(int kind)
{
    Terminal* t = ::GetTerminal();
    return t ? t->GetEncoder(kind) : nullptr;
}

int TOTxObject::Write(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DTxObject*>(object);
    return o ? WriteAt(message, object, o->GetRow(), o->GetCol()) : 0;
}

int TOTxObject::Read(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DTxObject*>(object);
    if (!o)
        return 0;
    unsigned row = o->GetRow(), col = o->GetCol();
    if (!ReadAt(message, object, row, col))
        return 0;
    o->SetRow(row);
    o->SetCol(col);
    return 1;
}

int TOTxObject::HasTouchKeys() const
{
    Terminal* t = GetTerminal();
    return t && t->HasTouchScreen() ? 1 : 0;
}

int TOTxObject::GetTextColumns() const
{
    Terminal* t = GetTerminal();
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    return display ? display->GetColumns() : 0;
}

int TOTxObject::GetTextRows() const
{
    Terminal* t = GetTerminal();
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    return display ? display->GetRows() : 0;
}

int TOTxObject::CheckShownText(const DMultiLangString& text, int maxLength)
{
    if (text.GetTextLength() > maxLength)
        return 1015;
    const CString& current = text.GetText();
    for (int i = 0; i < current.GetLength(); ++i)
        if (static_cast<unsigned char>(current[i]) < 32)
            return 1043;
    return 0;
}

int TOTxObject::CheckCellCount(const DUnsigned& cells, int most)
{
    if (cells.GetValue() == 0)
        return 1003;
    return cells.GetValue() > most ? 1004 : 0;
}
