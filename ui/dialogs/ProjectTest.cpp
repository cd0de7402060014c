#include "ui/dialogs/ProjectTest.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/DBase.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"

#include "strings/transfer.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/ViewManager.h"

int TestProject(DBase* object, int show)
{
    if (!object)
        return 0;
    // The check reads the texts themselves, never their indexes.
    CMainFrame* frame = GetMainFrame();
    const bool indexShown = frame && frame->IsLanguageIndexShown();
    if (indexShown)
        frame->ToggleLanguageIndex();
    SetVerifying(1, 0);
    const int valid = object->Verify(nullptr);
    SetVerifying(0, 0);
    if (indexShown && frame == GetMainFrame() && !frame->IsLanguageIndexShown())
        frame->ToggleLanguageIndex();
    if (!show) {
        CloseTestResults();
        return valid;
    }
    if (valid) {
        CloseTestResults();
        MessageBoxWithCaption(LoadResString(IDS_PROJECT_IS_VALID).c_str(), LoadResString(IDS_TEST_RESULT).c_str(),
                              MB_OK);
        return valid;
    }
    // The findings go into the test view, opened or brought forward; when
    // it cannot be had they are listed in a box, so that a failed test
    // never passes unseen.
    OpenTestView();
    if (!ShowTestResults()) {
        CString findings;
        CTestPointArray* list = GetTestList();
        for (int i = 0; i < GetTestPointCount(list); ++i) {
            CString text;
            DBase* at = nullptr;
            if (GetTestPoint(list, i, text, at))
                findings += (findings.IsEmpty() ? "" : "\n") + text;
        }
        DeleteTestList();
        MessageBoxWithCaption(findings.c_str(), LoadResString(IDS_TEST_RESULT).c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
    return valid;
}
