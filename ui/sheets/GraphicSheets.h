#pragma once
// The property sheets of the graphic objects with analog signals.

#include "ui/sheets/ObjectSheet.h"

class DiaGrAnaBarGeneral;
class DiaGrAnaNumericGeneral;
class DiaGrAnaNumericInput;

// "Bargraph": General, Font, Dynamics.
class DiaGrAnaBar : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrAnaBar)
public:
    explicit DiaGrAnaBar(DBase* object);
    // The I/O group scales the page's range, offset and gain.
    void InitControls() override;

    DiaGrAnaBarGeneral* general;
};

// "Analog numeric": General, Font, Access, Dynamics; the calculator of
// the General page starts from the Access page's range.
class DiaGrAnaNumeric : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrAnaNumeric)
public:
    explicit DiaGrAnaNumeric(DBase* object);
    void InitControls() override;

    DiaGrAnaNumericGeneral* general;
    DiaGrAnaNumericInput* access;
};
