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
    {2, 17443},    {3, 17444},    {1002, 17402}, {1003, 17403}, {1004, 17404}, {1005, 17400}, {1006, 17405},
    {1007, 894},   {1008, 17406}, {1009, 17407}, {1010, 17408}, {1011, 17450}, {1012, 17409}, {1013, 861},
    {1014, 17451}, {1015, 17410}, {1016, 17452}, {1017, 17411}, {1018, 17412}, {1019, 992},   {1020, 17413},
    {1021, 17414}, {1022, 17415}, {1023, 17416}, {1024, 17417}, {1025, 17418}, {1026, 17419}, {1027, 17420},
    {1028, 17421}, {1029, 17422}, {1030, 17423}, {1031, 17424}, {1032, 17425}, {1033, 17426}, {1034, 17465},
    {1035, 17466}, {1036, 17467}, {1037, 17468}, {1038, 17427}, {1039, 17428}, {1040, 17429}, {1041, 17430},
    {1042, 17464}, {1043, 17431}, {1044, 17432}, {1045, 17433}, {1046, 17434}, {1047, 17435}, {1048, 17436},
    {1049, 17437}, {1050, 17438}, {1051, 17439}, {1052, 17440}, {1053, 17441}, {1054, 17445}, {1055, 17446},
    {1056, 17447}, {1057, 17448}, {1058, 17449}, {1059, 17453}, {1060, 17454}, {1061, 17455}, {1062, 17458},
    {1063, 17459}, {1064, 17460}, {1065, 17462}, {1066, 17461}, {1067, 17463}, {1068, 17469}, {1069, 17470},
    {1070, 17471}, {1071, 17473}, {1072, 17474}, {1073, 17475}, {1075, 17476}, {1076, 529},   {1077, 530},
    {1078, 531},   {1079, 532},   {1080, 21088}, {1081, 862},   {1082, 872},   {1083, 873},   {1084, 902},
    {1085, 971}};

struct ErrorState {
    int code = 0;
    CString text;
    std::function<CString()> driverText;
    std::function<void(int)> docModified;
};

ErrorState& state()
{
    static ErrorState s;
    return s;
}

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
    if (code == 0 || code == 1001) {
        s.text.Empty();
        return 1;
    }
    if (code == 1074)
        return 0;
    if (code == 1009) {
        s.text = LoadResString(IDS_INVALID_IO);
        if (s.driverText) {
            CString driver = s.driverText();
            if (driver.GetLength() > 255)
                driver = driver.Left(255);
            s.text += " - ";
            s.text += driver;
        }
        return 0;
    }
    if (unsigned id = GetErrorStringId(code)) {
        s.text = LoadResString(id);
        return 0;
    }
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

int ShowLastError()
{
    ErrorState& s = state();
    if (s.text.IsEmpty())
        return 0;
    CString text = s.text;
    MessageBoxWithCaption(text, LoadResString(IDS_ENTRY_NOT_VALID), MB_OK | MB_ICONWARNING);
    ClearError();
    return 1;
}

namespace {
std::atomic<unsigned long long> g_projectChanges{0};
} // namespace

void NoteProjectChange() { g_projectChanges.fetch_add(1, std::memory_order_relaxed); }

unsigned long long GetProjectChangeCount() { return g_projectChanges.load(std::memory_order_relaxed); }

void SetDocModified(int flag)
{
    if (flag)
        NoteProjectChange();
    if (state().docModified)
        state().docModified(flag);
}

void SetControllerErrorTextSource(std::function<CString()> source) { state().driverText = std::move(source); }

void SetDocModifiedHandler(std::function<void(int)> handler) { state().docModified = std::move(handler); }
