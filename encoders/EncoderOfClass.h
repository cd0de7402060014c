#pragma once
// The members of TOSetupOf. An encoder's source includes this header and
// instantiates the template for its object class, whose declaration it
// includes too.

#include "encoders/TOSetupObject.h"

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
