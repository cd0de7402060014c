#pragma once
// The property sheet the dynamics page is tried in until the object
// sheets exist: a "General" page and the "Dynamics" page (DiaDynamics),
// as an object sheet holds them. The sheet edits a copy of the object and
// writes it back into the object when it is applied.

#include "docmodel/DFuncContainer.h"
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/sheets/CMoveFuncPage.h"
#include "ui/sheets/CSizeFuncPage.h"
#include "ui/sheets/DiaDynamics.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CZPWinDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class DynamicsTestSheet : public CPropertySheetGeneral {
public:
    enum : UINT { IDD_GENERAL = 9600 };
    // object: the document's object; the sheet edits a copy of it.
    explicit DynamicsTestSheet(DBase* object);
    ~DynamicsTestSheet() override;

    DBase* GetEditedObject() override { return m_copy.get(); }
    void BeforeApply() override;

    CPropertyPageGeneral* general;
    DiaDynamics* dynamics;

private:
    DBase* m_object;
    std::unique_ptr<DBase> m_copy;
};

// The general page's template.
void AddDynamicsSheetTemplates();
// Makes the sheet the one every object opens (EditProperties) until the
// returned guard ends.
struct DynamicsSheetRunner {
    DynamicsSheetRunner();
    ~DynamicsSheetRunner();
    DynamicsSheetRunner(const DynamicsSheetRunner&) = delete;
    DynamicsSheetRunner& operator=(const DynamicsSheetRunner&) = delete;
    int (*previous)(const char*, DBase*, int);
};

// A program run with a new project of a model with object dynamics
// (graphic block 1 made, the sheet's templates added) and the sheet the
// tests open on an object's dynamics page.
class DynamicsSheetTest : public ::testing::Test {
protected:
    DynamicsSheetTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        block_ = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(1, 1);
        ASSERT_NE(block_, nullptr);
        AddDynamicsSheetTemplates();
    }
    void TearDown() override
    {
        sheet_.reset();
        FlushDeferredDeletes();
    }

    // The object's sheet, shown and active, on its dynamics page.
    void OpenSheet(DBase* object)
    {
        sheet_ = std::make_unique<DynamicsTestSheet>(object);
        ASSERT_TRUE(sheet_->Create());
        ActivateDialog(sheet_.get());
        ASSERT_TRUE(sheet_->SetActivePage(1));
    }
    DiaDynamics& Dynamics() { return *sheet_->dynamics; }
    DBase* Edited() { return sheet_->GetEditedObject(); }
    std::string LastMessage()
    {
        return user_.Shown().empty() ? std::string() : std::string(user_.Shown().back().text.c_str());
    }
    // The functions of that kind an object holds, in container order.
    template <class F>
    static std::vector<F*> FunctionsOf(DBase* object)
    {
        std::vector<F*> out;
        DFuncContainer* functions = object->GetDynamics();
        POSITION p;
        for (DBase* f = functions ? functions->GetFirst(p) : nullptr; f; f = functions->GetNext(p))
            if (auto* found = dynamic_cast<F*>(f))
                out.push_back(found);
        return out;
    }
    // The user types an address into a page and leaves the edit.
    template <class Page>
    static void EnterAddress(Page* page, const char* text)
    {
        TypeInto(page, Page::IDC_ADDRESS, text);
        CWnd* edit = page->GetDlgItem(Page::IDC_ADDRESS);
        page->SendMessage(WM_COMMAND, WPARAM(UINT(Page::IDC_ADDRESS) | (UINT(EN_KILLFOCUS) << 16)),
                          LPARAM(edit->GetSafeHwnd()));
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
    DBlock* block_ = nullptr;
    std::unique_ptr<DynamicsTestSheet> sheet_;
};
