#pragma once
// The sheets of the alarm banner, the jump and the multiple choice, whose
// General pages fill lists from the project (DiaGrListedPages.h).

#include "ui/sheets/ObjectSheet.h"

class DiaGrAlarmBannerGeneral;
class DiaGrJumpGeneral;
class DiaGrMultiChoiceGeneral;
class DiaInputMini;
class DiaInputSecurity;

// "Alarmbanner": General, Font, Access where the terminal has the
// security level or acknowledgement, Dynamics. The Access page's check
// box edits acknowledgement.
class DiaGrAlarmBanner : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrAlarmBanner)
public:
    explicit DiaGrAlarmBanner(DBase* object);
    void PreInit() override;
    // The General page's index register and alarm group into the copy:
    // the register by its position (0: none); the group as the selected
    // entry's library index in multi-language mode ("ALL" is 0 and
    // empties the text), else as its text ("ALL" the empty text).
    void StoreSelections();

    DiaGrAlarmBannerGeneral* general;
    DiaInputMini* access = nullptr;

protected:
    void WriteBackExtra() override { StoreSelections(); }
};

// "Jump to another block": General, Font, Dynamics. The positions are
// never written back shorter than the text.
class DiaGrJump : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrJump)
public:
    explicit DiaGrJump(DBase* object);

    DiaGrJumpGeneral* general;

protected:
    void WriteBackExtra() override;
};

// "Multiple choice": General, Font, Access where the terminal has the
// security level, Dynamics.
class DiaGrMultipleChoice : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrMultipleChoice)
public:
    explicit DiaGrMultipleChoice(DBase* object);

    DiaGrMultiChoiceGeneral* general;
    DiaInputSecurity* access = nullptr;
};
