#pragma once
// The property sheets of the graphic shapes and of the objects drawn by
// their colours alone: General (and Access where the operator may set the
// object) and Dynamics.

#include "ui/sheets/ObjectSheet.h"

class DiaGrArcGeneral;
class DiaGrClockAnalogGeneral;
class DiaGrDigFillGeneral;
class DiaGrEllipseGeneral;
class DiaGrKeyBoxGeneral;
class DiaGrLineGeneral;
class DiaGrRectGeneral;
class DiaInputMini;

class DiaGrArc : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrArc)
public:
    explicit DiaGrArc(DBase* object);
    DiaGrArcGeneral* general;
};

// New clocks get the default size.
class DiaGrClockAnalog : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrClockAnalog)
public:
    explicit DiaGrClockAnalog(DBase* object);
    DiaGrClockAnalogGeneral* general;
};

class DiaGrDigFill : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrDigFill)
public:
    explicit DiaGrDigFill(DBase* object);
    DiaGrDigFillGeneral* general;
    DiaInputMini* access;
};

class DiaGrEllipse : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrEllipse)
public:
    explicit DiaGrEllipse(DBase* object);
    DiaGrEllipseGeneral* general;
};

class DiaGrKeyBox : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrKeyBox)
public:
    explicit DiaGrKeyBox(DBase* object);
    DiaGrKeyBoxGeneral* general;
};

class DiaGrLine : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrLine)
public:
    explicit DiaGrLine(DBase* object);
    DiaGrLineGeneral* general;
};

class DiaGrRect : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrRect)
public:
    explicit DiaGrRect(DBase* object);
    DiaGrRectGeneral* general;
};
