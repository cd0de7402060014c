#pragma once
// Findings of a project test and differences of a comparison, collected in
// two process-wide lists so that all of them are reported together instead
// of stopping at the first.
//
//  - The test list: one CTestPoint (text, object at fault) per failed check
//    while a project test runs (IsVerifying); shown in the test view and
//    printed in the project documentation.
//  - The verify list: one CVerifyPoint (description, message, object) per
//    difference while a project received from a terminal is compared with
//    the open one (IsVerifyDiffReport); shown in the verify errors dialog.
//    It holds at most 1000 findings and then one closing entry.
//
// The objects are not owned and may be null. User-interface thread only.

#include "platform/base/CString.h"
#include "platform/base/Object.h"

#include <functional>
#include <memory>
#include <vector>

class CPageData;
class CPrintFormatter;
class DBase;

class CTestPoint : public CObject {
    DECLARE_DYNAMIC(CTestPoint)
public:
    CTestPoint(const char* text, DBase* object) : m_text(text), m_object(object) {}
    ~CTestPoint() override = default;

    const CString& GetText() const { return m_text; }
    DBase* GetObject() const { return m_object; }

private:
    CString m_text;
    DBase* m_object;
};

class CVerifyPoint : public CObject {
    DECLARE_DYNAMIC(CVerifyPoint)
public:
    CVerifyPoint(const char* description, const char* message, DBase* object)
        : m_description(description), m_message(message), m_object(object)
    {
    }
    ~CVerifyPoint() override = default;

    const CString& GetDescription() const { return m_description; }
    const CString& GetMessage() const { return m_message; }
    DBase* GetObject() const { return m_object; }

private:
    CString m_description;
    CString m_message;
    DBase* m_object;
};

// A growable array of owned entries; a slot may be empty (null).
template <class Point>
class CPointArray {
public:
    CPointArray() { m_points.reserve(8); }
    CPointArray(const CPointArray&) = delete;
    CPointArray& operator=(const CPointArray&) = delete;

    int GetSize() const { return static_cast<int>(m_points.size()); }
    // Null past the end or for an empty slot.
    Point* GetAt(int index) const { return index >= 0 && index < GetSize() ? m_points[size_t(index)].get() : nullptr; }
    void Add(std::unique_ptr<Point> point) { m_points.push_back(std::move(point)); }
    void RemoveAll() { m_points.clear(); }

private:
    std::vector<std::unique_ptr<Point>> m_points;
};

using CTestPointArray = CPointArray<CTestPoint>;
using CVerifyPointArray = CPointArray<CVerifyPoint>;

// Limits.
constexpr int kMaxVerifyPoints = 1000;
constexpr int kMaxTestPointText = 399;

// ---- test list entries ----
// Appends an entry; a text longer than 399 characters is cut.
void AddTestPoint(CTestPointArray* list, const char* text, DBase* object);
void DeleteAllTestPoints(CTestPointArray* list);
int GetTestPointCount(const CTestPointArray* list);
// 1 and the entry's text and object; 0 past the end or for an empty slot.
int GetTestPoint(const CTestPointArray* list, int index, CString& text, DBase*& object);

// ---- the test run ----
// Installs a caller's list as the current test list; answers the previous
// one, which the caller installs again afterwards.
CTestPointArray* SetTestList(CTestPointArray* list);
CTestPointArray* GetTestList();
// Sets the IsVerifying switch. With keep = 0 it also manages the list and
// the test view: switching on starts a new empty current list, empties an
// open test view and clears the error count; switching off closes an open
// test view when no error was counted.
void SetVerifying(int on, int keep);
int IsVerifying();
// Counts one error and, when there is a current list, appends the entry
// "<text> - <current error text>". The text is an object's description
// (GetTypeName), in the OEM page as the project holds its names; the entry
// is in the ANSI page, as the test view, its box and the print-out show
// it.
void AddVerifyError(const char* text, DBase* object);
int GetVerifyErrorCount();
// Hands every entry to an open test view, then deletes the current list,
// and answers 1. Without an open view nothing happens and it answers 0.
int ShowTestResults();
// Closes an open test view and deletes the current list.
void CloseTestResults();
void DeleteTestList();

// Prints the current test list as the project test section of the printed
// documentation, when the page node needs output for the page being
// printed: a new page first (unless the formatter runs sections on), the
// heading "Project Test" and one wrapped line per entry; nothing for an
// empty list. Answers whether printing goes on.
int PrintTestList(CPrintFormatter* formatter, CPageData* page);

// ---- the verify list ----
void StartVerifyList();
void EndVerifyList();
CVerifyPointArray* GetVerifyList();
// Appends a finding to the current verify list (nothing without one): with
// a message, an entry (description, message, object); without, a "Difference
// found" entry unless object is the object of the last entry. At 1000
// findings one closing entry is added and then nothing more.
void AddVerifyPoint(const char* message, const char* description, DBase* object);
int GetVerifyPoint(const CVerifyPointArray* list, int index, CString& description, CString& message, DBase*& object);
int GetVerifyPointCount(const CVerifyPointArray* list);
DBase* GetLastVerifyObject(const CVerifyPointArray* list);
// Reports the result of a comparison: with differences and a verify list the
// verify errors dialog lists them (answers 0); with differences but no list
// a warning says that differences were found (0); without differences the
// box "No differences found" (1).
int ShowVerifyResult(int differences);
int SetVerifyDiffReport(int on);
// Asked for every line a load reads: a plain read of the switch.
inline int g_verifyDiffReport = 0;
inline int IsVerifyDiffReport() { return g_verifyDiffReport; }

// ---- how the findings reach the user interface ----
// The test view as the findings see it (the table view of a project test).
class TestResultsView {
public:
    virtual ~TestResultsView() = default;
    // Empties the list control.
    virtual void Clear() = 0;
    // Adds one line (a finding's text, as it is shown); the object is the
    // target of the line's edit command.
    virtual void AddRow(const char* text, DBase* object) = 0;
    // Closes the view's frame window.
    virtual void CloseFrame() = 0;
};
// Answers the open test view, or null. Installed by the application shell;
// without a finder no view is ever open.
using TestViewFinder = std::function<TestResultsView*()>;
TestViewFinder SetTestViewFinder(TestViewFinder finder);

// Shows the modal verify errors dialog over a list. Installed by the dialogs
// layer; without one, a warning box says that differences were found.
using VerifyErrorsDialog = std::function<void(CVerifyPointArray& list)>;
VerifyErrorsDialog SetVerifyErrorsDialog(VerifyErrorsDialog dialog);
