#pragma once
// The property sheet the text objects' "General" pages are tried in until
// the objects' own sheets exist: the page of one object kind, its rows as
// the sheet's bindings, the sheet's I/O group, and a write-back of the
// copy into the object. It counts how often a page told it what it shows.

#include "docmodel/DBase.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CPropertySheetGeneral.h"

#include <memory>

template <class Page, class Object>
class TextGeneralTestSheet : public CPropertySheetGeneral {
public:
    explicit TextGeneralTestSheet(Object* object) : CPropertySheetGeneral("Text object", nullptr), m_object(object)
    {
        m_copy.reset(static_cast<Object*>(object->CreateSameType()));
        m_copy->CopyFrom(object);
        AddPage(page = new Page);
    }
    ~TextGeneralTestSheet() override
    {
        if (IsWindow())
            DestroyWindow();
    }

    DBase* GetEditedObject() override { return m_copy.get(); }
    CIOControls* GetIOControls() override { return &io; }
    int GetBinding(int index, DiaCtrlBinding& binding) override
    {
        return page->GetGeneralBinding(index, *m_copy, binding);
    }
    void BeforeApply() override
    {
        io.UpdateData(1);
        m_object->CopyFrom(m_copy.get());
    }
    void OnPageActivated(CPropertyPageGeneral*) override { ++activations; }

    Object& Copy() { return *m_copy; }

    Page* page;
    CIOControls io;
    int activations = 0;

private:
    Object* m_object;
    std::unique_ptr<Object> m_copy;
};
