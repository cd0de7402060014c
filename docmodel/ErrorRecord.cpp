/*
 * Turns error codes into message texts and keeps the latest until it is shown or cleared.
 * SetErrorCode chooses the text, mostly through kErrorTexts, with separate paths for success, a
 * caller's own text and an invalid I/O address; ShowLastError displays what is stored and empties
 * the record. The installed callbacks live in the same state but survive both clearing and the
 * registered reset. The project change counter stands apart and is touched by neither.
 */
#include "docmodel/ErrorRecord.h"

#include "platform/base/CLocale.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "strings/docmodel.h"

#include <atomic>
#include <utility>

namespace {

struct ErrorEntry {
    int code;
    unsigned stringId;
};

// Error code -> string number. The numbers do not follow the codes.
const ErrorEntry kErrorTexts[] = {
    {kErrIOBlank, 17443},
    {kErrAllStringsBlank, 17444},
    {kErrValueOutOfRange, 17402},
    {kErrValueTooSmall, 17403},
    {kErrValueTooLarge, 17404},
    {kErrEntryNotValid, 17400},
    {kErrMinNotBelowMax, 17405},
    {kErrFromNotBelowTo, 894},
    {kErrSyntax, 17406},
    {kErrInvalidIO, 17407},
    {kErrIONotBit, 17408},
    {kErrNotMDevice, 17450},
    {kErrIONotWord, 17409},
    {kErrDeviceNeeded, 861},
    {kErrNotDDevice, 17451},
    {kErrStringTooLong, 17410},
    {kErrStringTooShort, 17452},
    {kErrNoOptionSelected, 17411},
    {kErrSymbolNotFound, 17412},
    {kErrSymbolTooBig, 992},
    {kErrNegative, 17413},
    {kErrNotPositive, 17414},
    {kErrPositive, 17415},
    {kErrNotNegative, 17416},
    {kErrInvalidDateFormat, 17417},
    {kErrInvalidTimeFormat, 17418},
    {kErrProjectTooLarge, 17419},
    {kErrBlockTooLarge, 17420},
    {kErrObjectTooLarge, 17421},
    {kErrObjectOutsideScreen, 17422},
    {kErrObjectTooSmall, 17423},
    {kErrNoIO, 17424},
    {kErrInvalidLineWidth, 17425},
    {kErrInvalidPattern, 17426},
    {kErrIllegalColor, 17465},
    {kErrIllegalSecurityLevel, 17466},
    {kErrIllegalFrameType, 17467},
    {kErrIllegalFont, 17468},
    {kErrLineWidthWithPattern, 17427},
    {kErrMustNotBeBlank, 17428},
    {kErrFieldBlank, 17429},
    {kErrAbsoluteTooSmall, 17430},
    {kErrAbsoluteTooLarge, 17464},
    {kErrInvalidCharacter, 17431},
    {kErrTooManyRows, 17432},
    {kErrTooManyColumns, 17433},
    {kErrInvalidTime, 17434},
    {kErrInvalidInterval, 17435},
    {kErrInvalidBlockNumber, 17436},
    {kErrMinEqualsMax, 17437},
    {kErrScaleDivisionTooLarge, 17438},
    {kErrScaleTicTooLarge, 17439},
    {kErrTooManyScaleDivisions, 17440},
    {kErrTooManyScaleTics, 17441},
    {kErrDoubleWordUnsupported, 17445},
    {kErrLongWordUnsupported, 17446},
    {kErrUndefinedAlarmLine, 17447},
    {kErrUndefinedBlock, 17448},
    {kErrNameNotUnique, 17449},
    {kErrSameAsOther, 17453},
    {kErrTooManyChoices, 17454},
    {kErrTooManyTrends, 17455},
    {kErrUndefinedMessageLibrary, 17458},
    {kErrMixedIOTypes, 17459},
    {kErrTicksAboveDivision, 17460},
    {kErrUndefinedAlarmGroup, 17462},
    {kErrInvalidChoice, 17461},
    {kErrControllerNotCombinable, 17463},
    {kErrEndIOOutOfBounds, 17469},
    {kErrIllegalPhoneCharacter, 17470},
    {kErrMainBlock, 17471},
    {kErrTooManyIOs, 17473},
    {kErrTooManyObjects, 17474},
    {kErrZeroPositions, 17475},
    {kErrUndefinedEmail, 17476},
    {kErrAnalogEventDigitalIO, 529},
    {kErrDigitalEventAnalogIO, 530},
    {kErrTooManyGroupedKeys, 531},
    {kErrServerIsOwnAddress, 532},
    {kErrBaudRateTooLow, 21088},
    {kErrLanguageTableTooLarge, 862},
    {kErrDriver1NotDual, 872},
    {kErrDriver2NotDual, 873},
    {kErrBackgroundNotGraphic, 902},
    {kErrInvalidAlignment, 971},
};

// The code and text are the record itself; the two functions are wiring and may be empty, so they
// are tested before each call.
struct ErrorState {
    int code = 0;
    CString text;
    std::function<CString()> driverText;
    std::function<void(int)> docModified;
};

ErrorState& state()
{
    // Created on first use, so a handler can be installed even while other files' static objects
    // are still being initialised.
    static ErrorState s;
    return s;
}

// Leaves the callbacks in place, because their owners install them at start-up and would not do so
// again after a reset.
void resetErrorState()
{
    state().code = 0;
    state().text.Empty();
}

REGISTER_STATE_RESET("docmodel.ErrorRecord", resetErrorState);

} // namespace

unsigned GetErrorStringId(int code)
{
    for (const ErrorEntry& e : kErrorTexts)
        if (e.code == code)
            return e.stringId;
    return 0;
}

int SetErrorCode(int code)
{
    ErrorState& s = state();
    s.code = code;
    if (code == kErrNone || code == kErrAccepted) {
        s.text.Empty();
        return 1;
    }
    // The text is left as it stands, so the caller may set its own text before or after storing
    // this code.
    if (code == kErrOwnText)
        return 0;
    if (code == kErrInvalidIO) {
        s.text = LoadResString(IDS_INVALID_IO);
        // The driver's explanation is appended after a dash and cut to 255 characters; the limit
        // covers the driver's part, not the whole message. Without a source the general text
        // stands alone.
        if (s.driverText) {
            CString driver = s.driverText();
            if (driver.GetLength() > 255)
                driver = driver.Left(255);
            s.text += " - ";
            s.text += driver;
        }
        return 0;
    }
    // String number 0 means that no entry was found, so no row of kErrorTexts may use it.
    if (unsigned id = GetErrorStringId(code)) {
        s.text = LoadResString(id);
        return 0;
    }
    // A code without an entry still gets a visible text: 5000, if unlisted, would give the
    // validation string followed by ::5000.
    s.text = LoadResString(IDS_VALIDATION) + CString(CFormat("::%d", code));
    return 0;
}

int GetErrorCode() { return state().code; }

void SetErrorText(const char* text) { state().text = text ? text : ""; }

void LoadErrorText(unsigned id) { state().text = LoadResString(id); }

CString GetErrorText() { return state().text; }

void ClearError()
{
    state().text.Empty();
    state().code = 0;
}

// The text decides, not the code: a text set without a code is shown, and a code whose text was
// emptied is not.
int ShowLastError()
{
    ErrorState& s = state();
    if (s.text.IsEmpty())
        return 0;
    CString text = s.text;
    MessageBoxWithCaption(text, LoadResString(IDS_ENTRY_NOT_VALID), MB_OK | MB_ICONWARNING);
    // Clearing follows the box, so an error stored while the box is open is dropped with the one
    // shown.
    ClearError();
    return 1;
}

namespace {
// Relaxed order is enough because the count only tells that something changed; it does not publish
// other data between threads.
std::atomic<unsigned long long> g_projectChanges{0};
} // namespace

void NoteProjectChange() { g_projectChanges.fetch_add(1, std::memory_order_relaxed); }

unsigned long long GetProjectChangeCount() { return g_projectChanges.load(std::memory_order_relaxed); }

// Clearing the flag reaches the handler but is not counted as a change. The count rises before the
// handler runs, so code called from there already sees the new value.
void SetDocModified(int flag)
{
    if (flag)
        NoteProjectChange();
    if (state().docModified)
        state().docModified(flag);
}

void SetControllerErrorTextSource(std::function<CString()> source) { state().driverText = std::move(source); }

void SetDocModifiedHandler(std::function<void(int)> handler) { state().docModified = std::move(handler); }
