#pragma once
// A property sheet for trying object pages until their own sheets exist:
// it edits a copy of a document object, holds one I/O address group, and
// its bindings are the ones the test adds. Apply and OK write the copy
// back into the object.

#include "docmodel/DBase.h"
#include "tests/support/DynamicsSheet.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CPropertySheetGeneral.h"

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class PageTestSheet : public CPropertySheetGeneral {
public:
    using Binder = std::function<void(DiaCtrlBinding&)>;

    // object: the document's object; the sheet edits a copy of it.
    explicit PageTestSheet(DBase* object);
    ~PageTestSheet() override;

    template <class Page>
    Page* Add(Page* page)
    {
        AddPage(page);
        return page;
    }
    // A binding: the binder sets page, member, field and control.
    void Bind(Binder binder) { m_binders.push_back(std::move(binder)); }
    template <class T>
    T* Copy() const
    {
        return static_cast<T*>(m_copy.get());
    }
    // How often a page told the sheet it is active.
    int activations = 0;

    DBase* GetEditedObject() override { return m_copy.get(); }
    CIOControls* GetIOControls() override { return &m_io; }
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void BeforeApply() override;
    void OnPageActivated(CPropertyPageGeneral*) override { ++activations; }

private:
    DBase* m_object;
    std::unique_ptr<DBase> m_copy;
    CIOControls m_io;
    std::vector<Binder> m_binders;
};

// A program run with a project (as for the dynamics sheet) and one page
// sheet at a time, with the user's clicks on its pages.
class PageSheetTest : public DynamicsSheetTest {
protected:
    void TearDown() override
    {
        pageSheet_.reset();
        DynamicsSheetTest::TearDown();
    }
    PageTestSheet& NewSheet(DBase* object)
    {
        pageSheet_ = std::make_unique<PageTestSheet>(object);
        return *pageSheet_;
    }
    // The sheet shown and active.
    void Show()
    {
        ASSERT_TRUE(pageSheet_->Create());
        ActivateDialog(pageSheet_.get());
    }
    static bool Enabled(CWnd* page, int id) { return FindControl(page, id)->isEnabled(); }
    static bool Checked(CWnd* page, int id)
    {
        return qobject_cast<QAbstractButton*>(FindControl(page, id))->isChecked();
    }
    // On the box itself: a wide check box answers only there.
    static void Click(CWnd* page, int id)
    {
        QWidget* button = FindControl(page, id);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    std::unique_ptr<PageTestSheet> pageSheet_;
};
