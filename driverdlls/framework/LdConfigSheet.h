#pragma once
// The driver's configuration sheet and its About page, described in the
// driver's own terms: which parameter row each control of the settings page
// edits, which rows the telegram page edits, and what the About page shows
// beside the version. The sheet itself lives in the dialog part of the
// framework (driverdlls/framework/ui), which only the drivers that show
// dialogs link.

#include <cstddef>
#include <cstdint>

class LdTableDriver;

// How a settings-page control edits its row.
enum class LdControlKind : uint8_t {
    Number,    // an edit of a whole number
    Text,      // an edit of a text (at most the row's longest text)
    RadioGroup // radio buttons from the control on, the checked one's index
};

struct LdSettingsControl {
    uint16_t controlId;
    uint16_t row;
    LdControlKind kind;
    uint16_t spinId = 0; // an up-down control beside the edit, 0: none
    // A range checked when the page's data is taken (and the spin's range);
    // no check when minimum > maximum.
    int32_t minimum = 1;
    int32_t maximum = 0;
    // The edit is disabled while the radio group of this control has the
    // given index checked (0: never).
    uint16_t disabledByRadio = 0;
    int16_t disabledAtIndex = 0;
};

// The rows of the telegram page; interval -1: the Interval field is
// disabled and neither loaded nor stored.
struct LdTelegramRows {
    int interval;
    int retryTime;
    int timeout;
    int retries;
};

struct LdSheetLayout {
    const LdSettingsControl* settings;
    size_t settingsCount;
    LdTelegramRows telegram;
    // The About page's extra version line (control 27020): the version of
    // the terminal software this driver speaks to, or null for none.
    const char* rvnVersion;
    // Whether the About page tells the driver platform (control 27024).
    bool showsPlatform;
};

// Runs the configuration sheet on the driver's record: the settings page,
// the telegram page and the About page. OK stores the settings page and
// then the telegram page; Cancel stores nothing. TRUE either way.
int16_t LdRunConfigSheet(LdTableDriver& driver, const LdSheetLayout& layout);
// The sheet of the drivers with the About page alone. TRUE.
int16_t LdRunAboutSheet();
