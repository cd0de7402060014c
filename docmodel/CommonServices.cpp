/*
 * Keeps two process-wide switches, wraps message boxes and decides whether bytes or blocks may be
 * added to a project. A memory check runs from the object's size through the choice of terminal to
 * a comparison of sizes, and asks the user only when the sum does not fit. The block check follows
 * the same pattern with its own question. The limit checks do not consult the two switches.
 */
#include "docmodel/CommonServices.h"

#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"
#include "docmodel/DocTerminal.h"
#include "docmodel/DocumentContext.h"
#include "platform/base/CLocale.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "strings/services.h"

namespace {

// A size as shown in the memory question: above 10240 in kbytes, rounded up.
struct ShownSize {
    long value;
    bool inKbytes;
};

// 10240 stays in bytes; 10241 gives 10 and a remainder, shown as 11; 11264 divides evenly and is
// shown as 11.
ShownSize Shown(long bytes)
{
    if (bytes <= 10240)
        return {bytes, false};
    return {bytes / 1024 + (bytes % 1024 ? 1 : 0), true};
}

// The format must hold exactly one conversion for a long, such as %ld.
CString Number(long value, const char* format) { return CFormat(format, value).c_str(); }

int g_sizeAccounting = 1;
int g_symbolSizeSwitch = 1;

// Must set the same values as the initializers above, so that a reset equals program start.
void ResetSwitches()
{
    g_sizeAccounting = 1;
    g_symbolSizeSwitch = 1;
}

REGISTER_STATE_RESET("docmodel.CommonServices", ResetSwitches);

} // namespace

int IsStrictSuccess(int32_t result) { return result >= 0 && result != 1; }

void ShowErrorBox(const char* text, const char* caption) { MessageBoxWithCaption(text, caption, MB_OK | MB_ICONERROR); }

int ShowWarningBox(const char* text, const char* caption)
{
    return MessageBoxWithCaption(text, caption, MB_OK | MB_ICONWARNING);
}

void SetSizeAccounting(int on) { g_sizeAccounting = on; }

int IsSizeAccounting() { return g_sizeAccounting; }

void SetSymbolSizeSwitch(int on) { g_symbolSizeSwitch = on; }

int GetSymbolSizeSwitch() { return g_symbolSizeSwitch; }

// Appends without clearing the list. The answer also counts the items left out: with 5 items of
// which 2 are refused, 3 are added and 5 is returned.
int FillStringListFromEnum(const DDataField& field, std::vector<CString>& list)
{
    int count = field.GetItemCount();
    for (int i = 0; i < count; ++i) {
        const char* text = field.GetItemText(i);
        if (text && field.IsValidText(text))
            list.emplace_back(text);
    }
    return count;
}

int AreSizeWarningsDisabled() { return GetProfileInt("General", "DisableSizeWarnings", 0) != 0 ? 1 : 0; }

// Each number picks its unit by itself. With 500 bytes to add, a new size of 20500 and a maximum
// of 20480, the box shows 500, 21 kbytes and 20 kbytes.
int AskSizeQuestion(const SizeQuestion& texts, long bytes, long newSize, long maximum)
{
    const ShownSize added = Shown(bytes);
    const ShownSize total = Shown(newSize);
    const ShownSize most = Shown(maximum);
    const CString kbytes = LoadResString(IDS_KBYTES);
    CString text = LoadResString(IDS_ABOUT_TO_ADD) + Number(added.value, " %ld ");
    if (added.inKbytes)
        text += "k";
    text += LoadResString(texts.added);
    text += " " + LoadResString(texts.wouldBe) + Number(total.value, " %ld ");
    if (total.inKbytes)
        text += kbytes;
    text += ".";
    text += " " + LoadResString(texts.maximum) + (texts.blankBeforeMaximum ? " " : "") + Number(most.value, " %ld ");
    if (most.inKbytes)
        text += kbytes;
    text += ".";
    text += " " + LoadResString(IDS_ADD_BYTES);
    const int answer =
        MessageBoxWithCaption(text, LoadResString(texts.caption), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    // Every result other than Yes counts as a refusal.
    return answer == IDYES ? 1 : 0;
}

int CheckProjectMemorySize(long projectSize, long bytes, long memorySize)
{
    if (AreSizeWarningsDisabled())
        return 1;
    const long newSize = projectSize + bytes;
    // An exact fit passes without a question.
    if (memorySize >= newSize)
        return 1;
    return AskSizeQuestion(
        {IDS_BYTES_TO_PROJECT, IDS_PROJECT_SIZE_WOULD_BE, IDS_MAX_PROJECT_SIZE, IDS_PROJECT_MEMORY_FULL, true}, bytes,
        newSize, memorySize);
}

int CheckBlockCountLimit(int blockCount, int n, int maxBlocks)
{
    if (maxBlocks < 0)
        return 1;
    // Tested before the warning setting, so a pure comparison is not affected by it: 12 blocks
    // against a limit of 10 answer 0 even with the warnings off.
    if (n == 0)
        return maxBlocks >= blockCount ? 1 : 0;
    if (AreSizeWarningsDisabled())
        return 1;
    // With 98 blocks and a limit of 100, adding 2 passes and adding 3 asks.
    if (long(maxBlocks) >= long(blockCount) + n)
        return 1;

    CString text = LoadResString(IDS_ABOUT_TO_ADD) + Number(n, " %ld ") + LoadResString(IDS_BLOCKS_TO_PROJECT);
    text += " " + LoadResString(IDS_BLOCK_COUNT_WOULD_BE) + Number(long(blockCount) + n, " %ld ") + ".";
    text += " " + LoadResString(IDS_MAX_BLOCK_COUNT) + " " + Number(maxBlocks, " %ld ") + ".";
    text += " " + LoadResString(IDS_ADD_BLOCKS);
    int answer = MessageBoxWithCaption(text, LoadResString(IDS_BLOCK_LIMIT_EXCEEDED),
                                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    return answer == IDYES ? 1 : 0;
}

int CheckProjectMemory(DocProject* project, long bytes)
{
    if (!project)
        return 1;
    // The project's own terminal goes first; the current one only stands in when the project has
    // none.
    DocTerminal* terminal = project->GetProjectTerminal() ? project->GetProjectTerminal() : GetCurrentDocTerminal();
    if (!terminal)
        return 1;
    return CheckProjectMemorySize(project->GetProjectSize(), bytes, terminal->GetMemorySize());
}

// A null object counts as 0 bytes. The check still runs then, so a project already larger than the
// memory leads to the question unless warnings are off.
int CheckProjectMemoryForObject(DocProject* project, DBase* object)
{
    return CheckProjectMemory(project, object ? object->GetSize() : 0);
}
