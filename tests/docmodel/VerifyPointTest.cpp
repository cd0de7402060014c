/*
 * Drives the test list and the verify list of the document model through their free functions and
 * checks what comes out at the other end. Errors and differences are added during a run, then read
 * back by index, sent to a results view or dialog, or printed. The lists, the switches, the error
 * count and the error text live outside the test bodies, so the order of calls matters: start a
 * run, set the error text, add the error, end the run, show the results. A recording view, a
 * scripted user and a recording formatter take the place of the screen and the printer.
 */
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"

#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "platform/base/ProcessState.h"
#include "tests/support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Stand-ins for document objects: the lists only keep and compare pointers.
int objectA, objectB;
// Two separate ints give two addresses that are unequal and not null. Neither pointer may be
// dereferenced as a DBase, as there is only an int behind it.
DBase* const A = reinterpret_cast<DBase*>(&objectA);
DBase* const B = reinterpret_cast<DBase*>(&objectB);

// A test view that records what the findings do to it.
struct FakeTestView : TestResultsView {
    // Counters rather than flags, so a test can tell one call from two over several runs.
    int clears = 0;
    int closes = 0;
    std::vector<std::pair<std::string, DBase*>> rows;
    void Clear() override
    {
        ++clears;
        rows.clear();
    }
    // The text is copied into a std::string, so a row stays readable after the caller's buffer is
    // gone; the object is kept as a bare pointer.
    void AddRow(const char* text, DBase* object) override { rows.emplace_back(text, object); }
    void CloseFrame() override { ++closes; }
};

TEST(TestList, EntriesAndReading)
{
    CTestPointArray list;
    AddTestPoint(&list, "Block 1", A);
    // The temporary string dies at the end of this statement, so the entry needs its own copy of
    // the text to be readable below. Of the 500 characters 399 come back, and a null object is
    // accepted.
    AddTestPoint(&list, std::string(500, 'x').c_str(), nullptr);
    ASSERT_EQ(GetTestPointCount(&list), 2);

    CString text;
    // Starts as B, which neither entry holds, so finding A and then null proves that the call
    // wrote the object.
    DBase* object = B;
    EXPECT_EQ(GetTestPoint(&list, 0, text, object), 1);
    EXPECT_EQ(text, CString("Block 1"));
    EXPECT_EQ(object, A);
    EXPECT_EQ(GetTestPoint(&list, 1, text, object), 1);
    EXPECT_EQ(text.GetLength(), 399) << "long texts are cut";
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(GetTestPoint(&list, 2, text, object), 0) << "index equal to the count";
    EXPECT_EQ(GetTestPoint(&list, -1, text, object), 0);
    EXPECT_EQ(GetTestPoint(nullptr, 0, text, object), 0);
    EXPECT_TRUE(list.GetAt(0)->IsKindOf(RUNTIME_CLASS(CTestPoint)));

    // Empties the array without destroying it, which is why it can be given a list on the stack
    // and the count can still be asked for afterwards.
    DeleteAllTestPoints(&list);
    EXPECT_EQ(GetTestPointCount(&list), 0);
    EXPECT_EQ(GetTestPointCount(nullptr), 0);
}

TEST(TestList, ProjectTestRunCollectsErrorsAndFillsTheView)
{
    FakeTestView view;
    view.rows.emplace_back("old line", nullptr);
    SetTestViewFinder([&] { return &view; });

    // The second argument is the keep flag. With 0, starting a run provides a list, sets the error
    // count to zero and clears the open view.
    SetVerifying(1, 0);
    EXPECT_EQ(IsVerifying(), 1);
    EXPECT_EQ(view.clears, 1) << "a new run empties the open view";
    ASSERT_NE(GetTestList(), nullptr);

    // The text has to be set before the error is added: the entry joins the description with the
    // text current at that moment, "Alarm 3" and "Invalid I/O" giving "Alarm 3 - Invalid I/O".
    // Setting another text later leaves this entry as it is.
    SetErrorText("Invalid I/O");
    AddVerifyError("Alarm 3", A);
    SetErrorText("Too many rows");
    AddVerifyError("Block 7", B);
    EXPECT_EQ(GetVerifyErrorCount(), 2);

    SetVerifying(0, 0);
    EXPECT_EQ(IsVerifying(), 0);
    EXPECT_EQ(view.closes, 0) << "errors were counted: the view stays";

    // Hands the entries to the view in the order they were added and then deletes the list, so
    // from here on the result can only be read from the view's rows.
    ShowTestResults();
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[0].first, "Alarm 3 - Invalid I/O");
    EXPECT_EQ(view.rows[0].second, A);
    EXPECT_EQ(view.rows[1].first, "Block 7 - Too many rows");
    EXPECT_EQ(GetTestList(), nullptr) << "shown results are deleted";

    // A clean run closes the view.
    SetVerifying(1, 0);
    // The count went from 2 back to 0 with the new run, and a count of 0 is what makes the next
    // call close the view.
    EXPECT_EQ(GetVerifyErrorCount(), 0);
    SetVerifying(0, 0);
    EXPECT_EQ(view.closes, 1);

    CloseTestResults();
    EXPECT_EQ(view.closes, 2);
    EXPECT_EQ(GetTestList(), nullptr);
}

TEST(TestList, SwitchOnlyAndMissingListOrView)
{
    // Errors are counted without a list; the view stays open then.
    FakeTestView view;
    SetTestViewFinder([&] { return &view; });
    SetVerifying(1, 0);
    // Removing the list in the middle of a run shows that the error count is held apart from it:
    // the count still reaches 1 and keeps the view open.
    DeleteTestList();
    AddVerifyError("Text", A);
    EXPECT_EQ(GetVerifyErrorCount(), 1);
    SetVerifying(0, 0);
    EXPECT_EQ(view.closes, 0);

    // keep = 1 changes the switch only.
    SetVerifying(1, 0);
    // Remembered so that a replaced list would be noticed after the switch has been turned on and
    // off with keep = 1.
    CTestPointArray* list = GetTestList();
    AddVerifyError("Text", A);
    SetVerifying(1, 1);
    SetVerifying(0, 1);
    EXPECT_EQ(GetTestList(), list);
    EXPECT_EQ(GetTestPointCount(list), 1);
    EXPECT_EQ(GetVerifyErrorCount(), 1);
    // One clearing for each of the two starts with keep = 0; the start with keep = 1 adds none.
    EXPECT_EQ(view.clears, 2);
    EXPECT_EQ(view.closes, 0);

    // No view open: showing does nothing and keeps the list.
    SetTestViewFinder(nullptr);
    ShowTestResults();
    EXPECT_EQ(GetTestList(), list);
    // Deletes the list even though there is no view to close.
    CloseTestResults();
    EXPECT_EQ(GetTestList(), nullptr);
}

TEST(TestList, CallerInstalledList)
{
    SetVerifying(1, 0);
    CTestPointArray* runList = GetTestList();

    auto* mine = new CTestPointArray;
    // Returns the list it replaces, so the caller can put that one back. The caller's own list
    // must be taken out again before it is deleted, or the installed pointer would dangle.
    CTestPointArray* previous = SetTestList(mine);
    EXPECT_EQ(previous, runList);
    // With keep = 1 the switch goes on while the installed list stays in place, so the error lands
    // in it and the run's list remains empty.
    SetVerifying(1, 1);
    SetErrorText("Syntax error");
    AddVerifyError("Macro 2", B);
    SetVerifying(0, 1);
    EXPECT_EQ(SetTestList(previous), mine);
    EXPECT_EQ(GetTestPointCount(mine), 1);
    EXPECT_EQ(GetTestPointCount(runList), 0);
    delete mine;
}

TEST(VerifyList, StopsAtTheLimitWithAClosingEntry)
{
    StartVerifyList();
    // The first 1000 calls fill indexes 0 to 999, one closing entry takes index 1000 and the rest
    // leave no trace, so 1005 calls give 1001 entries. The message matters: without one, repeats
    // for the same object would collapse into a single entry.
    for (int i = 0; i < 1005; ++i)
        AddVerifyPoint("Value differs", "Alarm", A);
    CVerifyPointArray* list = GetVerifyList();
    ASSERT_EQ(GetVerifyPointCount(list), 1001);

    CString description, message;
    DBase* object = B;
    ASSERT_EQ(GetVerifyPoint(list, 999, description, message, object), 1);
    EXPECT_EQ(description, CString("Alarm"));
    EXPECT_EQ(object, A);
    ASSERT_EQ(GetVerifyPoint(list, 1000, description, message, object), 1);
    EXPECT_EQ(description, CString("Verify stopped"));
    EXPECT_EQ(message, CString("Error count exceeds 1000"));
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(GetVerifyPoint(list, 1001, description, message, object), 0);
    EXPECT_TRUE(list->GetAt(0)->IsKindOf(RUNTIME_CLASS(CVerifyPoint)));
    EndVerifyList();
    EXPECT_EQ(GetVerifyList(), nullptr);
}

// A null message stands for "Difference found" and is skipped when the last entry already belongs
// to the same object. Of the seven calls made after the start, only the second is dropped, which
// leaves six entries.
TEST(VerifyList, GenericDifferencesOncePerObjectInARow)
{
    AddVerifyPoint("ignored", "no list", A); // outside a run: nothing, no crash
    StartVerifyList();
    AddVerifyPoint(nullptr, "Alarm 1", A);
    AddVerifyPoint(nullptr, "Alarm 1", A); // same object again: nothing
    AddVerifyPoint(nullptr, "Alarm 2", B);
    AddVerifyPoint(nullptr, "Project", nullptr); // no object: always added
    AddVerifyPoint(nullptr, "Project", nullptr);
    AddVerifyPoint("Text:[a] != [b]", "Alarm 2", B); // a message: always added
    AddVerifyPoint("Text:[c] != [d]", "Alarm 2", B);

    CVerifyPointArray* list = GetVerifyList();
    ASSERT_EQ(GetVerifyPointCount(list), 6);
    struct Row {
        const char* description;
        const char* message;
        DBase* object;
    } expected[] = {
        {"Alarm 1", "Difference found", A},       {"Alarm 2", "Difference found", B},
        {"Project", "Difference found", nullptr}, {"Project", "Difference found", nullptr},
        {"Alarm 2", "Text:[a] != [b]", B},        {"Alarm 2", "Text:[c] != [d]", B},
    };
    for (int i = 0; i < 6; ++i) {
        CString description, message;
        DBase* object = nullptr;
        ASSERT_EQ(GetVerifyPoint(list, i, description, message, object), 1);
        EXPECT_EQ(description, CString(expected[i].description)) << i;
        EXPECT_EQ(message, CString(expected[i].message)) << i;
        EXPECT_EQ(object, expected[i].object) << i;
    }
    // Taken from the last entry; an empty list answers null, as checked after the restart below.
    EXPECT_EQ(GetLastVerifyObject(list), B);
    StartVerifyList(); // a new run starts empty
    EXPECT_EQ(GetVerifyPointCount(GetVerifyList()), 0);
    EXPECT_EQ(GetLastVerifyObject(GetVerifyList()), nullptr);
    EXPECT_EQ(GetVerifyPointCount(nullptr), 0);
}

TEST(VerifyList, ShowVerifyResult)
{
    ScriptedUser user;

    // No differences.
    user.Answer(IDOK);
    EXPECT_EQ(ShowVerifyResult(0), 1);
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, CString("No differences found"));
    EXPECT_EQ(user.Shown()[0].caption, CString("Verify Ok"));
    // The mask singles out the icon bits of the box type; zero means a box without an icon.
    EXPECT_EQ(user.Shown()[0].type & MB_ICONMASK, 0u);

    // Differences but no list: never "No differences found".
    user.Answer(IDOK);
    EXPECT_EQ(ShowVerifyResult(1), 0);
    ASSERT_EQ(user.Shown().size(), 2u);
    EXPECT_EQ(user.Shown()[1].text, CString("Difference found"));
    EXPECT_NE(user.Shown()[1].caption, CString("Verify Ok"));
    EXPECT_EQ(user.Shown()[1].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));

    // Differences and a list: the dialog shows the list, no box.
    StartVerifyList();
    AddVerifyPoint(nullptr, "Alarm 1", A);
    // No list can have a size of -1, so reading 1 afterwards proves that the dialog callback ran.
    int shownEntries = -1;
    SetVerifyErrorsDialog([&](CVerifyPointArray& list) { shownEntries = list.GetSize(); });
    EXPECT_EQ(ShowVerifyResult(1), 0);
    EXPECT_EQ(shownEntries, 1);
    EXPECT_EQ(user.Shown().size(), 2u);
    EndVerifyList();
}

TEST(VerifyList, SwitchesStartOffAndReset)
{
    EXPECT_EQ(IsVerifyDiffReport(), 0);
    EXPECT_EQ(IsVerifying(), 0);
    EXPECT_EQ(SetVerifyDiffReport(1), 1);
    EXPECT_EQ(IsVerifyDiffReport(), 1);
    SetVerifying(1, 0);
    StartVerifyList();
    // One call has to undo everything switched on above: both switches and both lists.
    ResetProcessState();
    EXPECT_EQ(IsVerifyDiffReport(), 0);
    EXPECT_EQ(IsVerifying(), 0);
    EXPECT_EQ(GetVerifyList(), nullptr);
    EXPECT_EQ(GetTestList(), nullptr);
}

} // namespace

namespace {

// A formatter that records what it draws.
class RecordingFormatter : public CPrintFormatter {
public:
    explicit RecordingFormatter(int compact) : CPrintFormatter(Geometry(), compact, 240, 128) {}
    std::vector<std::string> texts;
    // Only the thickness is kept, which is enough to tell the thick separator (3) from the thin
    // one (1).
    std::vector<int> rules;

    static CPrintGeometry Geometry()
    {
        CPrintGeometry g;
        g.drawRect = {0, 0, 2000, 1000}; // a small page: a few lines each
        return g;
    }

protected:
    void DrawTextAt(Font, int, int, const char* text) override { texts.emplace_back(text); }
    void DrawRule(int, int, int, int thickness) override { rules.push_back(thickness); }
};

// Runs the counting pass, then prints the requested page.
void PrintPage(RecordingFormatter& formatter, CPageData& node, int page, bool startMidPage)
{
    // Both passes must print the same things in the same order, or the page numbers found while
    // counting would not fit the printed pages. That is why "before" is printed twice. The
    // counting pass draws nothing, so each text is recorded once.
    formatter.SetCountingPages(1);
    formatter.Restart();
    if (startMidPage)
        formatter.PrintLine("before");
    PrintTestList(&formatter, &node);
    formatter.SetCountingPages(0);
    formatter.SetRequestedPage(page);
    formatter.Restart();
    if (startMidPage)
        formatter.PrintLine("before");
    PrintTestList(&formatter, &node);
}

TEST(TestList, PrintedSection)
{
    SetVerifying(1, 0);
    SetErrorText("Invalid I/O");
    AddVerifyError("Alarm 3", A);
    AddVerifyError("Alarm 4", B);

    {
        RecordingFormatter formatter(0);
        CPageData node;
        // "before" falls on page 1 and the section on page 2. Only the requested page is drawn, so
        // "before" is missing from the expected texts.
        PrintPage(formatter, node, 2, true);
        EXPECT_EQ(node.GetStartPage(), 2) << "a section starts on a new page";
        std::vector<std::string> expected{"Project Test", "Alarm 3 - Invalid I/O", "Alarm 4 - Invalid I/O"};
        EXPECT_EQ(formatter.texts, expected);
        EXPECT_EQ(formatter.rules, (std::vector<int>{1})) << "the thick rule at the page top is dropped";
        EXPECT_EQ(formatter.GetColumns(), nullptr) << "the previous columns are back";
    }
    {
        RecordingFormatter formatter(1); // compact: sections run on
        CPageData node;
        PrintPage(formatter, node, 1, true);
        EXPECT_EQ(node.GetStartPage(), 1);
        ASSERT_GE(formatter.texts.size(), 2u);
        EXPECT_EQ(formatter.texts[0], "before");
        EXPECT_EQ(formatter.texts[1], "Project Test");
        EXPECT_EQ(formatter.rules, (std::vector<int>{3, 1})) << "thick, then thin separator";
    }
    {
        // Long texts wrap over several lines; nothing of the list is lost.
        DeleteTestList();
        // Provides a list again after the deletion; without it the error would be counted but not
        // printed.
        SetVerifying(1, 0);
        SetErrorText(std::string(150, 'x').c_str());
        AddVerifyError("Block 1", A);
        RecordingFormatter formatter(1);
        CPageData node;
        PrintPage(formatter, node, 1, false);
        std::string joined;
        // Starts at 1 to skip the title. The prefix "Block 1 - " has no x in it, so the joined
        // lines must hold exactly the 150 from the error text.
        for (size_t i = 1; i < formatter.texts.size(); ++i)
            joined += formatter.texts[i];
        // The title and one unwrapped line would make two texts, so more than two proves the
        // wrapping.
        EXPECT_GT(formatter.texts.size(), 2u);
        EXPECT_EQ(std::count(joined.begin(), joined.end(), 'x'), 150);
    }
    {
        // An empty list prints nothing.
        DeleteTestList();
        RecordingFormatter formatter(1);
        CPageData node;
        PrintPage(formatter, node, 1, false);
        // Not even the title is drawn.
        EXPECT_TRUE(formatter.texts.empty());
    }
}

} // namespace
