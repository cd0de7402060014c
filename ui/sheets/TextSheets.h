#pragma once
// The property sheets of the text blocks' dynamic objects, which are also
// the dynamic fields of alarm texts. Each has its General page; those that
// take operator input have an Access page, which an object inside an alarm
// text cannot use (an alarm's fields take no input); only the multiple
// choice has a Dynamics page, and no text object has a Font page.

#include "ui/sheets/ObjectSheet.h"

class DiaGrAnaNumericInput;
class DiaInputMini;
class DiaInputSecurity;
class DiaLibTextInput;
class DiaTxAnaBarGraphGeneral;
class DiaTxAnaNumericGeneral;
class DiaTxDateTimeGeneral;
class DiaTxDigTextGeneral;
class DiaTxJumpGeneral;
class DiaTxLibTextGeneral;
class DiaTxMultipleChoiceAnaIOGeneral;
class DiaTxTextGeneral;

// "Bar graph": the I/O group scales the page's range, offset and gain.
class DiaTxAnaBarGraph : public ObjectSheet {
    DECLARE_DYNAMIC(DiaTxAnaBarGraph)
public:
    explicit DiaTxAnaBarGraph(DBase* object);
    void InitControls() override;

    DiaTxAnaBarGraphGeneral* general;
};

// "Analog numeric": General and Access; the calculator starts from the
// Access page's input range.
class DiaTxAnaNumeric : public ObjectSheet {
    DECLARE_DYNAMIC(DiaTxAnaNumeric)
public:
    explicit DiaTxAnaNumeric(DBase* object);
    // The scaling windows go to the I/O group only where the model scales
    // the field (it takes a gain).
    void InitControls() override;
    void OnPageActivated(CPropertyPageGeneral* page) override;

    DiaTxAnaNumericGeneral* general;
    DiaGrAnaNumericInput* access;
};

// "Date and time": operator input needs the date or the time shown.
class DiaTxDateTime : public ObjectSheet {
    DECLARE_DYNAMIC(DiaTxDateTime)
public:
    explicit DiaTxDateTime(DBase* object);
    void OnPageActivated(CPropertyPageGeneral* page) override;

    DiaTxDateTimeGeneral* general;
    DiaInputMini* access;
};

// "Digital text".
class DiaTxDigText : public ObjectSheet {
    DECLARE_DYNAMIC(DiaTxDigText)
public:
    explicit DiaTxDigText(DBase* object);
    void OnPageActivated(CPropertyPageGeneral* page) override;

    DiaTxDigTextGeneral* general;
    DiaInputMini* access;
};

// "Jump to another block": the page is told its own block's number.
class DiaTxJump : public ObjectSheet {
    DECLARE_DYNAMIC(DiaTxJump)
public:
    explicit DiaTxJump(DBase* object);
    void PreInit() override;

    DiaTxJumpGeneral* general;
};

// "Message": the text-number range and level on the Access page the
// graphic message shares.
class DiaTxLibText : public ObjectSheet {
    DECLARE_DYNAMIC(DiaTxLibText)
public:
    explicit DiaTxLibText(DBase* object);

    DiaTxLibTextGeneral* general;
    DiaLibTextInput* access;
};

// "Multiple choice": Access when the model has its security level, and
// the common Dynamics page.
class DiaTxMultipleChoiceAnaIO : public ObjectSheet {
    DECLARE_DYNAMIC(DiaTxMultipleChoiceAnaIO)
public:
    explicit DiaTxMultipleChoiceAnaIO(DBase* object);

    DiaTxMultipleChoiceAnaIOGeneral* general;
    DiaInputSecurity* access = nullptr;
};

// "Text".
class DiaTxText : public ObjectSheet {
    DECLARE_DYNAMIC(DiaTxText)
public:
    explicit DiaTxText(DBase* object);

    DiaTxTextGeneral* general;
    DiaInputMini* access;
};
