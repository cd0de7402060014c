#pragma once
// The property sheets of the graphic objects with analog signals.

#include "ui/sheets/ObjectSheet.h"

class DiaGrAnaBarGeneral;
class DiaGrAnaFillGeneral;
class DiaGrAnaNumericGeneral;
class DiaGrAnaNumericInput;
class DiaGrAnaSlideGeneral;
class DiaGrAnaSMeterGeneral;
class DiaGrAnaVUGeneral;
class DiaGrDiagramInput;
class DiaGrGeneralPage;
class DiaGrNumericTableGeneral;
class DiaInputMini;

// The meters: General, Font, Dynamics; new objects get the default size
// and the I/O group scales the page's range, offset and gain.
class DiaGrAnaMeterSheet : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrAnaMeterSheet)
public:
    void InitControls() override;

protected:
    DiaGrAnaMeterSheet(UINT captionId, DBase* object);
    // The page whose edits the I/O group scales.
    DiaGrGeneralPage* m_scaled = nullptr;
};

// "Bargraph".
class DiaGrAnaBar : public DiaGrAnaMeterSheet {
    DECLARE_DYNAMIC(DiaGrAnaBar)
public:
    explicit DiaGrAnaBar(DBase* object);

    DiaGrAnaBarGeneral* general;
};

// "Analog fill": the page exchanges its own data; no bindings.
class DiaGrAnaFill : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrAnaFill)
public:
    explicit DiaGrAnaFill(DBase* object);

    DiaGrAnaFillGeneral* general;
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

// "Slide": as the meters, with an Access page.
class DiaGrAnaSlide : public DiaGrAnaMeterSheet {
    DECLARE_DYNAMIC(DiaGrAnaSlide)
public:
    explicit DiaGrAnaSlide(DBase* object);

    DiaGrAnaSlideGeneral* general;
    DiaInputMini* access;
};

// "Speedometer".
class DiaGrAnaSMeter : public DiaGrAnaMeterSheet {
    DECLARE_DYNAMIC(DiaGrAnaSMeter)
public:
    explicit DiaGrAnaSMeter(DBase* object);

    DiaGrAnaSMeterGeneral* general;
};

// "VU-meter".
class DiaGrAnaVU : public DiaGrAnaMeterSheet {
    DECLARE_DYNAMIC(DiaGrAnaVU)
public:
    explicit DiaGrAnaVU(DBase* object);

    DiaGrAnaVUGeneral* general;
};

// "Analog numeric table": General, Font, Access, Dynamics; before the
// window opens the I/O group takes the scaling windows of both pages and
// the calculator the Access page's range.
class DiaGrNumericTable : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrNumericTable)
public:
    explicit DiaGrNumericTable(DBase* object);
    void PreInit() override;

    DiaGrNumericTableGeneral* general;
    DiaGrDiagramInput* access;
};
