/*
 * Collects the findings of two kinds of checks in lists held once for the whole process, and shows
 * or prints them. A test run starts with SetVerifying, gathers entries through AddVerifyError and
 * ends in ShowTestResults, which consumes the list, so PrintTestList has to come before it. A
 * comparison runs from StartVerifyList over AddVerifyPoint and ShowVerifyResult to EndVerifyList.
 * The windows are reached through two installed callbacks, and the code copes with either being
 * absent.
 */
#include "docmodel/CVerifyPoint.h"

#include "docmodel/ErrorRecord.h"

#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "strings/services.h"

IMPLEMENT_DYNAMIC(CTestPoint, CObject)
IMPLEMENT_DYNAMIC(CVerifyPoint, CObject)

namespace {

// Both lists are owned through plain pointers, so whoever replaces a pointer has to delete the old
// list or hand it on.
struct VerifyState {
    CTestPointArray* testList = nullptr;
    int errorCount = 0;
    int verifying = 0;
    CVerifyPointArray* verifyList = nullptr;
    TestViewFinder findTestView;
    VerifyErrorsDialog verifyErrorsDialog;
};

VerifyState& State()
{
    // Built on first use, so code that runs during static initialisation can already reach it.
    static VerifyState state;
    return state;
}

void ResetVerifyState()
{
    VerifyState& s = State();
    // The lists go first, because the assignment below overwrites their pointers. It also empties
    // both callbacks, which then have to be installed again.
    delete s.testList;
    delete s.verifyList;
    s = VerifyState();
    g_verifyDiffReport = 0;
}

REGISTER_STATE_RESET("docmodel.VerifyPoints", ResetVerifyState);

TestResultsView* OpenTestView() { return State().findTestView ? State().findTestView() : nullptr; }

} // namespace

// ---- test list entries ----

void AddTestPoint(CTestPointArray* list, const char* text, DBase* object)
{
    if (!list)
        return;
    CString t(text);
    if (t.GetLength() > kMaxTestPointText)
        t = t.Left(kMaxTestPointText);
    list->Add(std::make_unique<CTestPoint>(t, object));
}

void DeleteAllTestPoints(CTestPointArray* list)
{
    if (list)
        list->RemoveAll();
}

int GetTestPointCount(const CTestPointArray* list) { return list ? list->GetSize() : 0; }

int GetTestPoint(const CTestPointArray* list, int index, CString& text, DBase*& object)
{
    const CTestPoint* point = list ? list->GetAt(index) : nullptr;
    if (!point)
        return 0;
    text = point->GetText();
    object = point->GetObject();
    return 1;
}

// ---- the test run ----

CTestPointArray* SetTestList(CTestPointArray* list)
{
    // The previous list is not deleted but passes to the caller. The new one belongs to this state
    // from here on and is deleted by DeleteTestList.
    CTestPointArray* previous = State().testList;
    State().testList = list;
    return previous;
}

CTestPointArray* GetTestList() { return State().testList; }

void DeleteTestList()
{
    delete State().testList;
    State().testList = nullptr;
}

void SetVerifying(int on, int keep)
{
    VerifyState& s = State();
    s.verifying = on;
    // With keep set only the flag changes: list, count and view stay, so a run can be interrupted
    // and resumed.
    if (keep)
        return;
    if (on) {
        DeleteTestList();
        s.testList = new CTestPointArray;
        if (TestResultsView* view = OpenTestView())
            view->Clear();
        s.errorCount = 0;
    } else if (s.errorCount == 0) {
        // A run without errors closes its view. After errors both view and list stay, ready for
        // ShowTestResults.
        if (TestResultsView* view = OpenTestView())
            view->CloseFrame();
    }
}

int IsVerifying() { return State().verifying; }

void AddVerifyError(const char* text, DBase* object)
{
    CString entry;
    // The error text is the one current at the time of the call, so nothing that changes it may
    // run in between. It stands last, so it is what AddTestPoint cuts first when the entry is too
    // long.
    entry.Format("%s - %s", OemToAnsi(text ? text : "").c_str(), GetErrorText().c_str());
    ++State().errorCount;
    AddTestPoint(State().testList, entry, object);
}

int GetVerifyErrorCount() { return State().errorCount; }

int ShowTestResults()
{
    TestResultsView* view = OpenTestView();
    CTestPointArray* list = State().testList;
    // Without a view the list is kept, so a later call can still show it.
    if (!view || !list)
        return 0;
    for (int i = 0; i < list->GetSize(); ++i)
        if (const CTestPoint* point = list->GetAt(i))
            view->AddRow(point->GetText(), point->GetObject());
    DeleteTestList();
    return 1;
}

void CloseTestResults()
{
    if (TestResultsView* view = OpenTestView())
        view->CloseFrame();
    DeleteTestList();
}

namespace {

void PrintTestListBody(CPrintFormatter* formatter)
{
    CTestPointArray* list = State().testList;
    if (!list || list->GetSize() == 0)
        return;
    // SetColumnsInChars overwrites the stops in its argument, so they are built afresh for each
    // call: at an average width of 20 units, 80 becomes the body's left edge plus 1600.
    int tabs[] = {80};
    CColumnSpec columns(tabs, 1);
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    bool more = formatter->PrintDoubleSeparator() && formatter->PrintHeadingById(IDS_PROJECT_TEST) &&
                formatter->PrintSeparator();
    for (int i = 0; more && i < list->GetSize(); ++i)
        if (const CTestPoint* point = list->GetAt(i))
            more = formatter->PrintLine(point->GetText(), 2) != 0;
    // Reached also when printing stops early; the formatter would otherwise keep a pointer to the
    // local columns.
    formatter->SetColumns(previous);
}

} // namespace

int PrintTestList(CPrintFormatter* formatter, CPageData* page)
{
    if (!formatter || !page)
        return 1;
    if (page->NeedsOutput(formatter)) {
        // The page break comes before MarkStart, so the recorded start lies on the new page.
        if (!formatter->IsCompact() && !formatter->IsAtPageTop())
            formatter->NewPage();
        CColumnSpec* columns = formatter->GetColumns();
        page->MarkStart(formatter);
        PrintTestListBody(formatter);
        page->MarkEnd(formatter);
        formatter->SetColumns(columns);
    }
    return page->KeepPrinting(formatter) ? 1 : 0;
}

// ---- the verify list ----

void StartVerifyList()
{
    // Entries left from an earlier comparison are dropped, not continued.
    delete State().verifyList;
    State().verifyList = new CVerifyPointArray;
}

void EndVerifyList()
{
    delete State().verifyList;
    State().verifyList = nullptr;
}

CVerifyPointArray* GetVerifyList() { return State().verifyList; }

void AddVerifyPoint(const char* message, const char* description, DBase* object)
{
    CVerifyPointArray* list = State().verifyList;
    if (!list)
        return;
    if (list->GetSize() >= kMaxVerifyPoints) {
        // The list ends with one closing entry past the limit. With a limit of 100, the 101st call
        // adds that entry and later calls add nothing.
        if (list->GetSize() == kMaxVerifyPoints)
            list->Add(std::make_unique<CVerifyPoint>(LoadResString(IDS_VERIFY_STOPPED),
                                                     LoadResString(IDS_ERROR_COUNT_EXCEEDED), nullptr));
        return;
    }
    if (message) {
        list->Add(std::make_unique<CVerifyPoint>(description ? description : "", message, object));
        return;
    }
    // Without a message, repeated differences of one object give one entry. Only the last entry is
    // compared, so the objects A, A, B, A give three entries; a null object is never held back.
    if (object && object == GetLastVerifyObject(list))
        return;
    list->Add(
        std::make_unique<CVerifyPoint>(description ? description : "", LoadResString(IDS_DIFFERENCE_FOUND), object));
}

int GetVerifyPoint(const CVerifyPointArray* list, int index, CString& description, CString& message, DBase*& object)
{
    const CVerifyPoint* point = list ? list->GetAt(index) : nullptr;
    if (!point)
        return 0;
    description = point->GetDescription();
    message = point->GetMessage();
    object = point->GetObject();
    return 1;
}

int GetVerifyPointCount(const CVerifyPointArray* list) { return list ? list->GetSize() : 0; }

DBase* GetLastVerifyObject(const CVerifyPointArray* list)
{
    const CVerifyPoint* last = list ? list->GetAt(list->GetSize() - 1) : nullptr;
    return last ? last->GetObject() : nullptr;
}

int ShowVerifyResult(int differences)
{
    VerifyState& s = State();
    if (!differences) {
        MessageBoxWithCaption(LoadResString(IDS_NO_DIFFERENCES), LoadResString(IDS_VERIFY_OK), MB_OK);
        return 1;
    }
    if (s.verifyList && s.verifyErrorsDialog) {
        // The dialog gets the list itself, which stays owned here until EndVerifyList or the next
        // StartVerifyList.
        s.verifyErrorsDialog(*s.verifyList);
        return 0;
    }
    // Differences without a list to show (or without the dialog): say that
    // there were differences, never that there were none.
    AfxMessageBox(LoadResString(IDS_DIFFERENCE_FOUND), MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

int SetVerifyDiffReport(int on)
{
    // Answers the new value, not the previous one. The flag lies outside VerifyState, which is why
    // ResetVerifyState clears it separately.
    g_verifyDiffReport = on;
    return on;
}

// ---- user-interface wiring ----

TestViewFinder SetTestViewFinder(TestViewFinder finder)
{
    // The old callback goes back to the caller, who can reinstall it later. An empty one makes
    // OpenTestView answer null.
    TestViewFinder old = std::move(State().findTestView);
    State().findTestView = std::move(finder);
    return old;
}

VerifyErrorsDialog SetVerifyErrorsDialog(VerifyErrorsDialog dialog)
{
    VerifyErrorsDialog old = std::move(State().verifyErrorsDialog);
    State().verifyErrorsDialog = std::move(dialog);
    return old;
}
