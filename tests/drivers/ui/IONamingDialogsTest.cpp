// The dialogs that choose where a controller's names come from, and the
// tag-server link's error list, driven through their controls.
#include "drivers/ui/IONamingDialogs.h"
#include "docmodel/DocViews.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DProject.h"
#include "tests/support/FakeNamingComponents.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// These tests need no running program: a project's naming slot is used directly, with fake
// components in place of the name provider and the tag-server link. Offer decides which of them
// can be created, a scripted dialog changes the slot, and the test then looks at the slot, at the
// calls the fakes recorded and at the modified and hint notes.
class IONamingDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        naming_ = project_->GetIONaming(1);
        ASSERT_NE(naming_, nullptr);
        // The slot works on the fixture's own list, so tests can fill and count it directly.
        naming_->SetNameList(&list_);
        // Only calls that set the modified flag are counted, not those that clear it.
        SetDocModifiedHandler([this](int flag) { modified_ += flag ? 1 : 0; });
        SetDocViewsUpdater([this](int hint) { hints_.push_back(hint); });
    }
    void TearDown() override
    {
        // The fakes are declared after project_ and so destroyed before it; the slot has to let go
        // of them while they still exist.
        naming_->ReleaseLink();
        naming_->ReleaseNameProvider();
        // Both handlers capture this fixture and must not outlive it.
        SetDocModifiedHandler(nullptr);
        SetDocViewsUpdater(nullptr);
    }
    // The components that can be created: the name provider and the link.
    void Offer(bool provider, bool link)
    {
        // Both registrations are dropped first, so a component that is not offered cannot be left
        // over from an earlier call.
        providerComponent_.reset();
        linkComponent_.reset();
        if (provider)
            providerComponent_.emplace(CLSID_ZPIONProvider, &provider_);
        if (link)
            linkComponent_.emplace(CLSID_ZPMXChange, static_cast<IZPMXChange*>(&temporary_));
    }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; }
    static bool Checked(CDialog& d, int id) { return static_cast<CButton*>(d.GetDlgItem(id))->GetCheck() == 1; }
    static void Click(CDialog& d, int id)
    {
        qobject_cast<QAbstractButton*>(FindControl(&d, id))->click();
        PumpWindowMessages();
    }
    // Runs the MELSEC dialog with the steps and the closing button.
    int RunMelsec(int answer, ScriptedDialogs::Steps steps)
    {
        // The expectation is set before DoModal, which returns only when the steps have run and
        // the dialog has closed.
        dialogs_.Expect(CDiaMelsecIONaming::IDD, answer, std::move(steps));
        CDiaMelsecIONaming dialog(*naming_, nullptr);
        return dialog.DoModal();
    }
    // An empty mxName makes an entry of the project's own; a filled one makes an entry that
    // belongs to the tag server.
    void AddMXName(const char* name, const char* mxName)
    {
        DIONaming entry(1);
        entry.SetNameText(name);
        entry.SetAddressText("D1");
        entry.SetMXChangeName(mxName);
        list_.AddEntry(entry);
    }

    TestProjectEnvironment env_;
    // Declared before project_ and therefore destroyed after it, since the project's slot points
    // to this list.
    DIONamingContainer list_{1};
    std::unique_ptr<DProject> project_;
    IONamingDrvInt* naming_ = nullptr;
    FakeNameProvider provider_;
    // slotLink_ is the link the slot holds or is to receive; temporary_ is the one the dialog
    // creates for its own test and configuration. Keeping them apart shows which of the two a call
    // reached.
    FakeLink slotLink_;
    FakeLink temporary_;
    std::optional<RegisteredComponent> providerComponent_;
    std::optional<RegisteredComponent> linkComponent_;
    ScriptedDialogs dialogs_;
    ScriptedUser user_;
    // Counts how often the document was marked modified, so a test can tell one change from
    // several.
    int modified_ = 0;
    std::vector<int> hints_;
};

using Melsec = CDiaMelsecIONaming;

} // namespace

TEST_F(IONamingDialogsTest, TheMelsecDialogStartsFromTheSlotsSourceAndEnablesByIt)
{
    struct Case {
        bool provider, link;
        int slotHas; // 0 nothing, 1 a provider, 2 a link
        int source;
        bool fileOn, mxOn, pathOn, configureOn;
    };
    // What the slot holds decides the source, and what can be created decides which buttons are
    // on. In the second case the link selects MXCHANGE and turns Configure on, while the file
    // button is off because no provider is offered. The third can create a provider but has none
    // attached, so it starts from the internal list with the path off.
    const Case cases[] = {
        {true, true, 1, Melsec::SOURCE_FILE, true, true, true, false},
        {false, true, 2, Melsec::SOURCE_MXCHANGE, false, true, false, true},
        {true, false, 0, Melsec::SOURCE_INTERNAL, true, false, false, false},
        {false, false, 0, Melsec::SOURCE_INTERNAL, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The slot outlives each case, so what the last one attached has to go before the next is
        // set up.
        naming_->ReleaseLink();
        naming_->ReleaseNameProvider();
        if (c.slotHas == 1) {
            provider_.source = u"C:/plc/names.nam";
            naming_->SetNameProvider(&provider_);
        } else if (c.slotHas == 2) {
            naming_->SetLink(&slotLink_);
        }
        Offer(c.provider, c.link);
        // The distance from the start of the table gives the case number for the failure texts.
        const int index = int(&c - cases);
        RunMelsec(IDCANCEL, [&](CDialog& d) {
            EXPECT_EQ(static_cast<Melsec&>(d).GetSource(), c.source) << index;
            EXPECT_EQ(Enabled(d, Melsec::IDC_MELSEC_FILE), c.fileOn) << index;
            EXPECT_EQ(Enabled(d, Melsec::IDC_MXCHANGE), c.mxOn) << index;
            EXPECT_EQ(Enabled(d, Melsec::IDC_PATH), c.pathOn) << index;
            EXPECT_EQ(Enabled(d, Melsec::IDC_BROWSE), c.pathOn) << index;
            EXPECT_EQ(Enabled(d, Melsec::IDC_CONFIGURE), c.configureOn) << index;
            if (c.slotHas == 1)
                EXPECT_EQ(std::string(d.GetDlgItem(Melsec::IDC_PATH)->GetWindowText()), "C:/plc/names.nam");
        });
    }
    // The radio buttons move the enabled controls.
    naming_->ReleaseNameProvider();
    Offer(true, true);
    RunMelsec(IDCANCEL, [&](CDialog& d) {
        // The buttons follow the click at once, without OK: Configure belongs to the tag server,
        // path and browse to the file.
        Click(d, Melsec::IDC_MXCHANGE);
        EXPECT_TRUE(Enabled(d, Melsec::IDC_CONFIGURE));
        EXPECT_FALSE(Enabled(d, Melsec::IDC_PATH));
        Click(d, Melsec::IDC_MELSEC_FILE);
        EXPECT_FALSE(Enabled(d, Melsec::IDC_CONFIGURE));
        EXPECT_TRUE(Enabled(d, Melsec::IDC_BROWSE));
    });
    // This covers the runs of the table as well as the clicks above, since each was closed with
    // Cancel.
    EXPECT_EQ(modified_, 0) << "Cancel changes nothing";
    EXPECT_TRUE(hints_.empty());
}

TEST_F(IONamingDialogsTest, AMelsecFileAttachesTheProviderAndDropsTheLink)
{
    // The slot starts with a link, so the test can see that choosing a file takes it away.
    naming_->SetLink(&slotLink_);
    Offer(true, true);
    EXPECT_EQ(RunMelsec(IDOK,
                        [&](CDialog& d) {
                            Click(d, Melsec::IDC_MELSEC_FILE);
                            TypeInto(&d, Melsec::IDC_PATH, "  /plc/names.nam  ");
                        }),
              IDOK);
    EXPECT_FALSE(naming_->HasLink());
    ASSERT_TRUE(naming_->HasNameProvider());
    // The blanks typed on both sides of the path are gone, and the provider hears the protocol
    // before the source.
    EXPECT_EQ(provider_.calls, (std::vector<std::string>{"SetProtocol:Test Serial", "SetSource:/plc/names.nam"}));
    // Attaching the provider and dropping the link together count as one change, with one hint to
    // the views.
    EXPECT_EQ(modified_, 1);
    EXPECT_EQ(hints_, std::vector<int>{kHintIONamesChanged});

    // The project's own list again: provider and link go.
    EXPECT_EQ(RunMelsec(IDOK, [&](CDialog& d) { Click(d, Melsec::IDC_INTERNAL); }), IDOK);
    // Checked after a second dialog in which the internal list was chosen and confirmed.
    EXPECT_FALSE(naming_->HasNameProvider());
    EXPECT_FALSE(naming_->HasLink());
}

TEST_F(IONamingDialogsTest, ATagServerWithoutConfigurationIsConfiguredOnOkWithoutConnecting)
{
    Offer(false, true);
    // The dialog's availability test, the temporary link of the
    // configuration, then the slot's new link.
    linkComponent_->next = {static_cast<IZPMXChange*>(&temporary_), static_cast<IZPMXChange*>(&temporary_),
                            static_cast<IZPMXChange*>(&slotLink_)};
    // The fake's configuration leaves a record under key 3, as if the user had entered it. \x05
    // separates the items; the escape ends there only because P is no hex digit, so an item
    // starting with a digit or A to F would need a split literal.
    temporary_.onConfigure = [this] { temporary_.records[3] = {u"ZPPROJECT=Plant\x05PLCID=3"}; };
    EXPECT_EQ(RunMelsec(IDOK, [&](CDialog& d) { Click(d, Melsec::IDC_MXCHANGE); }), IDOK);
    EXPECT_EQ(temporary_.configured, 1) << "OK ran the configuration first";
    ASSERT_EQ(naming_->GetLink(), &slotLink_);
    // The number before the colon is the record's key, so the record reached the new link under
    // the key it had on the temporary one.
    EXPECT_EQ(slotLink_.put, std::vector<std::string>{"3:ZPPROJECT=Plant\x05PLCID=3"})
        << "the new link took the records";
    // The reference count is back at zero, although this object was handed out twice.
    EXPECT_EQ(temporary_.refs, 0) << "the temporary link was let go";
    EXPECT_EQ(modified_, 1);
    EXPECT_EQ(hints_, std::vector<int>{kHintIONamesChanged});

    // Configure again: the temporary link hears each record of the slot's
    // link behind the no-connect item; a cancelled configuration keeps the
    // records.
    slotLink_.records[3] = {u"ZPPROJECT=Plant\x05PLCID=3"};
    // Forgets the first configuration, so the list below holds only what the second one sent.
    temporary_.put.clear();
    temporary_.configureResult = S_FALSE;
    // The cancelled configuration still alters the temporary link's record. That makes the check
    // below meaningful: the dialog must show Plant, not Other.
    temporary_.onConfigure = [this] { temporary_.records[3] = {u"ZPPROJECT=Other"}; };
    RunMelsec(IDCANCEL, [&](CDialog& d) {
        Click(d, Melsec::IDC_CONFIGURE);
        EXPECT_EQ(static_cast<Melsec&>(d).GetRecords(), std::vector<CString>{CString("ZPPROJECT=Plant\x05PLCID=3")});
    });
    // The no-connect item stands in front of the project and the controller within the same
    // record.
    EXPECT_EQ(temporary_.put, std::vector<std::string>{"3:SHOULDBECONNECTED=0\x05ZPPROJECT=Plant\x05PLCID=3"});
}

TEST_F(IONamingDialogsTest, AnotherServerProjectOrControllerClearsTheServerNames)
{
    struct Case {
        const char16_t* after;
        bool cleared;
    };
    // Each is compared with project A and controller 1, set on the slot's link below. The first
    // changes only the project, the second only the controller, and the third repeats the same
    // record.
    const Case cases[] = {
        {u"ZPPROJECT=B\x05PLCID=1", true},
        {u"ZPPROJECT=A\x05PLCID=2", true},
        {u"ZPPROJECT=A\x05PLCID=1", false},
    };
    Offer(false, true);
    for (const Case& c : cases) {
        // The list and the link's record are set up anew for each case, because a case may clear
        // names and replace the record.
        list_.DeleteAll();
        AddMXName("Local", "");
        AddMXName("Served", "Tag1");
        slotLink_.records[3] = {u"ZPPROJECT=A\x05PLCID=1"};
        naming_->SetLink(&slotLink_);
        temporary_.onConfigure = [&] { temporary_.records[3] = {c.after}; };
        RunMelsec(IDOK, [&](CDialog& d) { Click(d, Melsec::IDC_CONFIGURE); });
        // The count is read only after the slot has polled its link.
        naming_->PollChanges();
        // Clearing takes only the entry with a server name, so Local remains and the count is 1;
        // otherwise both stay.
        EXPECT_EQ(list_.GetCount(), c.cleared ? 1 : 2) << Utf8(CStringW(c.after));
    }
}

TEST_F(IONamingDialogsTest, TheOtherFamilysDialogNeedsTheProvider)
{
    Offer(false, false);
    CDiaKewIONaming missing(*naming_, nullptr);
    // Queued first, because Run shows the message and returns without opening a dialog.
    user_.Answer(IDOK);
    EXPECT_EQ(missing.Run(), IDCANCEL);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString("ZPION.dll not registred"));
    // 0xF0 covers the icon bits of a message box type, so the buttons do not matter here.
    EXPECT_EQ(user_.Shown()[0].type & 0xF0u, unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(dialogs_.Shown().empty()) << "no dialog";

    Offer(true, false);
    // The link is there to show that a name file takes its place.
    naming_->SetLink(&slotLink_);
    dialogs_.Expect(CDiaKewIONaming::IDD, IDOK,
                    [](CDialog& d) { TypeInto(&d, CDiaKewIONaming::IDC_PATH, "  a.asc "); });
    CDiaKewIONaming dialog(*naming_, nullptr);
    EXPECT_EQ(dialog.Run(), IDOK);
    EXPECT_TRUE(naming_->HasNameProvider());
    EXPECT_FALSE(naming_->HasLink());
    // This differs from the MELSEC dialog, which trims the path on both sides.
    EXPECT_EQ(provider_.calls.back(), "SetSource:a.asc ") << "blanks go on the left only";
    EXPECT_EQ(hints_, std::vector<int>{kHintIONamesChanged});

    // An empty path drops the name file.
    dialogs_.Expect(CDiaKewIONaming::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(std::string(d.GetDlgItem(CDiaKewIONaming::IDC_PATH)->GetWindowText()), "a.asc ");
        TypeInto(&d, CDiaKewIONaming::IDC_PATH, "");
    });
    // A new dialog object starts with the path of the attached provider, so its first check also
    // proves that the trailing blank was stored.
    CDiaKewIONaming again(*naming_, nullptr);
    again.Run();
    EXPECT_FALSE(naming_->HasNameProvider());
}

TEST_F(IONamingDialogsTest, TheErrorListShowsEachQueuedTextOnce)
{
    slotLink_.errors = {u"Server down", u"Login refused"};
    // Each call opens a new error dialog, copies its rows while it is open and closes it. The
    // dialog object is gone when the call returns, so the reference count can be checked
    // afterwards.
    auto rows = [this] {
        std::vector<std::string> out;
        dialogs_.Expect(CDiaMXChangeErrors::IDD, IDCANCEL, [&out](CDialog& d) {
            COEListCtrl& list = static_cast<CDiaMXChangeErrors&>(d).GetList();
            for (int i = 0; i < list.GetItemCount(); ++i)
                out.push_back(std::string(list.GetItemText(i, 0)));
        });
        CDiaMXChangeErrors dialog(&slotLink_, nullptr);
        dialog.DoModal();
        return out;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"Server down", "Login refused"}));
    slotLink_.errors = {u"Timeout"};
    EXPECT_EQ(rows(), std::vector<std::string>{"Timeout"}) << "only what came between";
    EXPECT_EQ(slotLink_.refs, 0) << "the dialog let its reference go";
}

// File > MELSEC I/O naming, Configure: the link's errors, shown as the
// user reads them. A line longer than the window (and than the 255
// characters a cell once took) is there whole, the list scrolling sideways
// to it; a wide window has the column fill it.
TEST_F(IONamingDialogsTest, TheErrorListShowsEveryLineWholeAndGrowsWithItsWindow)
{
    Offer(false, true);
    naming_->SetLink(&slotLink_);
    // The tail alone is longer than 255 characters, so the whole line is well past that length.
    const std::u16string tail(260, u'x');
    const std::u16string longLine = u"The account designer2 may not change the tag store; its owner adds it: " + tail;
    // The waiting status and the queued errors are on the temporary link, the one Configure works
    // with; the error list opens from there.
    temporary_.status = MXC_STATUS_ERRORS_WAITING;
    temporary_.errors = {longLine, u"Short"};
    temporary_.configureResult = S_FALSE;
    // Stays 0 if the error list never opens, which the last check of the test would catch.
    int rows = 0;
    auto readErrors = [&](CDialog& d) {
        CMXChangeErrorList& list = static_cast<CDiaMXChangeErrors&>(d).GetList();
        QWidget* window = WidgetOf(&d);
        // The window is made narrow and the events are processed before anything is measured, so
        // that widths and scroll range belong to the new size.
        window->resize(420, 220);
        window->show();
        QApplication::processEvents();
        auto* area = qobject_cast<QAbstractScrollArea*>(WidgetOf(&list));
        ASSERT_NE(nullptr, area);
        CClientDC dc(&list);
        // The text is measured in the list's own font; another font would give widths that do not
        // match the column.
        dc.SelectObject(list.GetFont());
        rows = list.GetItemCount();
        for (int row = 0; row < rows; ++row) {
            const CString text = list.GetItemText(row, 0);
            // FitCellText is given the column's width, so getting the same text back means that
            // the column is wide enough for it.
            EXPECT_EQ(std::string(text), std::string(COEListCtrl::FitCellText(dc, text, list.GetColumnWidth(0))))
                << "row " << row << " is shown whole";
        }
        EXPECT_EQ(Utf8(CStringW(longLine)), std::string(list.GetItemText(0, 0)));
        // A maximum above zero means that there is something to scroll to beyond the visible part.
        EXPECT_GT(area->horizontalScrollBar()->maximum(), 0) << "the list scrolls to the rest of the line";

        // Wider than the longest line, the window's list fills with the
        // column and has nothing to scroll to.
        window->resize(list.GetColumnWidth(0) + 400, 400);
        QApplication::processEvents();
        CRect client;
        list.GetClientRect(client);
        // The column takes the client width less 20, which keeps it narrower than the list and the
        // scroll range at zero.
        EXPECT_EQ(list.GetColumnWidth(0), client.Width() - 20);
        EXPECT_EQ(0, area->horizontalScrollBar()->maximum());
    };
    RunMelsec(IDCANCEL, [&](CDialog& d) {
        // Expected inside the MELSEC dialog's steps, since the click on Configure is what opens
        // the error list.
        dialogs_.Expect(CDiaMXChangeErrors::IDD, IDCANCEL, readErrors);
        Click(d, Melsec::IDC_CONFIGURE);
    });
    EXPECT_EQ(2, rows);
}

TEST_F(IONamingDialogsTest, TheSlotOpensTheDialogItsDriverSupports)
{
    // Takes the place of the services that open the dialogs: it notes the kind it was asked for
    // and answers 1, so no window appears.
    struct Recorder : IONamingServices {
        int RunNamingDialog(IONamingDrvInt&, int kind) override
        {
            kinds.push_back(kind);
            return 1;
        }
        std::vector<int> kinds;
    } services;
    SetIONamingServices(&services);
    // The 1 is the recorder's answer, passed on by the slot.
    EXPECT_EQ(naming_->ShowImportDialog(), 1);
    EXPECT_EQ(services.kinds, std::vector<int>{NAMING_DIALOG_MELSEC});

    // A driver without the naming exports offers none.
    auto plain = std::make_unique<PLCDriver>(TestDriverWithoutOptionalExportsPath());
    ASSERT_TRUE(plain->IsValid());
    naming_->SetDriver(plain.get());
    EXPECT_EQ(naming_->ShowImportDialog(), 0);
    // Still the one call from before: the slot returned 0 without asking the services.
    EXPECT_EQ(services.kinds.size(), 1u);
    // The slot gets its own driver back before plain is destroyed at the end of the test, as it
    // would otherwise point to a deleted driver during TearDown.
    naming_->SetDriver(project_->GetDriver(1));
    // The recorder is a local object, so it has to be taken out before the test returns.
    SetIONamingServices(nullptr);
}
