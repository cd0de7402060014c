#pragma once
// The pattern of the object property sheets: a sheet edits a copy of one
// document object (an object of the same class, given the object's
// parent so that it asks its owner as the object would), its pages show
// and change the copy through the sheet's binding table, and the sheet's
// write-back assigns the copy to the document object on Apply and OK.
//
// Page rules shared by the sheets: General first; Font when the copy's
// font field is on the terminal; Dynamics when the copy can have an
// analog or digital property or events. A new object (the launcher's
// pending flag) gets its terminal's default size as the sheet opens and
// again as it is written back.

#include "ui/framework/CIOControls.h"
#include "ui/framework/CPropertySheetGeneral.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class DBoolean;
class DDouble;
class DEnumerated;
class DFColor;
class DUnsigned;
class DiaDynamics;
class DiaFont;
class DiaGrGeneralPage;
class DiaInputMini;
class DMultiLangString;

class ObjectSheet : public CPropertySheetGeneral {
    DECLARE_DYNAMIC(ObjectSheet)
public:
    using Binder = std::function<void(DiaCtrlBinding&)>;

    ~ObjectSheet() override;

    DBase* GetEditedObject() override { return m_copy.get(); }
    // The sheet's I/O group, null for sheets without one.
    CIOControls* GetIOControls() override { return m_hasIOGroup ? &m_io : nullptr; }
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void PreInit() override;
    // The write-back: the General page's own part, the I/O group into the
    // copy, the sheet's own steps,
    // the copy assigned to the document object, which is marked modified.
    void BeforeApply() override;

    DBase* GetDocumentObject() const { return m_object; }
    DiaFont* GetFontPage() const { return m_font; }
    DiaDynamics* GetDynamicsPage() const { return m_dynamics; }

protected:
    enum : unsigned {
        kIOGroup = 1,      // the sheet has an I/O address group
        kDefaultSize = 2,  // a new object gets the terminal's default size
        kLanguageCopy = 4, // the copy shares the object's message-library texts
        // The copy is taken in the language tool's current copy mode, but
        // written back sharing the copy's library texts.
        kLanguageWriteBack = 8
    };
    ObjectSheet(UINT captionId, DBase* object, unsigned traits);

    template <class T>
    T* copy() const
    {
        return static_cast<T*>(m_copy.get());
    }
    // The page rules.
    void addFontPage();
    void addDynamicsPage();
    // The General page's own part of the write-back, before the I/O group.
    virtual void WriteBackFirst() {}
    // The sheet's own write-back steps, before the copy is assigned.
    virtual void WriteBackExtra() {}

    // ---- the binding table, in binding order
    void bind(Binder binder) { m_binders.push_back(std::move(binder)); }
    void bindCheck(CPropertyPageGeneral* page, int* member, CWnd* control, DBoolean* field);
    void bindCheck(DiaGrGeneralPage* page, int id, DBoolean* field);
    void bindReal(DiaGrGeneralPage* page, int id, DDouble* field, int label);
    void bindNumber(DiaGrGeneralPage* page, int id, DUnsigned* field, int label);
    void bindColor(DiaGrGeneralPage* page, int id, DFColor* field);
    void bindEnumCombo(DiaGrGeneralPage* page, int id, DEnumerated* field, int label);
    // A multi-language text, 16-bit where the project uses Unicode texts,
    // limited to printable characters and to the field's length (or to
    // the given limit, asked each time).
    void bindText(DiaGrGeneralPage* page, int id, DMultiLangString* field, int label, std::function<int()> limit = {});
    // A radio group: the group box, the radios enabled one by one by the
    // values the terminal allows.
    void bindRadios(DiaGrGeneralPage* page, int group, std::initializer_list<int> radios, DEnumerated* field,
                    BindingValueMap toValue, BindingValueMap toIndex);
    // The Access page: operator input, the security level (its label and
    // user-name combo go with it), the input range.
    void bindInput(DiaInputMini* page, DBoolean* field);
    void bindLevel(DiaInputMini* page, DUnsigned* field);
    void bindInputRange(DiaInputMini* page, DDouble* minimum, DDouble* maximum);

private:
    void applyDefaultSize();

    DBase* m_object;
    std::unique_ptr<DBase> m_copy;
    CIOControls m_io;
    bool m_hasIOGroup;
    bool m_defaultSize;
    bool m_languageCopy;
    bool m_languageWriteBack;
    std::vector<Binder> m_binders;
    DiaFont* m_font = nullptr;
    DiaDynamics* m_dynamics = nullptr;
};

// The property sheets by name (as the object kinds name them); the
// factory builds the sheet on the object, without a parent.
using ObjectSheetFactory = std::unique_ptr<CDialog> (*)(DBase* object);
ObjectSheetFactory FindObjectSheet(const char* name);
// Runs the named sheet modally on the object (isNew: the object is not
// yet in its owner); 1 when it ended with OK, 0 for a name without a
// sheet.
int RunPropertySheet(const char* name, DBase* object, int isNew);
// Makes RunPropertySheet the routine that opens the objects' sheets.
void InstallObjectSheets();
