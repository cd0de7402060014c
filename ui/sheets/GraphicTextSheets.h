#pragma once
// The property sheets of the graphic objects that show texts: General,
// Font, Access where the operator may enter a value, Dynamics.

#include "ui/sheets/ObjectSheet.h"

class DiaGrASCIIGeneral;
class DiaGrClockDigitalGeneral;
class DiaGrDigTextGeneral;
class DiaGrLibTextGeneral;
class DiaGrTCPIPCmdPromptGeneral;
class DiaGrTextGeneral;
class DiaInputMini;
class DiaLibTextInput;

class DiaGrAscii : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrAscii)
public:
    explicit DiaGrAscii(DBase* object);
    DiaGrASCIIGeneral* general;
    DiaInputMini* access;
};

// Operator input needs the date or the time shown: without either the
// Access page's input is off and cannot be switched on.
class DiaGrClockDigital : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrClockDigital)
public:
    explicit DiaGrClockDigital(DBase* object);
    void OnPageActivated(CPropertyPageGeneral* page) override;
    DiaGrClockDigitalGeneral* general;
    DiaInputMini* access;
};

class DiaGrDigText : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrDigText)
public:
    explicit DiaGrDigText(DBase* object);
    DiaGrDigTextGeneral* general;
    DiaInputMini* access;
};

// "Message".
class DiaGrLibText : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrLibText)
public:
    explicit DiaGrLibText(DBase* object);
    DiaGrLibTextGeneral* general;
    DiaLibTextInput* access;
};

// "Static text"; its text is limited to what the object can show.
class DiaGrText : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrText)
public:
    explicit DiaGrText(DBase* object);
    DiaGrTextGeneral* general;
};

class CDiaGrTCPIPCmdPrompt : public ObjectSheet {
    DECLARE_DYNAMIC(CDiaGrTCPIPCmdPrompt)
public:
    explicit CDiaGrTCPIPCmdPrompt(DBase* object);
    DiaGrTCPIPCmdPromptGeneral* general;
};
