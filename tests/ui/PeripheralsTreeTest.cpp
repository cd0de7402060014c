// The peripheral configuration tree driven as the user does: what it shows
// of a model and its cards, functions dragged between ports, the context
// menu, the settings each item opens, Enter and Esc, the blinking targets,
// the tool tips, and the way from the Setup menu to a saved file.
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DCommPort.h"
#include "project/DKkey.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "project/Globals.h"
#include "terminals/K700BranchModels.h"
#include "terminals/Terminal.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/DiaKkeyProperties.h"
#include "ui/framework/CDiaKkey.h"
#include "ui/setup/CDiaSelectPLC.h"
#include "ui/setup/CDiaSetupAlarm.h"
#include "ui/setup/CDiaSetupPeripherals.h"
#include "ui/setup/CDiaSetupPortParam.h"
#include "ui/setup/DIASetupTCPIPConn.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Tree = CPeripheralsTreeCtrl;

// A K700 of firmware 4.00 that also has the serial card's RS-232C and
// Centronics ports, so that the card shows its ports.
class PeripheralsTreeSerialCardModel : public VOXK700_400 {
public:
    // The two added kinds come on top of what the base model answers, so the RS-422 port of the
    // card still comes from the firmware 4.00 model. Together they give the card three ports,
    // listed as "RS-232C", "RS-422" and "Centronics".
    int IsPortKindAvailable(int kind) override
    {
        return kind == DPortSel::XPC50E_RS232 || kind == DPortSel::XPC50E_Parallel ||
               VOXK700_400::IsPortKindAvailable(kind);
    }
};

// A K700 of firmware 4.00 with the key-panel network of the later models.
class PeripheralsTreeKeyPanelModel : public VOXK700_400 {
public:
    // Supplies the encoder for ENC_Kkey. The key panel test runs on this model and asserts that
    // the tree then has a Keylane function item.
    TObject* GetKkeyEncoder() override { return CreateEncoderOnce(ENC_Kkey, "TOKkey"); }
};

// Copied into a std::string so that gtest can compare the label with plain literals and print it
// on failure.
std::string PeripheralsTreeText(Tree& tree, HTREEITEM item) { return std::string(tree.GetItemText(item).c_str()); }

// Takes the direct children only, in the order shown; TVI_ROOT gives the top-level items. An item
// without children gives an empty vector, since the loop never starts.
std::vector<std::string> PeripheralsTreeChildren(Tree& tree, HTREEITEM item)
{
    std::vector<std::string> texts;
    for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
        texts.push_back(PeripheralsTreeText(tree, child));
    return texts;
}

// Qt delivers the mouse events of a scroll area to its viewport, and item rectangles are in
// viewport coordinates, so simulated clicks have to go there and not to the tree widget itself.
// Null when the control is not backed by a QTreeWidget.
QWidget* PeripheralsTreeViewport(Tree& tree)
{
    auto* widget = qobject_cast<QTreeWidget*>(WidgetOf(&tree));
    return widget ? widget->viewport() : nullptr;
}

// TRUE asks for the rectangle of the label alone, so the point lies on the text and not in the
// empty part of the row. A label from x 40 to 100 gives x 70.
QPoint PeripheralsTreeCentre(Tree& tree, HTREEITEM item)
{
    CRect r;
    EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The user presses the left button on one item and moves onto another;
// the button is let go when release is set.
void PeripheralsTreeDrag(Tree& tree, HTREEITEM from, HTREEITEM onto, bool release = true)
{
    QWidget* viewport = PeripheralsTreeViewport(tree);
    // A failed assertion leaves only this helper; the calling test goes on and reports its own
    // expectations.
    ASSERT_NE(viewport, nullptr);
    // Both points are measured before the press, while the tree is still at rest.
    const QPoint start = PeripheralsTreeCentre(tree, from);
    const QPoint end = PeripheralsTreeCentre(tree, onto);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // The pointer moves in two steps, 12 pixels down from the start and then to the target, so the
    // tree sees it leave the pressed spot before it arrives.
    QTest::mouseMove(viewport, start + QPoint(0, 12));
    QTest::mouseMove(viewport, end);
    // Without the release the drag stays open for the caller to look at, and the caller has to end
    // it, by Esc or by a release of its own.
    if (release)
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
}

// The menu this opens is answered by the handler given to SetPopupMenuHandler, so callers install
// one before they click.
void PeripheralsTreeRightClick(Tree& tree, HTREEITEM item)
{
    QTest::mouseClick(PeripheralsTreeViewport(tree), Qt::RightButton, {}, PeripheralsTreeCentre(tree, item));
}

// The entries of a menu as "command text", a checked one marked "*", a
// default one "!", a popup's entries after it indented.
void PeripheralsTreeMenuLines(CMenu& menu, std::vector<std::string>& lines, const std::string& indent = "")
{
    // Entries are read by position, because a popup entry has no command of its own to look it up
    // by.
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
        const UINT state = menu.GetMenuState(UINT(i), MF_BYPOSITION);
        // A popup adds its bare text without a number, then its entries two blanks further in.
        // Tests that read a command out of such a line have to skip those blanks.
        if (CMenu* sub = menu.GetSubMenu(i)) {
            lines.push_back(indent + text.c_str());
            PeripheralsTreeMenuLines(*sub, lines, indent + "  ");
            continue;
        }
        // The default entry with command 30198 and text "&Properties" becomes "30198 &Properties
        // !". A checked entry ends in " *"; one that is both ends in " * !".
        lines.push_back(indent + std::to_string(menu.GetMenuItemID(i)) + " " + text.c_str() +
                        ((state & MF_CHECKED) ? " *" : "") + ((state & MF_DEFAULT) ? " !" : ""));
    }
}

// Gives each test a fresh project on a K700 of firmware 4.00. Tests change the project first, then
// work inside WithTree, where the dialog is open, and read menus through Menu.
class PeripheralsTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The widget layer has to be up before any dialog or tree is made, so a failure here ends
        // the set-up at once.
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // The flag latches: a later call with 0 does not clear it. Tests therefore reset modified_
        // themselves before the step they want to watch.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
        UseModel(MakeModel("VOXK700_400").release());
        // An Ethernet card in slot 1; built-in port 2 free.
        Cards().m_Card1Type.SetValue(DFCardType::EthernetTP);
        // The ports are assigned after the card type is set, so the Ethernet card is already
        // fitted when this runs.
        ASSERT_TRUE(Selection().AssignPort(nullptr, 0));
        // The set-up's own changes must not count as a change made by the test.
        modified_ = false;
    }
    void TearDown() override
    {
        // The handler holds this fixture's address, so it is removed before the fixture goes. The
        // current project is cleared while project_ still exists.
        SetDocModifiedHandler(nullptr);
        SetCurrentProject(nullptr);
    }
    // Takes over the model. SetTerminal hands back the one it replaces, which is deleted here. The
    // setup is reset after the exchange, so it is reset under the new model, and tests that need
    // cards fit them after this call.
    void UseModel(Terminal* model)
    {
        delete project_->SetTerminal(model, 0);
        project_->GetSetup()->Reset();
    }
    // Looked up anew on each call, so no reference is kept across a change of model or a reset.
    DSetupExpansionPorts& Cards()
    {
        return *project_->GetSetup()->GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS);
    }
    DPortSel& Selection() { return *project_->GetSetup()->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION); }
    // Hands out a pointer, so that a test can assert that the container exists before it uses it.
    DKkeyContainer* Panels() { return project_->GetSetup()->GetMemberAs<DKkeyContainer>(DSetup::KEY_PANELS); }

    // Opens the dialog; the steps get it shown and active, and every
    // dialog queued on dialogs_ answers what the tree opens.
    void WithTree(const std::function<void(CDiaSetupPeripherals&, Tree&)>& steps)
    {
        // The script is queued before the dialog is run, because the steps execute while
        // RunPeripheralsDialog is still waiting. A failed ASSERT in the steps leaves only the
        // steps, not the test.
        dialogs_.Expect(CDiaSetupPeripherals::IDD, IDCANCEL, [&](CDialog& d) {
            auto& dialog = static_cast<CDiaSetupPeripherals&>(d);
            // Activated before the steps, since they send keys and mouse events to the tree.
            ActivateDialog(&d);
            steps(dialog, dialog.GetTree());
        });
        // The dialog is answered with IDCANCEL and the call must still return true. What is done
        // in the tree reaches the project while the dialog is open, as the tests check inside
        // their steps.
        EXPECT_TRUE(RunPeripheralsDialog());
    }
    // The menu the tree opens, as lines; the user then picks choice.
    std::vector<std::string> Menu(const std::function<void()>& open, UINT choice = 0)
    {
        std::vector<std::string> lines;
        // The handler stands in for the user: it writes the menu down and returns the command
        // picked. The default 0 picks nothing, so the menu is only read. If open raises no menu,
        // the result stays empty.
        PopupMenuHandler previous = SetPopupMenuHandler([&](CMenu& menu) {
            PeripheralsTreeMenuLines(menu, lines);
            return choice;
        });
        open();
        // Whatever the click left in the queue is handled while this handler is still installed.
        PumpWindowMessages();
        // The handler refers to local variables, so the previous one must be back before this
        // function returns.
        SetPopupMenuHandler(std::move(previous));
        return lines;
    }

    // Members are destroyed in reverse order, so project_ goes before the environment that made
    // it.
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    ScriptedUser user_;
    // Shared by WithTree and the steps: a test queues the settings dialogs here from inside the
    // open tree dialog.
    ScriptedDialogs dialogs_;
    // Set by the first nonzero flag the modified handler gets, and cleared only by hand.
    bool modified_ = false;
};

TEST_F(PeripheralsTreeTest, PortsSlotsCardsAndFunctionsEachUnderTheirPort)
{
    // Set before the dialog opens, so that the tree is built with one function under the Ethernet
    // card.
    Selection().SetFunctionPort(DPortSel::TCPIPConn2, DPortSel::Ethernet_TP);
    WithTree([&](CDiaSetupPeripherals&, Tree& tree) {
        // Connectors with their line settings, the slot branch, the card of
        // slot 1 (one port: no port items), slot 2 empty, then the unused
        // functions.
        std::vector<std::string> roots = PeripheralsTreeChildren(tree, TVI_ROOT);
        // An assertion and not an expectation, because the entries are indexed below.
        ASSERT_EQ(roots.size(), 4u);
        DPortConfig* rs232 = project_->GetSetup()->GetMemberAs<DPortConfig>(DSetup::RS232_CONFIG);
        // A port whose connection can be switched is labelled "Port1"; one with a fixed connection
        // bears the name of its standard.
        const bool switchable = rs232->m_Connection.IsSupportedByTerminal() != 0;
        EXPECT_EQ(roots[0], std::string(switchable ? "Port1" : "RS-232C") + rs232->GetSettingsText().c_str());
        EXPECT_EQ(roots[2], "Expansion slots");
        EXPECT_EQ(roots[3], "Unused functions");
        // The top byte of the item data tells functions (1) from ports, slots and cards (2). In
        // the second group the next byte tells the kind of item, and for slots and cards the third
        // byte is the slot: 0x02040200 is slot 2.
        EXPECT_EQ(tree.GetItemData(tree.GetPortItem(1)), 0x02010000u);
        EXPECT_EQ(tree.GetItemData(tree.GetPortItem(2)), 0x02020000u);
        EXPECT_EQ(tree.GetItemData(tree.GetSlotsItem()), 0x02030000u);
        EXPECT_EQ(tree.GetItemData(tree.GetSlotItem(2)), 0x02040200u);
        EXPECT_EQ(tree.GetItemData(tree.GetCardItem(1)), 0x02050109u);
        // An empty slot has a slot item but no card item.
        EXPECT_EQ(tree.GetCardItem(2), nullptr);
        EXPECT_EQ(tree.GetItemData(tree.GetFunctionItem(DPortSel::Printer)), 0x01010000u);
        EXPECT_EQ(tree.GetItemData(tree.GetFunctionItem(DPortSel::Controller1)), 0x01040000u);
        // The driver item carries 0, so its top byte marks it neither as a function nor as a port,
        // slot or card.
        EXPECT_EQ(tree.GetItemData(tree.GetDriverItem(1)), 0u);
        // The Ethernet card bears the model's name of it, and the
        // connection on it hangs under the card itself.
        CString card;
        GetTerminal()->GetExpansionSlotText(card, 3);
        EXPECT_EQ(PeripheralsTreeText(tree, tree.GetCardItem(1)), card.c_str());
        EXPECT_EQ(tree.GetParentItem(tree.GetFunctionItem(DPortSel::TCPIPConn2)), tree.GetCardItem(1));
        // Each function the model has, once, under the port of its field,
        // and within one parent in the tree's order.
        const int order[] = {1, 2, 3, 4, 11, 5, 6, 9, 10, 7, 8};
        // Collects the functions found under all four parents, so that one missing or shown twice
        // comes out in the count below.
        std::vector<int> seen;
        for (HTREEITEM item : {tree.GetPortItem(1), tree.GetPortItem(2), tree.GetCardItem(1), tree.GetUnusedItem()}) {
            // Starts again for each parent, because the order holds only among the children of one
            // parent.
            long last = -1;
            for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child)) {
                const std::uintptr_t value = tree.GetItemData(child);
                // Passes over children that are not functions.
                if ((value >> 24) != 1)
                    continue;
                // The second byte is the function number: 0x01040000 gives 4, which is
                // Controller1.
                const int function = int((value >> 16) & 0xFF);
                seen.push_back(function);
                // Null when the function's port has no item in the tree; the function must then
                // hang under "Unused functions".
                HTREEITEM port = tree.FindPortItem(Selection().GetField(function)->GetPort());
                EXPECT_EQ(item, port ? port : tree.GetUnusedItem()) << function;
                // Compares places in the order table, not function numbers. Function 11 stands at
                // place 4 and function 5 at place 5, so 11 followed by 5 is right although the
                // number falls.
                const long at = std::find(std::begin(order), std::end(order), function) - std::begin(order);
                EXPECT_GT(at, last) << function;
                last = at;
            }
        }
        // A function the model supports must have been seen exactly once, any other not at all. A
        // duplicate would give 2 and fail.
        for (int f : order)
            EXPECT_EQ(std::count(seen.begin(), seen.end(), f), Selection().GetField(f)->IsSupportedByTerminal() ? 1 : 0)
                << f;
        // Controller 1's driver hangs under it.
        EXPECT_EQ(tree.GetParentItem(tree.GetDriverItem(1)), tree.GetFunctionItem(DPortSel::Controller1));
    });
}

// Runs the same card type on two models: one that has three of the card's ports, so each gets an
// item, and one that has a single port, where the card itself stands for the port.
TEST_F(PeripheralsTreeTest, ASerialCardShowsThePortsTheModelHasAndOnePortCardsNone)
{
    UseModel(new PeripheralsTreeSerialCardModel);
    // The exchange of the model reset the setup, so the card from SetUp is fitted again.
    Cards().m_Card1Type.SetValue(DFCardType::EthernetTP);
    Cards().m_Card2Type.SetValue(DFCardType::XPC50E);
    WithTree([&](CDiaSetupPeripherals&, Tree& tree) {
        EXPECT_EQ(tree.GetItemData(tree.GetCardItem(2)), 0x02050203u);
        EXPECT_EQ(PeripheralsTreeChildren(tree, tree.GetCardItem(2)),
                  (std::vector<std::string>{"RS-232C", "RS-422", "Centronics"}));
        // The third byte is the slot and the last one the port on the card: 0x02060202 is port 2
        // of the card in slot 2.
        EXPECT_EQ(tree.GetItemData(tree.GetCardPortItem(2, 2)), 0x02060202u);
        // A port of a card with several ports leads to its own item, the port of a one-port card
        // to the card item.
        EXPECT_EQ(tree.FindPortItem(DPortSel::XPC50E_RS422), tree.GetCardPortItem(2, 2));
        EXPECT_EQ(tree.FindPortItem(DPortSel::Ethernet_TP), tree.GetCardItem(1));
        // No port means no item; functions without a port are therefore looked for under "Unused
        // functions".
        EXPECT_EQ(tree.FindPortItem(DPortSel::None), nullptr);
    });
    // The real model has only the RS-422 port of that card: the card is a
    // one-port card, its functions hang under it and a drop on it gives
    // that port.
    UseModel(MakeModel("VOXK700_400").release());
    // Only slot 2 is filled this time, because the check concerns the serial card alone.
    Cards().m_Card2Type.SetValue(DFCardType::XPC50E);
    WithTree([&](CDiaSetupPeripherals&, Tree& tree) {
        // The card has either no children or a function as its first child, which the top byte 1
        // shows. The empty case is tested first, so the data of a null item is never asked for.
        EXPECT_TRUE(PeripheralsTreeChildren(tree, tree.GetCardItem(2)).empty() ||
                    (tree.GetItemData(tree.GetChildItem(tree.GetCardItem(2))) >> 24) == 1);
        EXPECT_EQ(tree.FindPortItem(DPortSel::XPC50E_RS422), tree.GetCardItem(2));
        // AcceptsDrop answers with the port the function would get, or 0 when the drop is refused.
        // Here the card item stands for its single port.
        EXPECT_EQ(tree.AcceptsDrop(tree.GetCardItem(2), DPortSel::Modem), int(DPortSel::XPC50E_RS422));
        PeripheralsTreeDrag(tree, tree.GetFunctionItem(DPortSel::Modem), tree.GetCardItem(2));
        EXPECT_EQ(Selection().m_ModemPort.GetPort(), int(DPortSel::XPC50E_RS422));
        // The item is looked up again after the drop, since the handle from before the move may no
        // longer be the right one.
        EXPECT_EQ(tree.GetParentItem(tree.GetFunctionItem(DPortSel::Modem)), tree.GetCardItem(2));
    });
}

TEST_F(PeripheralsTreeTest, DraggingAFunctionOntoAPortMovesItAndRefusedDropsBeep)
{
    // If the printer already sat on RS-422, the drag below would prove nothing.
    ASSERT_NE(Selection().m_PrinterPort.GetPort(), int(DPortSel::RS422));
    WithTree([&](CDiaSetupPeripherals&, Tree& tree) {
        // Port 2 is a target of the printer; its own port is not.
        HTREEITEM printer = tree.GetFunctionItem(DPortSel::Printer);
        // A free port answers with its own number. The port the function is on, the function's own
        // item and the slot branch each answer 0.
        EXPECT_EQ(tree.AcceptsDrop(tree.GetPortItem(2), DPortSel::Printer), int(DPortSel::RS422));
        EXPECT_EQ(tree.AcceptsDrop(tree.GetParentItem(printer), DPortSel::Printer), 0);
        EXPECT_EQ(tree.AcceptsDrop(printer, DPortSel::Printer), 0);
        EXPECT_EQ(tree.AcceptsDrop(tree.GetSlotsItem(), DPortSel::Printer), 0);

        // The beep counter is a running total, so the tests compare it with a value read just
        // before the drag.
        const unsigned long beeps = GetMessageBeepCount();
        PeripheralsTreeDrag(tree, printer, tree.GetPortItem(2));
        EXPECT_FALSE(tree.IsDragging());
        EXPECT_EQ(Selection().m_PrinterPort.GetPort(), int(DPortSel::RS422));
        EXPECT_EQ(GetMessageBeepCount(), beeps);
        EXPECT_TRUE(modified_);
        // The moved function is fetched again, then checked for its new parent and for being the
        // selected item.
        printer = tree.GetFunctionItem(DPortSel::Printer);
        EXPECT_EQ(tree.GetParentItem(printer), tree.GetPortItem(2));
        EXPECT_EQ(tree.GetSelectedItem(), printer);

        // On itself, on what lies under it and on its own port nothing
        // changes, with a beep each time.
        struct Case {
            // Names the case in the failure text.
            const char* what;
            // A function and not a handle, so the target is looked up when its case runs, after
            // the drags of the cases before it.
            std::function<HTREEITEM()> target;
            int function;
        };
        // The successful drag above left the printer on port 2, which makes port 2 "its own port"
        // here. The controller is dragged onto its own driver item, which lies beneath it.
        const Case refused[] = {
            {"its own port", [&] { return tree.GetPortItem(2); }, DPortSel::Printer},
            {"the controller's driver", [&] { return tree.GetDriverItem(1); }, DPortSel::Controller1},
            {"the slots", [&] { return tree.GetSlotsItem(); }, DPortSel::Printer},
        };
        for (const Case& c : refused) {
            HTREEITEM from = tree.GetFunctionItem(c.function);
            HTREEITEM onto = c.target();
            ASSERT_TRUE(from && onto) << c.what;
            // Each case is measured against the state just before it, so a failure in one does not
            // spread to the next.
            const int before = Selection().GetField(c.function)->GetPort();
            const unsigned long beepsBefore = GetMessageBeepCount();
            PeripheralsTreeDrag(tree, from, onto);
            EXPECT_EQ(Selection().GetField(c.function)->GetPort(), before) << c.what;
            // A finished, refused drag gives exactly one beep. If the drag were still open no beep
            // would be due, and the next line reports that instead.
            EXPECT_EQ(GetMessageBeepCount(), beepsBefore + (tree.IsDragging() ? 0 : 1)) << c.what;
            EXPECT_FALSE(tree.IsDragging()) << c.what;
        }
    });
}

TEST_F(PeripheralsTreeTest, TheArrowsBlinkOnTheTargetsAndEscEndsOnlyTheDrag)
{
    WithTree([&](CDiaSetupPeripherals& dialog, Tree& tree) {
        HTREEITEM printer = tree.GetFunctionItem(DPortSel::Printer);
        // The button stays down, so the drag can be examined halfway.
        PeripheralsTreeDrag(tree, printer, tree.GetPortItem(2), false);
        ASSERT_TRUE(tree.IsDragging());
        ASSERT_FALSE(tree.GetDropTargets().empty());
        // The list of blinking items and the count of allowed targets must agree.
        EXPECT_EQ(int(tree.GetDropTargets().size()), tree.CountDropTargets(DPortSel::Printer));
        EXPECT_EQ(tree.GetDropHilightItem(), tree.GetPortItem(2));
        // Collects the image each target shows at the moment, so one comparison covers all targets
        // at once.
        auto images = [&] {
            std::vector<int> shown;
            for (HTREEITEM target : tree.GetDropTargets()) {
                int image = -1, selected = -1;
                tree.GetItemImage(target, image, selected);
                shown.push_back(image);
            }
            return shown;
        };
        const size_t n = tree.GetDropTargets().size();
        EXPECT_EQ(images(), std::vector<int>(n, Tree::IMAGE_ARROW));
        // The timer message is sent by hand, so the blinking is stepped without waiting for real
        // time. One tick gives the second arrow, the next one the first arrow again.
        tree.SendMessage(WM_TIMER, Tree::BLINK_TIMER);
        EXPECT_EQ(images(), std::vector<int>(n, Tree::IMAGE_ARROW_BLINK));
        tree.SendMessage(WM_TIMER, Tree::BLINK_TIMER);
        EXPECT_EQ(images(), std::vector<int>(n, Tree::IMAGE_ARROW));

        // Esc ends the drag and nothing else; Enter meanwhile opens nothing.
        const int before = Selection().m_PrinterPort.GetPort();
        // The first Esc goes to the open drag: the printer keeps its port and the dialog stays.
        PressKey(&tree, Qt::Key_Escape);
        EXPECT_FALSE(tree.IsDragging());
        EXPECT_FALSE(dialog.IsEnded());
        EXPECT_EQ(Selection().m_PrinterPort.GetPort(), before);
        // With the drag over, port 2 must show its own connector image again and not an arrow.
        int image = -1, selected = -1;
        tree.GetItemImage(tree.GetPortItem(2), image, selected);
        EXPECT_EQ(image, Tree::IMAGE_RS422);
        // The next Esc closes the dialog.
        PressKey(&tree, Qt::Key_Escape);
        EXPECT_TRUE(dialog.IsEnded());
    });
}

TEST_F(PeripheralsTreeTest, AFunctionsMenuOffersItsPortsAndItsProperties)
{
    WithTree([&](CDiaSetupPeripherals&, Tree& tree) {
        HTREEITEM printer = tree.GetFunctionItem(DPortSel::Printer);
        const int current = Selection().m_PrinterPort.GetPort();
        // Picks command 30200 while the menu is written down, so the lines show the state before
        // the choice and the checks after it the state the choice made.
        const std::vector<std::string> menu = Menu([&] { PeripheralsTreeRightClick(tree, printer); }, 30200);
        // Fetched anew, because the chosen entry has moved the function to another port.
        EXPECT_EQ(tree.GetSelectedItem(), tree.GetFunctionItem(DPortSel::Printer));
        // At least the popup's title, one port in it and the properties entry.
        ASSERT_GE(menu.size(), 3u);
        EXPECT_EQ(menu[0], "&Connection");
        // Worked out from the port read before the menu was opened, since the choice changes that
        // port.
        const std::string currentCommand = std::to_string(DPortSel::PortField::GetMenuCommand(current));
        int checked = 0;
        for (const std::string& line : menu)
            if (line.size() > 2 && line.compare(line.size() - 2, 2, " *") == 0) {
                ++checked;
                // The first two characters are the indent of the popup's entries; the command
                // number follows them.
                EXPECT_EQ(line.substr(2, currentCommand.size()), currentCommand);
            }
        // Exactly one port is checked, the one the printer was on when the menu opened.
        EXPECT_EQ(checked, 1);
        EXPECT_EQ(menu.back(), "30198 &Properties !");
        // The entry chosen puts the printer there.
        EXPECT_EQ(Selection().m_PrinterPort.GetPort(), int(DPortSel::RS422));
        EXPECT_EQ(tree.GetParentItem(tree.GetFunctionItem(DPortSel::Printer)), tree.GetPortItem(2));

        // "Unused functions" has no menu at all.
        EXPECT_TRUE(Menu([&] { PeripheralsTreeRightClick(tree, tree.GetUnusedItem()); }).empty());
    });
}

TEST_F(PeripheralsTreeTest, EnterOpensTheSelectedItemsSettingsAndAConfirmedDialogRebuilds)
{
    // Points into the project's own setup, so it shows what a confirmed dialog has written.
    DPortConfig* rs232 = project_->GetSetup()->GetMemberAs<DPortConfig>(DSetup::RS232_CONFIG);
    WithTree([&](CDiaSetupPeripherals& dialog, Tree& tree) {
        // Cancel changes nothing and keeps the tree.
        tree.SelectItem(tree.GetPortItem(1));
        // A settings dialog has to be queued before the key or command that opens it, because it
        // is answered while that call is still running.
        dialogs_.Expect(CDiaSetupPortParam::IDD, IDCANCEL);
        PressKey(&tree, Qt::Key_Return);
        // Enter was taken by the selected item and did not close the tree's dialog.
        EXPECT_FALSE(dialog.IsEnded());
        EXPECT_EQ(dialogs_.Shown().back(), UINT(CDiaSetupPortParam::IDD));
        // OK with another rate: the label shows it, the item is selected.
        dialogs_.Expect(CDiaSetupPortParam::IDD, IDOK,
                        [](CDialog& d) { ChooseComboEntry(&d, CDiaSetupPortParam::IDC_BAUD, "19200"); });
        // The command goes straight to the tree, without a menu; it acts on the selected item.
        tree.SendMessage(WM_COMMAND, Tree::ID_PROPERTIES);
        EXPECT_EQ(rs232->m_Baudrate.GetValue(), 19200ul);
        // The label is compared with the settings text the project gives. The search for "19200"
        // after it makes sure that text really contains the new rate.
        EXPECT_EQ(PeripheralsTreeText(tree, tree.GetPortItem(1)),
                  std::string("RS-232C") + rs232->GetSettingsText().c_str());
        EXPECT_NE(PeripheralsTreeText(tree, tree.GetPortItem(1)).find("19200"), std::string::npos);
        EXPECT_EQ(tree.GetSelectedItem(), tree.GetPortItem(1));

        // Controller 1: the driver choice.
        tree.SelectItem(tree.GetFunctionItem(DPortSel::Controller1));
        dialogs_.Expect(CDiaSelectPLC::IDD, IDCANCEL);
        tree.SendMessage(WM_COMMAND, Tree::ID_PROPERTIES);
        EXPECT_EQ(dialogs_.Shown().back(), UINT(CDiaSelectPLC::IDD));

        // The TCP/IP connection under a built-in port opens the serial
        // dialog, under the Ethernet card the Ethernet dialog.
        Selection().SetFunctionPort(DPortSel::TCPIPConn1, DPortSel::RS422);
        // These ports are changed in the project and not through the tree, so Rebuild is needed
        // before the items stand under their new parents.
        Selection().SetFunctionPort(DPortSel::TCPIPConn2, DPortSel::Ethernet_TP);
        tree.Rebuild();
        tree.SelectItem(tree.GetFunctionItem(DPortSel::TCPIPConn1));
        dialogs_.Expect(DIASetupTCPIPSerConn::IDD, IDCANCEL);
        tree.SendMessage(WM_COMMAND, Tree::ID_PROPERTIES);
        EXPECT_EQ(dialogs_.Shown().back(), UINT(DIASetupTCPIPSerConn::IDD));
        tree.SelectItem(tree.GetFunctionItem(DPortSel::TCPIPConn2));
        dialogs_.Expect(DIASetupTCPIPEthConn::IDD, IDCANCEL);
        tree.SendMessage(WM_COMMAND, Tree::ID_PROPERTIES);
        EXPECT_EQ(dialogs_.Shown().back(), UINT(DIASetupTCPIPEthConn::IDD));

        // The tools connection and the slot branch's neighbours without
        // settings open nothing.
        EXPECT_EQ(tree.OpenProperties(tree.GetFunctionItem(DPortSel::HMITools), 0), 0);
        EXPECT_EQ(tree.OpenProperties(tree.GetUnusedItem(), 0), 0);
        EXPECT_EQ(tree.OpenProperties(tree.GetSlotsItem(), 0), 1);
        EXPECT_FALSE(dialog.IsEnded());
    });
}

TEST_F(PeripheralsTreeTest, KeyPanelsAreAddedAtTheFirstFreeStationOpenedAndDeleted)
{
    UseModel(new PeripheralsTreeKeyPanelModel);
    DKkeyContainer* panels = Panels();
    ASSERT_NE(panels, nullptr);
    // Starts from an empty container, so that the stations and counts below are exactly those
    // added here.
    panels->DeleteAll();
    // Stations 1, 2 and 4 leave a gap at 3. The new panel must fill that gap and not go behind the
    // last station.
    for (int station : {1, 2, 4}) {
        DKkey panel;
        // Reset comes before the station is set, so that it cannot undo the number.
        panel.Reset();
        panel.m_Station.SetValue(station);
        ASSERT_NE(panels->AddCopy(panel), nullptr);
    }
    // Filling the container must not be mistaken for the change made through the menu later.
    modified_ = false;
    WithTree([&](CDiaSetupPeripherals&, Tree& tree) {
        HTREEITEM keylane = tree.GetFunctionItem(DPortSel::Keylane);
        ASSERT_NE(keylane, nullptr);
        // Panels are fetched by index from 0, while their item data is the station: index 2 holds
        // station 4.
        ASSERT_NE(tree.GetKeyPanelItem(2), nullptr);
        EXPECT_EQ(tree.GetItemData(tree.GetKeyPanelItem(2)), 4u);
        EXPECT_EQ(Menu([&] { PeripheralsTreeRightClick(tree, tree.GetKeyPanelItem(0)); }),
                  (std::vector<std::string>{"30209 &Open", "30207 &Add Keyboard", "30208 &Delete Keyboard",
                                            "30198 &Properties !"}));
        // Adding takes station 3 and marks the project changed.
        Menu([&] { PeripheralsTreeRightClick(tree, keylane); }, Tree::ID_ADD_KEY_PANEL);
        // Station 3 was the first free one; with it the container holds four panels.
        EXPECT_NE(panels->FindByStation(3), nullptr);
        EXPECT_EQ(panels->GetCount(), 4);
        EXPECT_TRUE(modified_);
        // A fifth is not offered, and asked for it does nothing.
        const std::vector<std::string> full = Menu([&] { PeripheralsTreeRightClick(tree, tree.GetKeyPanelItem(0)); });
        // Counts the exact menu line, so the entry must be gone altogether.
        EXPECT_EQ(std::count(full.begin(), full.end(), "30207 &Add Keyboard"), 0);
        // Sent past the menu, to show that the limit of four also holds in the command and not
        // just in what the menu offers.
        tree.SendMessage(WM_COMMAND, Tree::ID_ADD_KEY_PANEL);
        EXPECT_EQ(panels->GetCount(), 4);

        // Open shows the panel's picture; Properties its settings.
        tree.SelectItem(tree.GetKeyPanelItem(0));
        // The expected title is taken from the panel of station 1, the one at index 0 that is
        // selected.
        dialogs_.Expect(CDiaKkey::IDD, IDCANCEL, [&](CDialog& d) {
            CString title;
            panels->FindByStation(1)->GetTypeName(title);
            EXPECT_EQ(d.GetWindowText(), title);
        });
        tree.SendMessage(WM_COMMAND, Tree::ID_OPEN_KEY_PANEL);
        EXPECT_EQ(dialogs_.Shown().back(), UINT(CDiaKkey::IDD));
        dialogs_.Expect(DiaKkeyProperties::IDD, IDCANCEL);
        // Enter opens the properties, the entry the menu marks as default, and not the picture.
        PressKey(&tree, Qt::Key_Return);
        EXPECT_EQ(dialogs_.Shown().back(), UINT(DiaKkeyProperties::IDD));

        // Deleting takes the selected panel away and marks the change.
        modified_ = false;
        // Index 1 is the panel of station 2, which is the one looked for below.
        tree.SelectItem(tree.GetKeyPanelItem(1));
        tree.SendMessage(WM_COMMAND, Tree::ID_DELETE_KEY_PANEL);
        EXPECT_EQ(panels->FindByStation(2), nullptr);
        EXPECT_EQ(panels->GetCount(), 3);
        EXPECT_TRUE(modified_);
        // The tree must have dropped the item too, leaving the three remaining panels under the
        // key-panel function.
        EXPECT_EQ(PeripheralsTreeChildren(tree, tree.GetFunctionItem(DPortSel::Keylane)).size(), 3u);
    });
}

// ----- the program: Setup menu, drag, save and open again

class PeripheralsProgramTest : public ::testing::Test {
protected:
    // Runs after the members are built and before SetUp starts the program, so the profile key is
    // already in place at the start.
    PeripheralsProgramTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        // Installed once the program has started, and taken out again in TearDown so that it does
        // not reach into later tests.
        SetMessagePumpHook([] { PumpWindowMessages(); });
    }
    void TearDown() override { SetMessagePumpHook(nullptr); }

    // Declared first and so destroyed last, after the program run and the environment.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
};

// A real model with external key panels: Setup > Peripherals, a panel
// added on the key-panel network and opened as its picture.
TEST_F(PeripheralsProgramTest, AK700Of610AddsAKeyPanelAndOpensItsPicture)
{
    // The order matters: the model's name goes into the profile, the default selection is written,
    // and then the project is made. The version text below confirms that the model was picked up.
    ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_610"));
    TestProjectEnvironment::Selection().WriteDefault();
    run_.NewProject();
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetProject()->GetTerminal()->GetVersionText(), CString("K700 V6.10"));
    // Cleared so that the modified flag at the end can only come from what happens in the dialog.
    doc->SetModifiedFlag(FALSE);

    // Filled inside the dialogs and compared after they have closed.
    std::string title, item;
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupPeripherals::IDD, IDCANCEL, [&](CDialog& d) {
        ActivateDialog(&d);
        Tree& tree = static_cast<CDiaSetupPeripherals&>(d).GetTree();
        HTREEITEM keylane = tree.GetFunctionItem(DPortSel::Keylane);
        ASSERT_NE(keylane, nullptr) << "the model has the key-panel network";
        // Answers the next menu with the add command. The handler found here is kept until the
        // end, although a second one is installed in between.
        PopupMenuHandler previous = SetPopupMenuHandler([](CMenu&) { return UINT(Tree::ID_ADD_KEY_PANEL); });
        PeripheralsTreeRightClick(tree, keylane);
        PumpWindowMessages();
        // Replaces the add answer, so that the second right click opens the panel just added.
        SetPopupMenuHandler([](CMenu&) { return UINT(Tree::ID_OPEN_KEY_PANEL); });
        HTREEITEM panel = tree.GetKeyPanelItem(0);
        ASSERT_NE(panel, nullptr);
        item = PeripheralsTreeText(tree, panel);
        // Queued from inside the running script, because the picture opens on top of the
        // peripherals dialog.
        dialogs.Expect(CDiaKkey::IDD, IDCANCEL, [&](CDialog& k) { title = k.GetWindowText().c_str(); });
        PeripheralsTreeRightClick(tree, panel);
        PumpWindowMessages();
        SetPopupMenuHandler(std::move(previous));
    });
    // The dialog runs within this call, so its script has finished when the call returns.
    GetMainFrame()->SendMessage(WM_COMMAND, ID_SETUP_PERIPHERALS);
    PumpWindowMessages();
    // The tree's dialog is recorded first, then the picture opened from it.
    EXPECT_EQ(dialogs.Shown(), (std::vector<UINT>{CDiaSetupPeripherals::IDD, UINT(CDiaKkey::IDD)}));
    EXPECT_FALSE(item.empty());
    EXPECT_EQ(title, item) << "the picture is titled with the panel's type";
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(PeripheralsProgramTest, ThePrinterDraggedToPort2IsSavedThereAndShownThereAgain)
{
    run_.NewProject();
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    DProject* project = doc->GetProject();
    // SetTerminal returns the terminal it replaces, which is deleted here. The setup is reset
    // next, so the card type and the port assignment follow only after that.
    delete project->SetTerminal(MakeModel("VOXK700_400").release(), 0);
    project->GetSetup()->Reset();
    project->GetSetup()
        ->GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS)
        ->m_Card1Type.SetValue(DFCardType::EthernetTP);
    auto* selection = project->GetSetup()->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION);
    ASSERT_TRUE(selection->AssignPort(nullptr, 0));
    // The printer must start elsewhere, or the drag and the saved file would prove nothing.
    ASSERT_NE(selection->m_PrinterPort.GetPort(), int(DPortSel::RS422));
    CMainFrame* frame = GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // Tool tips are switched on before the dialog opens, because the tip text is checked during
    // the drag.
    frame->m_ShowToolTips = 1;

    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupPeripherals::IDD, IDCANCEL, [&](CDialog& d) {
        auto& dialog = static_cast<CDiaSetupPeripherals&>(d);
        ActivateDialog(&d);
        Tree& tree = dialog.GetTree();
        HTREEITEM printer = tree.GetFunctionItem(DPortSel::Printer);
        // During the drag the tip tells where to drop.
        PeripheralsTreeDrag(tree, printer, tree.GetPortItem(2), false);
        EXPECT_EQ(tree.GetTipText(), CString("Drop object at any of the blinking arrows."));
        // Completes the drag left open above. The drop point is measured again at this moment.
        QTest::mouseRelease(PeripheralsTreeViewport(tree), Qt::LeftButton, {},
                            PeripheralsTreeCentre(tree, tree.GetPortItem(2)));
        EXPECT_EQ(tree.GetParentItem(tree.GetFunctionItem(DPortSel::Printer)), tree.GetPortItem(2));
        // No drag is open any more, so this Esc closes the dialog.
        PressKey(&tree, Qt::Key_Escape);
        EXPECT_TRUE(dialog.IsEnded());
    });
    frame->SendMessage(WM_COMMAND, ID_SETUP_PERIPHERALS);
    PumpWindowMessages();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_TRUE(doc->IsModified());

    // Written into the run's own folder.
    const std::filesystem::path path = run_.Folder() / "ports.zpa";
    ASSERT_TRUE(doc->DoSave(path.string().c_str(), TRUE));
    // Closing the document first makes the next open read the file, and not find the document
    // still in memory.
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    auto* again = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.string().c_str()));
    ASSERT_NE(again, nullptr);
    auto* read = again->GetProject()->GetSetup()->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION);
    // Both the stored text and the port derived from it are checked after the round trip.
    EXPECT_EQ(read->m_PrinterPort.GetText(), CString("RS-422"));
    EXPECT_EQ(read->m_PrinterPort.GetPort(), int(DPortSel::RS422));
    // A new script for the second opening: it checks that the tree built from the file shows the
    // printer under port 2 again.
    ScriptedDialogs reopened;
    reopened.Expect(CDiaSetupPeripherals::IDD, IDCANCEL, [&](CDialog& d) {
        Tree& tree = static_cast<CDiaSetupPeripherals&>(d).GetTree();
        EXPECT_EQ(tree.GetParentItem(tree.GetFunctionItem(DPortSel::Printer)), tree.GetPortItem(2));
    });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_SETUP_PERIPHERALS);
    PumpWindowMessages();
    EXPECT_EQ(reopened.Shown().size(), 1u);
}

} // namespace
