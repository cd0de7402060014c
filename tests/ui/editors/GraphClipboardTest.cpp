// The graphic editor's object clipboard on the real clipboard: the payload
// read in the context it was written in, the symbols carried with the
// objects, copy order and paste offsets, the undo snapshots and the
// question before a block outgrows the terminal.
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/PLCDriver.h"
#include "encoders/TOGraphicBlock.h"
#include "platform/base/Imaging.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DGrSymbols.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/ClipboardPayload.h"
#include "ui/editors/CViewGraph.h"
#include "ui/editors/GraphBlockEditor.h"
#include "ui/editors/GraphCommands.h"
#include "ui/framework/CSymbolNameDlg.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A graphic block of at most 10240 bytes.
struct GraphClipboardSmallBlock : TOGraphicBlock {
    using TOGraphicBlock::TOGraphicBlock;
    // The memory tests work right up to this limit: a block of 10000 bytes takes 240 more without
    // a question, while 600 more brings one up.
    int GetMaxBlockSize() override { return 10240; }
};

// The null entry ends the list. The terminal options keep a pointer to it, so it has to outlive
// every terminal made from them.
const char* const kGraphClipboardBuiltIn[] = {"ARROW", nullptr};

// Stands in for the editor's window when the editor runs without a view. Shift and Ctrl read as
// up, so mouse calls count as plain ones, and the question for a symbol name is answered from a
// field.
class GraphClipboardWindow : public GraphEditorWindow {
public:
    void InvalidateWindowRect(const CRect*) override {}
    int IsShiftDown() override { return 0; }
    int IsCtrlDown() override { return 0; }
    // An empty answer plays the user pressing Cancel and gives 0. Any other text is taken as the
    // name entered.
    int AskSymbolName(CString& name) override
    {
        ++asked;
        name = answer;
        return answer.IsEmpty() ? 0 : 1;
    }
    CString answer;
    int asked = 0;
};

// Fixture with a running program, a new project and its graphic block 7. The tests of this class
// drive editor_, an editor placed directly on the block with a fake window, while the derived view
// fixture opens the real window on the same block. Copying goes through the system clipboard, so
// that is cleared for each test. Project, block and symbols are checked directly in project_ and
// block_.
class GraphClipboardTest : public ::testing::Test {
protected:
    // Counts the terminals made by the registered factory. It is static because the factory
    // captures nothing and stays registered after the fixture object is gone.
    static inline int terminalsMade = 0;

    GraphClipboardTest()
    {
        SetProfileKey(GetBrandString(18), "Panelforge");
        GraphicTerminal::options = GraphicTerminal::Options();
        GraphicTerminal::options.symbolEncoder = "TOSymbol";
        GraphicTerminal::options.builtInSymbols = kGraphClipboardBuiltIn;
        ProjectTestTerminal::graphicDisplay = 1;
        // The registration outlives a single test, so it is made only once per process.
        if (!HasEncoderFactory("GraphClipboardSmallBlock"))
            RegisterEncoderFactory("GraphClipboardSmallBlock",
                                   [](Terminal* t) -> TObject* { return new GraphClipboardSmallBlock(t); });
        // A new project takes the catalogue's first model (9).
        for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id), []() -> std::unique_ptr<Terminal> {
                    // Tests set the counter to zero and read it again to learn whether a
                    // conversion needed a terminal of its own.
                    ++terminalsMade;
                    auto terminal = std::make_unique<GraphicTerminal>();
                    // The class is named by its registered string, so the factory above has to be
                    // registered before a block is first encoded.
                    terminal->SetEncoderClass(Terminal::ENC_GraphicBlock, "GraphClipboardSmallBlock");
                    return terminal;
                });
    }
    void SetUp() override
    {
        // The program registers the clipboard format and reports through
        // the active document.
        ASSERT_TRUE(run_.Start());
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        CZPWinDoc* doc = GetActiveChildDocument();
        ASSERT_NE(doc, nullptr);
        project_ = doc->GetProject();
        // The second argument 1 asks for a graphic block; the cast confirms it.
        block_ = dynamic_cast<DGraphicBlock*>(project_->GetBlockContainer()->GetOrCreateBlock(7, 1));
        ASSERT_NE(block_, nullptr);
        context_.Attach(nullptr, project_, block_, nullptr);
        // Without margins, the points passed to the editor's mouse methods are simply terminal
        // pixels: (25, 25) hits a rectangle placed at (20, 20).
        context_.SetMargins(0, 0, 0, 0);
        editor_ = std::make_unique<GraphBlockEditor>(&window_, &context_, block_);
        // The clipboard is shared by all tests and may still hold what the previous one copied.
        ClearClipboard();
        // Last of all, so that the terminals made for the new project do not count.
        terminalsMade = 0;
    }
    void TearDown() override
    {
        // The editor holds pointers to the window, context and block, so it goes first, while they
        // still exist.
        editor_.reset();
        ProjectTestTerminal::graphicDisplay = 0;
        GraphicTerminal::options = GraphicTerminal::Options();
    }

    // Appends a new object to the block, which takes it over, and returns it in its own type for
    // further setup. The list runs from front to back, so objects added here lie behind the
    // earlier ones.
    template <class T>
    T* Add(T* object)
    {
        block_->AddTail(object);
        return object;
    }
    // Adds a 4 by 4 symbol with one coloured pixel at (1, 1). That pixel is the mark by which
    // tests tell the project's version of a symbol from the clipboard's.
    DSymbol* AddSymbol(const char* name, int color)
    {
        auto* symbol = new DSymbol;
        symbol->m_Name.AssignText(name);
        symbol->CreateBlankBitmap(4, 4);
        symbol->SetPixel(1, 1, color);
        project_->GetSymbolContainer()->AddTail(symbol);
        return symbol;
    }
    DSymbol* Symbol(const char* name) { return project_->GetSymbolContainer()->FindSymbol(name); }
    // The right and bottom edges are part of the rectangle: one made with (10, 10, 20, 20) gives
    // 10, 10, 29, 29. The object passed in must be a screen object, as the cast is not checked.
    static DRect RectOf(const DBase* object)
    {
        DRect r;
        static_cast<const DGrObject*>(object)->GetRect(r);
        return r;
    }
    // Lists the symbols in their order in the container and passes over other children, so it also
    // works on a pasted block that holds screen objects and symbols side by side.
    static std::vector<std::string> Names(DContainer* container)
    {
        std::vector<std::string> names;
        POSITION p;
        for (DBase* child = container->GetFirst(p); child; child = container->GetNext(p))
            if (child->GetTypeId() == kKindSymbol)
                names.push_back(static_cast<DSymbol*>(child)->m_Name.GetString().c_str());
        return names;
    }
    std::vector<DGrObject*> Selection() const
    {
        std::vector<DGrObject*> s;
        for (int i = 0; i < editor_->GetSelectionCount(); ++i)
            s.push_back(editor_->GetSelectedAt(i));
        return s;
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    // Project and block belong to the open document; these pointers are only borrowed.
    DProject* project_ = nullptr;
    DGraphicBlock* block_ = nullptr;
    CScreenContext context_;
    GraphClipboardWindow window_;
    std::unique_ptr<GraphBlockEditor> editor_;
    ScriptedUser user_;
};

} // namespace

TEST_F(GraphClipboardTest, APayloadOfAnotherContextIsReadInItAndConverted)
{
    // Each step changes the project between the copy and the paste; the
    // changes add up.
    struct Case {
        const char* name;
        void (*change)(DProject*);
        bool converts;
    };
    // The third step finds controller 1 already changed by the second. Its payload is written
    // after that change, so only the added controller 2 differs.
    const Case cases[] = {
        {"same model and drivers", [](DProject*) {}, false},
        {"controller 1 model",
         [](DProject* p) { p->SetDriverBySelection(TestProjectEnvironment::Selection("TS-2"), 1); }, true},
        {"controller 2 added",
         [](DProject* p) { p->SetDriverBySelection(TestProjectEnvironment::Selection("TS-2"), 2); }, true},
    };
    for (const Case& c : cases) {
        DGraphicBlock source;
        source.AddTail(new DGrRectangle(10, 10, 20, 20));
        // Written before the change, so the payload records the terminal and drivers the project
        // had until then.
        const std::vector<uint8_t> bytes = MakeClipboardPayload(&source);
        ASSERT_FALSE(bytes.empty()) << c.name;
        c.change(project_);
        // Taken after the change and before the read. The same pointers afterwards show that a
        // conversion put the project's own terminal and drivers back.
        Terminal* ownTerminal = project_->GetTerminal();
        PLCDriver* ownFirst = project_->GetDriver(1);
        PLCDriver* ownSecond = project_->GetDriver(2);
        // Cleared here so that only terminals made while reading the payload are counted.
        terminalsMade = 0;
        DGraphicBlock pasted;
        EXPECT_EQ(ReadClipboardPayload(&pasted, bytes), 1) << c.name;
        EXPECT_EQ(pasted.GetCount(), 1) << c.name;
        // Only a conversion makes a terminal of the payload's model.
        EXPECT_EQ(terminalsMade > 0, c.converts) << c.name;
        EXPECT_EQ(project_->GetTerminal(), ownTerminal) << c.name;
        EXPECT_EQ(project_->GetDriver(1), ownFirst) << c.name;
        EXPECT_EQ(project_->GetDriver(2), ownSecond) << c.name;
        // The conversion's terminal and driver are held globally while reading, and must be gone
        // when the read returns.
        EXPECT_EQ(GetConversionTerminal(), nullptr) << c.name;
        EXPECT_EQ(GetConversionDriver(), nullptr) << c.name;
    }
}

TEST_F(GraphClipboardTest, APayloadOfAnotherModelCutShortLeavesTheProjectAsItWas)
{
    DGraphicBlock source;
    source.AddTail(new DGrRectangle(10, 10, 20, 20));
    source.AddTail(new DGrEllipse(40, 40, 20, 20));
    std::vector<uint8_t> bytes = MakeClipboardPayload(&source);
    ASSERT_GT(bytes.size(), 40u);
    // Written for model 9 (the project's is 27), ended in the second
    // object.
    ASSERT_EQ(project_->GetTerminal()->GetModelId(), 27);
    // Bytes 2 and 3 hold the model number, low byte first, so 9 and 0 stand for model 9.
    bytes[2] = 9;
    bytes[3] = 0;
    // Cutting 10 bytes leaves the rectangle whole and ends the data inside the ellipse, so the
    // failure comes after one object was already readable.
    bytes.resize(bytes.size() - 10);
    Terminal* ownTerminal = project_->GetTerminal();
    PLCDriver* ownFirst = project_->GetDriver(1);
    terminalsMade = 0;
    // Reading reports its failure in a message box, which needs an answer.
    user_.Answer(IDOK);
    DGraphicBlock pasted;
    EXPECT_EQ(ReadClipboardPayload(&pasted, bytes), 0);
    // Shows that the conversion had begun before the data ran out, so there was something to undo.
    EXPECT_GT(terminalsMade, 0);
    // The rectangle that could be read is not kept either: a failed read delivers nothing.
    EXPECT_EQ(pasted.GetCount(), 0);
    EXPECT_EQ(project_->GetTerminal(), ownTerminal);
    EXPECT_EQ(project_->GetDriver(1), ownFirst);
    EXPECT_EQ(GetConversionTerminal(), nullptr);
    EXPECT_EQ(GetConversionDriver(), nullptr);
    ASSERT_EQ(user_.Shown().size(), 1u);
    // The load failure names what went wrong.
    EXPECT_NE(std::string(user_.Shown()[0].text.c_str()).find("unexpected end of file"), std::string::npos);
}

TEST_F(GraphClipboardTest, CopiedObjectsCarryTheProjectSymbolsTheyShowOnce)
{
    AddSymbol("PUMP", 2);
    // More symbols than the multiple symbol will show, so the result reveals where the carrying
    // stops.
    for (int i = 1; i <= 16; ++i)
        AddSymbol(("S" + std::to_string(i)).c_str(), 3);
    auto* arrow = Add(new DGrStaticSymbol(0, 0));
    arrow->m_Symbol.SetText("ARROW");
    // Two objects show the same symbol, which must travel only once.
    for (int i = 0; i < 2; ++i)
        Add(new DGrStaticSymbol(20 * i, 40))->m_Symbol.SetText("PUMP");
    auto* multi = Add(new DGrMultiSymbol(100, 100));
    for (int i = 0; i < DGrMultiSymbol::kSymbols; ++i)
        multi->m_Symbol[i].SetText(("S" + std::to_string(i + 1)).c_str());
    // A name that neither the project nor the terminal knows. It must not make the copy fail.
    auto* unknown = Add(new DGrStaticSymbol(200, 0));
    unknown->m_Symbol.SetText("GONE");
    editor_->SelectAll();

    ASSERT_EQ(editor_->CopySelection(), 1);
    // Read into a bare block, the payload shows the symbols beside the objects. Names() then picks
    // them out.
    DGraphicBlock carried;
    ASSERT_EQ(ReadClipboardPayload(&carried), 1);
    // The built-in arrow and the unknown name travel as names only; the
    // model's multiple symbol shows eight symbols, so only eight go along.
    EXPECT_EQ(Names(&carried), (std::vector<std::string>{"PUMP", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"}));
}

TEST_F(GraphClipboardTest, PastedSymbolsJoinTheProjectUnlessItHasTheName)
{
    AddSymbol("PUMP", 2);
    AddSymbol("VALVE", 5);
    Add(new DGrStaticSymbol(10, 10))->m_Symbol.SetText("PUMP");
    Add(new DGrStaticSymbol(50, 10))->m_Symbol.SetText("VALVE");
    editor_->SelectAll();
    ASSERT_EQ(editor_->CopySelection(), 1);

    // The project's PUMP changes after the copy; VALVE goes away.
    Symbol("PUMP")->SetPixel(1, 1, 9);
    // Once removed, VALVE can only come back from the clipboard, recognisable by its colour 5.
    POSITION p = project_->GetSymbolContainer()->Find(Symbol("VALVE"));
    project_->GetSymbolContainer()->DeleteAt(p);

    ASSERT_EQ(editor_->Paste(), 1);
    EXPECT_EQ(Symbol("PUMP")->GetPixel(1, 1), 9);
    ASSERT_NE(Symbol("VALVE"), nullptr);
    EXPECT_EQ(Symbol("VALVE")->GetPixel(1, 1), 5);
    // Only screen objects reach the block.
    POSITION q;
    // The carried symbols go into the symbol container. The block ends up with the two old objects
    // and the two pasted ones.
    for (DBase* child = block_->GetFirst(q); child; child = block_->GetNext(q))
        EXPECT_EQ(child->GetTypeId(), kKindGrStaticSymbol);
    EXPECT_EQ(block_->GetCount(), 4);
}

TEST_F(GraphClipboardTest, CopyKeepsBlockOrderAndPasteLandsInFrontSelectedAndOffset)
{
    auto* a = Add(new DGrRectangle(10, 10, 20, 20));
    auto* b = Add(new DGrEllipse(40, 40, 20, 10));
    auto* line = Add(new DGrLine(100, 100, 30, 10));
    // Corners are used for the line because its rectangle alone would not tell which end is the
    // start.
    DPoint start, end;
    line->GetCorners(start, end);
    // Selected in the reverse of the block's order, so a copy that followed the selection would be
    // noticed.
    editor_->AddToSelection(line);
    editor_->AddToSelection(b);
    editor_->AddToSelection(a);
    ASSERT_EQ(editor_->CopySelection(), 1);
    DGraphicBlock carried;
    ASSERT_EQ(ReadClipboardPayload(&carried), 1);
    std::vector<int> kinds;
    POSITION p;
    for (DBase* child = carried.GetFirst(p); child; child = carried.GetNext(p))
        kinds.push_back(child->GetTypeId());
    EXPECT_EQ(kinds, (std::vector<int>{kKindGrRectangle, kKindGrEllipse, kKindGrLine}));

    // Into the same block: 3 right and 3 down, in front in clipboard
    // order, selected; the line with both ends.
    ASSERT_EQ(editor_->Paste(), 1);
    ASSERT_EQ(block_->GetCount(), 6);
    DBase* front[3];
    front[0] = block_->GetFirst(p);
    front[1] = block_->GetNext(p);
    front[2] = block_->GetNext(p);
    EXPECT_EQ(front[0]->GetTypeId(), kKindGrRectangle);
    // Three more than the original on each side: 10 + 3 = 13, and 10 + 20 - 1 + 3 = 32, as the
    // right edge is part of the rectangle.
    EXPECT_EQ(RectOf(front[0]), DRect(13, 13, 32, 32));
    EXPECT_EQ(RectOf(front[1]), DRect(43, 43, 62, 52));
    DPoint movedStart, movedEnd;
    static_cast<DGrObject*>(front[2])->GetCorners(movedStart, movedEnd);
    EXPECT_EQ(movedStart, DPoint(start.x + 3, start.y + 3));
    EXPECT_EQ(movedEnd, DPoint(end.x + 3, end.y + 3));
    EXPECT_EQ(editor_->GetSelectionCount(), 3);
    for (DBase* object : front)
        EXPECT_TRUE(editor_->IsSelected(static_cast<DGrObject*>(object)));
    EXPECT_TRUE(editor_->CanUndo());
}

TEST_F(GraphClipboardTest, PasteOffsetsFollowTheEdgesAndWhatLiesThere)
{
    struct Case {
        const char* name;
        DRect source;
        // Pasted into another block, where nothing lies.
        bool elsewhere;
        DPoint step;
    };
    // The display reaches from 0 to 319 across and 0 to 239 down. The second rectangle ends at 317
    // and 237, so 3 more would give 320 and 240, outside, and the paste steps back by 3 instead.
    // The third fills the display and can move neither way. In another block nothing is covered,
    // so the position is kept.
    const Case cases[] = {
        {"middle", DRect(100, 100, 119, 119), false, DPoint(3, 3)},
        {"right and bottom edges", DRect(300, 220, 317, 237), false, DPoint(-3, -3)},
        {"whole display", DRect(0, 0, 319, 239), false, DPoint(0, 0)},
        {"another block", DRect(100, 100, 119, 119), true, DPoint(0, 0)},
    };
    for (const Case& c : cases) {
        // The selection is dropped before the objects are deleted, since it refers to them.
        editor_->ClearSelection();
        block_->DeleteAll();
        auto* r = Add(new DGrRectangle(c.source.left, c.source.top, c.source.Width(), c.source.Height()));
        editor_->ClearSelection();
        editor_->AddToSelection(r);
        ASSERT_EQ(editor_->CopySelection(), 1) << c.name;
        DGraphicBlock* target = block_;
        if (c.elsewhere) {
            target = dynamic_cast<DGraphicBlock*>(project_->GetBlockContainer()->GetOrCreateBlock(8, 1));
            // The editor moves to the other block after the copy. The block is emptied because
            // nothing may lie where the paste goes.
            editor_->SetBlock(target);
            editor_->ClearSelection();
            target->DeleteAll();
        }
        ASSERT_EQ(editor_->Paste(), 1) << c.name;
        POSITION p;
        // A paste lands in front, so the first object is the pasted one.
        const DRect pasted = RectOf(target->GetFirst(p));
        EXPECT_EQ(pasted.left - c.source.left, c.step.x) << c.name;
        EXPECT_EQ(pasted.top - c.source.top, c.step.y) << c.name;
        // Back to the first block for the next case, which adds and copies there.
        editor_->SetBlock(block_);
    }
}

TEST_F(GraphClipboardTest, TenUndosGoBackToTheFirstChangeAndTheSelectionByIndex)
{
    // Takes index 0, so the rectangle under test has index 1. An undo that restored the selection
    // by anything else than the index could not hide behind a single object.
    Add(new DGrEllipse(200, 200, 10, 10));
    auto* rect = Add(new DGrRectangle(20, 20, 10, 10));
    // Eleven moves of the rectangle by one pixel, each its own change.
    for (int i = 0; i < 11; ++i) {
        // Follows the rectangle: before move i its left edge is at 20 + i, so the grip stays 5
        // pixels inside it.
        const CPoint at(25 + i, 25);
        editor_->OnLButtonDown(at);
        editor_->OnMouseMove(CPoint(at.x + 1, at.y));
        editor_->OnLButtonUp(CPoint(at.x + 1, at.y));
    }
    POSITION p;
    EXPECT_EQ(RectOf(block_->GetAtIndex(1, p)).left, 31);
    // Eleven changes were made but only ten are kept; the oldest snapshot was dropped.
    EXPECT_EQ(editor_->GetUndoCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(editor_->Undo(), 1);
    EXPECT_FALSE(editor_->CanUndo());
    EXPECT_EQ(editor_->Undo(), 0);
    DBase* restored = block_->GetAtIndex(1, p);
    // Ten steps back from 31 give 21, the state after the first move. The start at 20 can no
    // longer be reached.
    EXPECT_EQ(RectOf(restored).left, 21);
    // The object at the selected one's index is selected again (a copy:
    // the block was replaced).
    ASSERT_EQ(Selection().size(), 1u);
    EXPECT_EQ(Selection()[0], restored);
    // Only the address is compared. The old object must not be used after an undo.
    EXPECT_NE(restored, rect);
}

TEST_F(GraphClipboardTest, UndoRightAfterTypingAbandonsTheText)
{
    editor_->SetTool(GraphBlockEditor::TOOL_CREATE, kKindGrStaticText);
    editor_->OnLButtonDown(CPoint(50, 50));
    editor_->OnLButtonUp(CPoint(50, 50));
    // A click with the text tool opens a text for typing. It is still the editor's work object and
    // not yet part of the block.
    ASSERT_EQ(editor_->GetState(), GraphBlockEditor::STATE_TYPING);
    editor_->TypeChar('A');
    editor_->TypeChar('B');
    // Nothing was added to the block yet, so this undo ends the typing instead of restoring a
    // snapshot, and still reports success.
    ASSERT_EQ(editor_->Undo(), 1);
    EXPECT_EQ(editor_->GetState(), GraphBlockEditor::STATE_IDLE);
    EXPECT_EQ(editor_->GetWorkObject(), nullptr);
    EXPECT_EQ(block_->GetCount(), 0);
    // Typing goes nowhere now.
    editor_->TypeChar('C');
    EXPECT_EQ(block_->GetCount(), 0);
}

TEST_F(GraphClipboardTest, AGrowingBlockAsksFirstTheProjectThenTheBlock)
{
    // Raises only the counted size, without adding objects, to reach exactly 10000.
    block_->AddSize(10000 - block_->GetSize());
    ASSERT_EQ(block_->GetSize(), 10000);
    user_.Answer(IDNO);
    // 10000 + 600 = 10600 is over the limit of 10240, so the user is asked, and No gives 0.
    EXPECT_EQ(editor_->CheckBlockMemory(600), 0);
    ASSERT_EQ(user_.Shown().size(), 1u);
    // Refers into the list of shown boxes, so it is read before the next question adds to that
    // list.
    const MessageBoxRequest& box = user_.Shown()[0];
    EXPECT_EQ(box.caption, CString("Maximum block size reached"));
    // The 10600 bytes appear rounded up as 11 kbytes, while the limit is given in bytes.
    EXPECT_EQ(box.text, CString("You are about to add 600 bytes to the block This would make the block size 11 kbytes. "
                                "Maximum graphic block size in this terminal is 10240 . Add the bytes?"));
    // No is the default button, so a hasty Enter does not overfill the block.
    EXPECT_EQ(box.type, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    user_.Answer(IDYES);
    EXPECT_EQ(editor_->CheckBlockMemory(600), 1);
    // 10000 + 240 is exactly the limit, which is still allowed. The count below stays at 2 because
    // nothing was asked.
    EXPECT_EQ(editor_->CheckBlockMemory(240), 1);
    EXPECT_EQ(user_.Shown().size(), 2u);

    // A paste that the user refuses leaves the block as it was.
    auto* r = Add(new DGrRectangle(10, 10, 20, 20));
    editor_->AddToSelection(r);
    ASSERT_EQ(editor_->CopySelection(), 1);
    // Filled up after the copy, so that the paste alone meets a full block.
    block_->AddSize(10240 - block_->GetSize());
    user_.Answer(IDNO);
    // The refusal is not reported as a failure: Paste still returns 1, and the unchanged count
    // shows that nothing was added.
    EXPECT_EQ(editor_->Paste(), 1);
    EXPECT_EQ(block_->GetCount(), 1);
    EXPECT_EQ(user_.Shown().size(), 3u);

    // The project's own question comes first; its No ends the check.
    auto* terminal = dynamic_cast<TestTerminal*>(project_->GetTerminal());
    ASSERT_NE(terminal, nullptr);
    // Leaves the project 100 bytes, so 600 exceed the terminal's memory as well as the block's
    // limit. Only one new box appears, as the No to the first question prevents the second.
    terminal->memorySize = project_->GetProjectSize() + 100;
    user_.Answer(IDNO);
    EXPECT_EQ(editor_->CheckBlockMemory(600), 0);
    ASSERT_EQ(user_.Shown().size(), 4u);
    EXPECT_NE(user_.Shown()[3].caption, CString("Maximum block size reached"));

    // With the size warnings off nobody is asked.
    WriteProfileInt("General", "DisableSizeWarnings", 1);
    EXPECT_EQ(editor_->CheckBlockMemory(600), 1);
    // Set back at once, so the switch does not silence the questions for whatever runs afterwards.
    WriteProfileInt("General", "DisableSizeWarnings", 0);
    EXPECT_EQ(user_.Shown().size(), 4u);
}

TEST_F(GraphClipboardTest, NewSymbolsFromAPictureTakeANameOrReplaceTheNamedOnesBitmap)
{
    // An 8-bit picture takes its colours from a table, which the loop fills with 256 greys.
    Dib picture = Dib::Create(6, 5, 8);
    ASSERT_FALSE(picture.IsNull());
    for (uint32_t i = 0; i < 256; ++i)
        picture.SetColor(i, RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0});

    // Cancel makes nothing.
    EXPECT_EQ(editor_->CreateSymbolFromImage(picture), nullptr);
    EXPECT_EQ(project_->GetSymbolContainer()->GetCount(), 0);

    window_.answer = "LOGO";
    DSymbol* made = editor_->CreateSymbolFromImage(picture);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Symbol("LOGO"), made);
    EXPECT_EQ(made->m_XSize.GetValue(), 6);
    EXPECT_EQ(made->m_YSize.GetValue(), 5);

    // The name again: the same symbol takes the new picture.
    Dib larger = Dib::Create(9, 7, 8);
    // The fake window gives the name LOGO again. The same pointer and a count of 1 show that the
    // symbol was kept and only its bitmap replaced, so objects that show it by name stay valid.
    DSymbol* again = editor_->CreateSymbolFromImage(larger);
    EXPECT_EQ(again, made);
    EXPECT_EQ(project_->GetSymbolContainer()->GetCount(), 1);
    EXPECT_EQ(made->m_XSize.GetValue(), 9);

    // A pasted picture: a symbol from the clipboard shown at the back.
    Add(new DGrRectangle(10, 10, 20, 20));
    window_.answer = "PASTED";
    ASSERT_EQ(editor_->InsertPicture(picture), 1);
    DSymbol* pasted = Symbol("PASTED");
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->m_Source.GetValue(), int(DSymbol::SOURCE_CLIPBOARD));
    // The picture came from no block, so the number stays 0. A symbol cut out of a block records
    // that block's number instead.
    EXPECT_EQ(pasted->m_BlockNo.GetValue(), 0);
    POSITION p;
    // The last object in the list is the one at the back, behind the rectangle that was there
    // before.
    auto* shown = dynamic_cast<DGrStaticSymbol*>(block_->GetLast(p));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_Symbol.GetString(), CString("PASTED"));
    // The undo takes the shown object out of the block again, leaving the rectangle.
    EXPECT_EQ(editor_->Undo(), 1);
    EXPECT_EQ(block_->GetCount(), 1);
}

// ----- through the graphic block view, as the user reaches it

namespace {

// Works through the real graphic editor window: keys, mouse events and menu commands take the way
// they take for a user. The base fixture's editor_ stays idle here, and tests look at the view's
// own editor through GetEngine().
class GraphClipboardViewTest : public GraphClipboardTest {
protected:
    // Opens the editor of a block in the active project and gives it the keyboard. Returns null if
    // the window did not open or is of another type, so callers check it first.
    CViewGraph* OpenView(unsigned no)
    {
        if (!OpenGraphicBlockView(no))
            return nullptr;
        PumpWindowMessages();
        auto* view = dynamic_cast<CViewGraph*>(FindView(VIEW_GRAPHIC_EDITOR, int(no)));
        // The keys reach the view of the active window, as the user's do.
        QApplication::setActiveWindow(WidgetOf(GetMainFrame()));
        if (view)
            WidgetOf(view)->setFocus();
        PumpWindowMessages();
        return view;
    }
    // The window point of a terminal pixel.
    static QPoint At(CViewGraph* view, int x, int y)
    {
        const int zoom = view->GetZoom();
        return QPoint(view->GetContext().TerminalToWindowX(x) + zoom / 2,
                      view->GetContext().TerminalToWindowY(y) + zoom / 2);
    }
    static void Mouse(CViewGraph* view, QEvent::Type type, QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* w = WidgetOf(view);
        // Qt distinguishes the button that caused an event from those held down. A move has no
        // causing button but the left one held; a release is caused by the left button, which is
        // then no longer held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, held, modifiers);
        QApplication::sendEvent(w, &e);
    }
    static void Click(CViewGraph* view, QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(view, QEvent::MouseButtonPress, p, modifiers);
        Mouse(view, QEvent::MouseButtonRelease, p, modifiers);
    }
    static void Ctrl(CViewGraph* view, Qt::Key key)
    {
        // The test platform activates every window it shows (the align
        // toolbox appears with two objects selected); the project window
        // is the one the user types in.
        QApplication::setActiveWindow(WidgetOf(GetMainFrame()));
        WidgetOf(view)->setFocus();
        QTest::keyClick(WidgetOf(view), key, Qt::ControlModifier);
        PumpWindowMessages();
    }
    static void Command(UINT id)
    {
        GetMainFrame()->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    static bool Enabled(UINT id)
    {
        // Asks through the main frame, as a menu does before it opens, so the answer includes the
        // routing to the active view.
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(GetMainFrame(), true);
        return ui.m_enabled;
    }
};

} // namespace

TEST_F(GraphClipboardViewTest, CtrlCCtrlVAndCtrlZOnTwoSelectedObjects)
{
    // Kept as values, because the undo at the end replaces the objects themselves.
    const DRect a = RectOf(Add(new DGrRectangle(20, 20, 20, 20)));
    const DRect b = RectOf(Add(new DGrEllipse(60, 20, 20, 20)));
    CViewGraph* view = OpenView(7);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Enabled(ID_GRAPH_COPY));
    Click(view, At(view, 25, 25));
    // Near the middle of the ellipse's upper edge, on its outline. The corner of its surrounding
    // rectangle would miss it.
    Click(view, At(view, 70, 21), Qt::ShiftModifier);
    ASSERT_EQ(view->GetEngine().GetSelectionCount(), 2);

    Ctrl(view, Qt::Key_C);
    EXPECT_TRUE(IsObjectClipboardAvailable());
    // The selection as the block shows it goes along as a picture.
    const Dib picture = GetClipboardDib();
    // The two objects span 20 to 79 across and 20 to 39 down, both ends included: 79 - 20 + 1 = 60
    // and 39 - 20 + 1 = 20.
    EXPECT_EQ(picture.GetWidth(), 60);
    EXPECT_EQ(picture.GetHeight(), 20);
    EXPECT_TRUE(Enabled(ID_GRAPH_PASTE));

    Ctrl(view, Qt::Key_V);
    // The real view shows the same block the fixture holds, so the outcome can be read from
    // block_.
    ASSERT_EQ(block_->GetCount(), 4);
    EXPECT_EQ(view->GetEngine().GetSelectionCount(), 2);
    POSITION p;
    EXPECT_EQ(RectOf(block_->GetFirst(p)), DRect(23, 23, 42, 42));
    EXPECT_EQ(RectOf(block_->GetNext(p)), DRect(63, 23, 82, 42));

    // The paste of both objects is one change, so one undo takes both away.
    Ctrl(view, Qt::Key_Z);
    ASSERT_EQ(block_->GetCount(), 2);
    EXPECT_EQ(RectOf(block_->GetFirst(p)), a);
    EXPECT_EQ(RectOf(block_->GetNext(p)), b);
}

TEST_F(GraphClipboardViewTest, APasteThatWouldOverflowTheBlockAsksAndNoChangesNothing)
{
    Add(new DGrRectangle(20, 20, 20, 20));
    CViewGraph* view = OpenView(7);
    ASSERT_NE(view, nullptr);
    Click(view, At(view, 25, 25));
    Command(ID_GRAPH_COPY);
    // The block is brought to its limit after the copy, so even one small rectangle is too much.
    block_->AddSize(10240 - block_->GetSize());
    user_.Answer(IDNO);
    Command(ID_GRAPH_PASTE);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].caption, CString("Maximum block size reached"));
    EXPECT_EQ(block_->GetCount(), 1);
    // The counted size is unchanged too, so the refused objects were not added to it for a moment
    // and left there.
    EXPECT_EQ(block_->GetSize(), 10240);
}

TEST_F(GraphClipboardViewTest, ObjectsCopiedInOneProjectArriveConvertedInAnotherOfAnotherModel)
{
    Add(new DGrRectangle(20, 20, 20, 20));
    Add(new DGrAnaBar(60, 20));
    CViewGraph* view = OpenView(7);
    ASSERT_NE(view, nullptr);
    Command(ID_GRAPH_SELECT_ALL); // Select all
    Command(ID_GRAPH_COPY);

    // A second project of model 9, which has no bar graphs.
    GraphicTerminal::options.family = "none";
    // Replaces the fixture's factory for this model. The one registered before makes terminals
    // that report model 27, and here the two projects must differ.
    TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(9), []() -> std::unique_ptr<Terminal> {
        auto terminal = std::make_unique<GraphicTerminal>();
        terminal->modelId = 9;
        return terminal;
    });
    SetPendingViewKind(VIEW_BLOCK_LIST);
    // The new project takes its model from this profile entry, so it has to be written first.
    WriteProfileString("General", "Terminal", TerminalRegistry::GetNameById(9));
    run_.NewProject();
    CZPWinDoc* other = GetActiveChildDocument();
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other->GetProject(), project_);
    ASSERT_EQ(other->GetProject()->GetTerminal()->GetModelId(), 9);
    // The second project is now the active one, so this opens block 7 there and not the block the
    // objects came from.
    CViewGraph* otherView = OpenView(7);
    ASSERT_NE(otherView, nullptr);
    Command(ID_GRAPH_PASTE);
    // Taken from the view, because block_ still belongs to the first project.
    DBlock* pasted = otherView->GetBlock();
    // The rectangle arrives and the bar graph is left out, as this model cannot show it.
    ASSERT_EQ(pasted->GetCount(), 1);
    POSITION p;
    EXPECT_EQ(pasted->GetFirst(p)->GetTypeId(), kKindGrRectangle);
    EXPECT_EQ(other->GetProject()->GetTerminal()->GetModelId(), 9);
}

TEST_F(GraphClipboardViewTest, TheCreateSymbolBandKeepsTheAreaAsDrawn)
{
    auto* filled = Add(new DGrRectangle(30, 30, 20, 10));
    filled->SetFgColor(DFColor(4));
    CViewGraph* view = OpenView(7);
    ASSERT_NE(view, nullptr);
    // Rendered before the symbol is made, as the picture to compare it with.
    const Dib drawn = CScreenContext::RenderBlock(block_);
    ASSERT_FALSE(drawn.IsNull());

    ScriptedDialogs dialogs;
    dialogs.Expect(CSymbolNameDlg::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("Create symbol"));
        TypeInto(&d, CSymbolNameDlg::IDC_NAME, "AREA");
    });
    // Only starts the tool. The name is asked for after the band has been drawn, so the dialog is
    // scripted in advance.
    Command(ID_GRAPH_CREATE_SYMBOL);
    Mouse(view, QEvent::MouseButtonPress, At(view, 25, 22));
    Mouse(view, QEvent::MouseMove, At(view, 40, 35));
    Mouse(view, QEvent::MouseMove, At(view, 64, 51));
    // The band runs from (25, 22) to (64, 51) with both corners included, which gives 64 - 25 + 1
    // = 40 by 51 - 22 + 1 = 30 pixels.
    Mouse(view, QEvent::MouseButtonRelease, At(view, 64, 51));
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    DSymbol* symbol = Symbol("AREA");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_Source.GetValue(), int(DSymbol::SOURCE_GRAPHBLOCK));
    EXPECT_EQ(symbol->m_BlockNo.GetValue(), 7);
    EXPECT_EQ(symbol->m_XPos.GetValue(), 25);
    EXPECT_EQ(symbol->m_YPos.GetValue(), 22);
    ASSERT_EQ(symbol->m_XSize.GetValue(), 40);
    ASSERT_EQ(symbol->m_YSize.GetValue(), 30);
    int differing = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Compares colours and not indices, because symbol and picture may number their
            // colours differently. Symbol pixel (0, 0) corresponds to (25, 22) in the drawing.
            const RGBQUAD s = symbol->GetBitmap().GetColor(uint32_t(symbol->GetPixel(x, y)));
            const RGBQUAD d = ImagingPixelColor(drawn, 25 + x, 22 + y);
            differing += s.rgbRed != d.rgbRed || s.rgbGreen != d.rgbGreen || s.rgbBlue != d.rgbBlue;
        }
    EXPECT_EQ(differing, 0);
    // The band made no object.
    EXPECT_EQ(block_->GetCount(), 1);
}

TEST_F(GraphClipboardViewTest, APictureFromAnotherProgramBecomesASymbolAtTheBack)
{
    Add(new DGrRectangle(20, 20, 20, 20));
    CViewGraph* view = OpenView(7);
    ASSERT_NE(view, nullptr);
    // The clipboard was cleared in SetUp, so there is nothing to paste yet.
    EXPECT_FALSE(Enabled(ID_GRAPH_PASTE));
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    // Set through Qt directly, as another program would leave it: a picture without the editor's
    // own object format.
    QGuiApplication::clipboard()->setImage(image);
    ASSERT_TRUE(Enabled(ID_GRAPH_PASTE));

    ScriptedDialogs dialogs;
    dialogs.Expect(CSymbolNameDlg::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CSymbolNameDlg::IDC_NAME, "PIC"); });
    // The same command that pastes objects. With only a picture to be had, it asks for a symbol
    // name instead.
    Command(ID_GRAPH_PASTE);
    DSymbol* symbol = Symbol("PIC");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_Source.GetValue(), int(DSymbol::SOURCE_CLIPBOARD));
    EXPECT_EQ(symbol->m_XSize.GetValue(), 12);
    EXPECT_EQ(symbol->m_YSize.GetValue(), 8);
    ASSERT_EQ(block_->GetCount(), 2);
    POSITION p;
    // Last in the list means at the back, so the picture does not cover what was drawn before.
    auto* shown = dynamic_cast<DGrStaticSymbol*>(block_->GetLast(p));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_Symbol.GetString(), CString("PIC"));
}
