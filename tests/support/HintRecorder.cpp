#include "tests/support/HintRecorder.h"

#include "platform/ui/WaitCursor.h"
#include "ui/shell/CZPMdiChildWnd.h"

#include <gtest/gtest.h>

IMPLEMENT_DYNCREATE(HintRecorderView, CView)

void HintRecorderView::OnUpdate(CView*, LPARAM hint, CObject* object)
{
    hints.push_back(int(hint));
    auto* number = dynamic_cast<BlockNumberHint*>(object);
    numbers.push_back(number ? int(number->GetNo()) : -1);
    waiting.push_back(IsWaitCursorShown());
}

HintRecorderView* OpenHintRecorder()
{
    // A per-block kind under a number no block has: the recorder is found
    // by it and stands beside the project's own views.
    EXPECT_TRUE(OpenViewOfKind(VIEW_GRAPHIC_EDITOR, 900, RUNTIME_CLASS(HintRecorderView)));
    auto* recorder = dynamic_cast<HintRecorderView*>(FindView(VIEW_GRAPHIC_EDITOR, 900));
    if (recorder) {
        recorder->hints.clear();
        recorder->numbers.clear();
        recorder->waiting.clear();
    }
    return recorder;
}
