#include "encoders/TOGrFill.h"

#include "project/Globals.h"
#include "screenobjects/DGrAnaBar.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOGrAnaFill* GetCurrentAnaFillEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrAnaFill*>(t->GetGrAnaFillEncoder()) : nullptr;
}

int TOGrAnaFill::Write(TransferMessage* message, DBase* object)
{
    auto* fill = dynamic_cast<DGrAnaFill*>(object);
    return fill ? WriteRecord(message, fill) : 0;
}

int TOGrAnaFill::Read(TransferMessage* message, DBase* object)
{
    auto* fill = dynamic_cast<DGrAnaFill*>(object);
    return fill ? ReadRecord(message, fill) : 0;
}

int TOGrAnaFill::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    const int overheads = t->GetObjectOverheadA() + t->GetObjectOverheadB();
    if (!object)
        return 1 + overheads;
    int size = 2 * t->GetCoordinateSize() + t->GetIORefSize() + 1;
    if (t->GetDigitalPropertyEncoder())
        size += 2;
    return size + overheads;
}

int TOGrAnaFill::ValidateIO(const DIOValue& io)
{
    if (int error = TObject::ValidateIO(io))
        return error;
    return IsIOSet(io) && !IsAnalogIO(io) ? 1012 : 0;
}

int TOGrAnaFill::Validate(DGrAnaFill* object, const DDataField*& offending)
{
    const int code = ValidateIO(object->m_IO);
    if (code)
        offending = &object->m_IO;
    return code;
}

void TOGrAnaFill::InitDefaults(DGrAnaFill* object)
{
    CString ignored;
    object->m_IO.AssignText(ignored, "");
    object->m_xSize.SetValue(1);
    object->m_ySize.SetValue(1);
    object->SetX(0);
    object->SetY(0);
}

int TOGrAnaFill::WriteRecord(TransferMessage* message, DGrAnaFill* object)
{
    Terminal* t = GetTerminal();
    return message->WriteInt(object->GetX()) && message->WriteInt(object->GetY()) &&
                   message->WriteString(IOAddressToText(object->m_IO)) &&
                   message->WriteInt(t ? t->GetIOType(object->m_IO) : 0)
               ? 1
               : 0;
}

int TOGrAnaFill::ReadRecord(TransferMessage* message, DGrAnaFill* object)
{
    InitDefaults(object);
    KeepingReader r(message);
    int v = 0;
    if (r.Number(v))
        object->SetX(v);
    if (r.Number(v))
        object->SetY(v);
    CString text;
    if (r.Text(text)) {
        CString assigned;
        object->m_IO.AssignText(assigned, TextToIOAddress(text));
    }
    if (r.Number(v))
        GetTerminal()->SetIOType(object->m_IO, v);
    return 1;
}

void TOGrAnaFill::GetDrawRect(const DGrAnaFill* object, DRect& out)
{
    out = DRect(object->GetX() - 2, object->GetY() - 2, object->GetX() + 2, object->GetY() + 2);
}
