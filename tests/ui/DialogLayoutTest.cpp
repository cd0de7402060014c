// Every dialog template and every form view of the program, opened
// offscreen: each control lies inside its window, no two controls overlap
// unless the template stacks them (cells of the grid they share, or a
// control placed inside a box), nothing placed inside a group box covers its
// title, and every text is whole in its control, measured in the window's
// own font.
#include "docmodel/EditionTexts.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FormView.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/AlarmProject.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A dialog of a template without a program class behind it.
class DialogLayoutPlain : public CDialog {
public:
    using CDialog::CDialog;
};

// The room of a window on a 1024 x 768 screen, a title bar less: every
// dialog fits there too.
constexpr QSize kScreen(1024, 768 - 30);

class DialogLayoutTest : public ::testing::Test {
protected:
    DialogLayoutTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
};

} // namespace

TEST_F(DialogLayoutTest, EveryTemplateAndFormViewShowsWholeWithoutOverlapsOrCutTexts)
{
    ASSERT_TRUE(InitWidgetLayer());
    for (const DialogTemplate& t : BuiltinDialogTemplates()) {
        const std::string name = t.id ? std::to_string(t.id) : std::string(t.name.c_str());
        std::unique_ptr<QWidget> panel;
        std::unique_ptr<DialogLayoutPlain> dialog;
        QWidget* host = nullptr;
        if (t.id == 0) {
            // A file dialog's panel: a widget of its template's size.
            panel = std::make_unique<HostWidget>();
            BuildTemplateControls(t, panel.get());
            panel->resize(QSize(t.width, t.height).expandedTo(panel->sizeHint()));
            host = panel.get();
        } else {
            dialog = std::make_unique<DialogLayoutPlain>(t.id);
            ASSERT_TRUE(dialog->Create(t.id)) << name;
            host = WidgetOf(dialog.get());
        }
        // At the size its controls ask for, as on a screen large enough
        // (the offscreen screen is smaller than the one the program is
        // made for).
        if (QLayout* layout = host->layout()) {
            layout->activate();
            host->resize(host->size().expandedTo(host->sizeHint()));
            layout->setGeometry(host->rect());
        }
        // A template without a size whose controls are all placed is sized
        // by its dialog's class.
        bool sizedByClass = t.width == 0 && !t.controls.empty();
        for (const ControlTemplate& c : t.controls)
            sizedByClass = sizedByClass && c.placed;
        for (const std::string& fault : DialogLayoutFaults(host, t, !sizedByClass))
            ADD_FAILURE() << "dialog " << name << " \"" << t.caption.c_str() << "\": " << fault;
        EXPECT_LE(host->width(), kScreen.width()) << "dialog " << name << " is wider than the screen";
        EXPECT_LE(host->height(), kScreen.height()) << "dialog " << name << " is taller than the screen";
        if (dialog) {
            // As it is about to show: its title bar holds its whole title.
            FitWindowOnScreen(host);
            QFont bold = host->font();
            bold.setBold(true);
            const int title = QFontMetrics(bold).horizontalAdvance(host->windowTitle());
            EXPECT_GE(host->width(), std::min(title, ScreenFreeArea(host).width()))
                << "dialog " << name << " cuts its title \"" << host->windowTitle().toStdString() << "\"";
            dialog->DestroyWindow();
        }
    }

    // The form views, in a project, with the texts the program gives them.
    FakeClock clock;
    AlarmTerminal::options = {};
    TestProjectEnvironment env;
    for (int id : {TestProjectEnvironment::kTerminalId, 9})
        TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(id), []() -> std::unique_ptr<Terminal> {
            return std::make_unique<AlarmTerminal>();
        });
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    QWidget* top = WidgetOf(GetMainFrame());
    top->resize(1024, 768);
    top->show();
    run.NewProject();
    ASSERT_NE(GetActiveChildDocument(), nullptr);
    struct View {
        const char* name;
        std::function<BOOL()> open;
        int kind;
        bool required = false;
    };
    // Views a model without the objects they list does not open.
    const View views[] = {
        {"alarms", OpenAlarmView, VIEW_ALARMS, true},
        {"alarm groups", OpenAlarmGroupView, VIEW_ALARM_GROUPS, true},
        {"function keys", OpenFunctionKeyView, VIEW_FUNCTION_KEYS},
        {"LEDs", OpenLedView, VIEW_LEDS},
        {"time channels", OpenTimeChannelView, VIEW_TIME_CHANNELS},
        {"name list", OpenNameListView, VIEW_NAME_LIST, true},
        {"loggers", OpenLoggersView, VIEW_LOGGERS},
        {"message library", OpenTextLibraryView, VIEW_MESSAGE_LIBRARY},
        {"languages", OpenTextLanguageLibraryView, VIEW_LANGUAGE_LIBRARY},
        {"language cross reference", OpenLanguageXrefView, VIEW_LANGUAGE_XREF},
        {"symbol manager", OpenSymbolManagerView, VIEW_SYMBOL_MANAGER, true},
    };
    for (const View& v : views) {
        if (!v.open()) {
            EXPECT_FALSE(v.required) << v.name << " does not open";
            continue;
        }
        PumpWindowMessages();
        CView* view = FindView(v.kind, 0);
        ASSERT_NE(view, nullptr) << v.name;
        auto* form = dynamic_cast<CFormView*>(view);
        CFrameWnd* frame = view->GetParentFrame();
        ASSERT_NE(frame, nullptr) << v.name;
        QWidget* frameWidget = WidgetOf(frame);
        QWidget* workspace = frameWidget->parentWidget();
        if (workspace)
            EXPECT_TRUE(workspace->rect().contains(frameWidget->geometry()))
                << v.name << ": its window reaches past the workspace " << frameWidget->geometry().height() << " "
                << workspace->rect().height() << " " << frameWidget->geometry().top();
        const DialogTemplate* t = form ? FindDialogTemplate(form->GetTemplateId()) : nullptr;
        if (t)
            for (const std::string& fault : DialogLayoutFaults(WidgetOf(view), *t))
                ADD_FAILURE() << v.name << ": " << fault;
        frame->DestroyWindow();
        PumpWindowMessages();
    }
}

TEST_F(DialogLayoutTest, AMessageBoxIsWideEnoughForItsWholeTitle)
{
    ASSERT_TRUE(InitWidgetLayer());
    MessageBoxRequest request;
    request.text = "Bad";
    request.caption = "Entry is not valid: the value lies outside its range";
    request.type = MB_OK | MB_ICONWARNING;
    std::unique_ptr<QMessageBox> box = BuildMessageBox(request);
    box->show();
    QApplication::processEvents();
    QFont bold = box->font();
    bold.setBold(true);
    EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle()));
    EXPECT_EQ(box->text(), QString("Bad"));
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->standardButton(box->buttons().front()), QMessageBox::Ok);
}
