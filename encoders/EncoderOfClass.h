#pragma once
// The members of RecordOf and TOSetupOf. An encoder's source includes this
// header and instantiates the templates for its object class, whose
// declaration it includes too.

#include "encoders/TOSetupObject.h"

template <class Object, class Base>
int RecordOf<Object, Base>::Pass(TransferMessage* message, DBase* object,
                                 int (RecordOf::*step)(TransferMessage*, Object&))
{
    auto* o = message ? dynamic_cast<Object*>(object) : nullptr;
    return o ? (this->*step)(message, *o) : 0;
}

template <class Object, class Base>
int TOSetupOf<Object, Base>::Verify(DBase* object, DDataField*& offending)
{
    offending = nullptr;
    auto* settings = dynamic_cast<Object*>(object);
    return settings ? VerifyObject(*settings, offending) : 0;
}

template <class Object, class Base>
void TOSetupOf<Object, Base>::SetDefaults(DBase* object)
{
    if (auto* settings = dynamic_cast<Object*>(object))
        SetObjectDefaults(*settings);
}

template <class Object, class Base>
int TOSetupOf<Object, Base>::VerifyObject(Object&, DDataField*&)
{
    return 0;
}

template <class Object, class Base>
void TOSetupOf<Object, Base>::SetObjectDefaults(Object&)
{
}
