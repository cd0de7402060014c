#include "encoders/TOSetupObject.h"

void TOSetupObject::SetDefaults(DBase* /*object*/) {}

int TOSetupObject::Verify(DBase* /*object*/, DDataField*& offending)
{
    offending = nullptr;
    return 0;
}

int TOSetupObject::CheckField(const DDataField* /*candidate*/) { return 0; }

int TOSetupObject::GetMaxLength(const DDataField* /*field*/) { return 0; }
