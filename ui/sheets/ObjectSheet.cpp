/*
 * Lets the user edit a screen object in a property sheet. RunPropertySheet finds a factory by
 * name, creates the dialog and shows it modally. The sheet works on a private copy of the object
 * made in the constructor, and BeforeApply writes that copy back. The bind functions record
 * closures, and GetBinding replays them by index, each describing how a page member, a control and
 * a field belong together. A derived sheet therefore adds its pages first and binds afterwards.
 */
#include "ui/sheets/ObjectSheet.h"

#include "docmodel/CharacterChecks.h"
#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DMultiLangString.h"
#include "encoders/TOGrObject.h"
#include "project/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "screenobjects/DTxObject.h"
#include "screenobjects/ObjectSheets.h"
#include "ui/sheets/DiaDynamics.h"
#include "ui/sheets/DiaFont.h"
#include "ui/sheets/DiaGrGeneralPages.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/ObjectSheetTable.h"
#include "ui/sheets/PageFields.h"

#include "strings/content.h"
#include "strings/sheets.h"

#include <cstring>
#include <initializer_list>

IMPLEMENT_DYNAMIC(ObjectSheet, CPropertySheetGeneral)

namespace {

// The copy mode of the language tool while a copy shares the object's
// library texts, and the mode after it.
constexpr int kObjectSheetShareTexts = 0;
constexpr int kObjectSheetOwnTexts = 2;

// Serves both directions: object to copy on opening, copy to object on Apply. Without a project or
// language tool it is a plain copy.
void objectSheetCopy(DBase* target, const DBase* source, bool shareTexts)
{
    DProject* project = shareTexts ? GetProject() : nullptr;
    CLangTool* tool = project ? project->GetLangTool() : nullptr;
    // The mode belongs to the tool, not to this one copy, so it is set back right afterwards;
    // otherwise later copies would share texts too. It ends at kObjectSheetOwnTexts whatever it
    // was before.
    if (tool)
        tool->SetCopyMode(kObjectSheetShareTexts);
    target->CopyFrom(source);
    if (tool)
        tool->SetCopyMode(kObjectSheetOwnTexts);
}

} // namespace

// The object must not be null; RunPropertySheet checks this before it calls a factory.
ObjectSheet::ObjectSheet(UINT captionId, DBase* object, unsigned traits)
    : CPropertySheetGeneral(captionId, nullptr, 0), m_object(object), m_hasIOGroup(traits & kIOGroup),
      m_defaultSize(traits & kDefaultSize), m_languageCopy(traits & kLanguageCopy),
      m_languageWriteBack(traits & kLanguageWriteBack)
{
    // The copy has the object's own class, which the static_cast to DTxObject below relies on.
    m_copy.reset(object->CreateSameType());
    // Only kLanguageCopy counts here; kLanguageWriteBack shares texts on the way back alone.
    objectSheetCopy(m_copy.get(), object, m_languageCopy);
    m_copy->SetParent(object->GetParent());
    // An Apply reaches the text editor that opened the sheet.
    if (auto* text = dynamic_cast<DTxObject*>(object))
        static_cast<DTxObject*>(m_copy.get())->SetEditor(text->GetEditor());
}

ObjectSheet::~ObjectSheet()
{
    // The pages go with the window before the copy they point into.
    if (IsWindow())
        DestroyWindow();
}

void ObjectSheet::addFontPage()
{
    // No fixed font field, or one the terminal does not support, means no Font page, so users of
    // that page must cope with its absence.
    DDataField* font = FindFieldOfKind(m_copy.get(), FieldKind::FixedFont);
    if (font && font->IsSupportedByTerminal())
        AddPage(m_font = new DiaFont(IDS_FONT_PAGE));
}

void ObjectSheet::addDynamicsPage()
{
    // Any one of the three abilities is enough for the page.
    if (m_copy->CanHaveAnalogProperty() || m_copy->CanHaveDigitalProperty() || m_copy->CanHaveEvent())
        AddPage(m_dynamics = new DiaDynamics(IDS_FUNC_DYNAMICS));
}

int ObjectSheet::GetBinding(int index, DiaCtrlBinding& binding)
{
    // A caller can count up from 0 until it gets 0 back: with three binders, indexes 0 to 2 return
    // 1 and 3 returns 0.
    if (index < 0 || index >= int(m_binders.size()))
        return 0;
    // Clears what an earlier index left behind, since a binder sets only the parts it uses;
    // bindReal without a label adds no dependent window, for instance.
    binding.Init();
    m_binders[size_t(index)](binding);
    return 1;
}

void ObjectSheet::applyDefaultSize()
{
    // An object without an encoder, or with one of another kind, keeps its size, because the cast
    // then gives null.
    if (auto* encoder = dynamic_cast<TOGrObject*>(m_copy->GetEncoder()))
        encoder->SetDefaultSize(m_copy.get());
}

void ObjectSheet::PreInit()
{
    // An existing object keeps the size it already has.
    if (m_defaultSize && IsPending())
        applyDefaultSize();
}

// The order matters: the write-back steps and the I/O group may still change the copy, so they
// must finish before it is copied to the object.
void ObjectSheet::BeforeApply()
{
    WriteBackFirst();
    if (m_hasIOGroup)
        m_io.UpdateData(1);
    // Done again after PreInit, because the edits may have changed what the encoder bases the size
    // on.
    if (m_defaultSize && IsPending())
        applyDefaultSize();
    // Comes after the default size, so that step cannot overwrite what is written here.
    WriteBackExtra();
    // Either language trait is enough to share texts here, unlike in the constructor.
    objectSheetCopy(m_object, m_copy.get(), m_languageCopy || m_languageWriteBack);
    m_object->SetModified(1);
}

// ---- the binding table

void ObjectSheet::bindCheck(CPropertyPageGeneral* page, int* member, CWnd* control, DBoolean* field)
{
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberShort(member);
        b.SetFieldKind4(field);
        b.SetControl(control);
    });
}

void ObjectSheet::bindCheck(DiaGrGeneralPage* page, int id, DBoolean* field)
{
    // Looks up the value and the control now, while the other bindings by id do so at each replay;
    // the page must already be able to supply both.
    bindCheck(page, &page->CheckValue(id), page->GetControl(id), field);
}

void ObjectSheet::bindReal(DiaGrGeneralPage* page, int id, DDouble* field, int label)
{
    // A label of 0 means that the control has no dependent window.
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberDouble(&page->DoubleValue(id));
        b.SetDoubleField(field);
        b.SetControl(page->GetControl(id));
        if (label)
            b.AddDependentWindow(page->GetDlgItem(label));
    });
}

void ObjectSheet::bindNumber(DiaGrGeneralPage* page, int id, DUnsigned* field, int label)
{
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberUShort(&page->UnsignedValue(id));
        b.SetUnsignedField(field);
        b.SetControl(page->GetControl(id));
        if (label)
            b.AddDependentWindow(page->GetDlgItem(label));
    });
}

void ObjectSheet::bindColor(DiaGrGeneralPage* page, int id, DFColor* field)
{
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberColor(&page->ColorValue(id));
        b.SetColorField(field);
        b.SetControl(page->GetControl(id));
    });
}

void ObjectSheet::bindEnumCombo(DiaGrGeneralPage* page, int id, DEnumerated* field, int label)
{
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberString(&page->TextValue(id));
        b.SetEnumField(field);
        b.SetControl(page->GetControl(id));
        if (label)
            b.AddDependentWindow(page->GetDlgItem(label));
    });
}

void ObjectSheet::bindText(DiaGrGeneralPage* page, int id, DMultiLangString* field, int label,
                           std::function<int()> limit)
{
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        // The setting is read at each replay, and exactly one of the wide and narrow page values
        // is bound.
        DProject* project = GetProject();
        if (project && project->UseUnicodeTexts())
            b.SetMemberWideString(&page->WideTextValue(id));
        else
            b.SetMemberString(&page->TextValue(id));
        b.SetMultiLangField(field);
        b.SetControl(page->GetControl(id));
        // A limit function, if given, replaces the field's own maximum.
        b.SetTextLimit(limit ? limit() : field->GetMaxLength());
        b.SetCharFilter(IsPrintable);
        if (label)
            b.AddDependentWindow(page->GetDlgItem(label));
    });
}

void ObjectSheet::bindRadios(DiaGrGeneralPage* page, int group, std::initializer_list<int> radios, DEnumerated* field,
                             BindingValueMap toValue, BindingValueMap toIndex)
{
    // An initializer_list does not own its elements, and they are gone when the closure runs
    // later, so the ids are copied into a vector.
    std::vector<int> ids(radios);
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        // The whole group shares one number, kept under the first radio's id: for {411, 412, 566}
        // that is RadioValue(411), and all three ids become dependents.
        b.SetMemberShort(&page->RadioValue(ids.front()));
        b.SetEnumField(field);
        b.SetControl(page->GetControl(group));
        b.SetIndexToValue(toValue);
        b.SetValueToIndex(toIndex);
        for (int id : ids)
            b.AddDependentId(id);
    });
}

void ObjectSheet::bindInput(DiaInputMini* page, DBoolean* field)
{
    bindCheck(page, &page->m_input, &page->GetInputCheck(), field);
}

void ObjectSheet::bindLevel(DiaInputMini* page, DUnsigned* field)
{
    // The level is a number in the copy but text on the page. The name combo gets no binding of
    // its own here, only a place as a dependent of the level combo.
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberString(&page->m_levelText);
        b.SetUnsignedField(field);
        b.SetControl(&page->GetLevelCombo());
        b.AddDependentWindow(&page->GetLevelLabel());
        b.AddDependentWindow(&page->GetNameCombo());
    });
}

void ObjectSheet::bindInputRange(DiaInputMini* page, DDouble* minimum, DDouble* maximum)
{
    // The maximum is bound first although the minimum comes first in the parameters; both have the
    // same type, so a swapped call would still compile.
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberDouble(&page->m_max);
        b.SetDoubleField(maximum);
        b.SetControl(&page->GetMaxEdit());
        b.AddDependentWindow(&page->GetMaxLabel());
    });
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberDouble(&page->m_min);
        b.SetDoubleField(minimum);
        b.SetControl(&page->GetMinEdit());
        b.AddDependentWindow(&page->GetMinLabel());
    });
}

// ---- the launcher

ObjectSheetFactory FindObjectSheet(const char* name)
{
    if (!name)
        return nullptr;
    // The tables are searched in this order and the first exact, case-sensitive match wins, so a
    // name in two tables resolves to the earlier one.
    for (const auto* table :
         {&ObjectSheetTable(), &TextSheetTable(), &TrendSheetTable(), &DiagramSheetTable(), &TouchKeySheetTable(),
          &ListedSheetTable(), &SymbolSheetTable(), &CommandButtonSheetTable()})
        for (const ObjectSheetEntry& entry : *table)
            if (std::strcmp(entry.name, name) == 0)
                return entry.make;
    return nullptr;
}

int RunPropertySheet(const char* name, DBase* object, int isNew)
{
    ObjectSheetFactory make = FindObjectSheet(name);
    // An unknown name or a null object gives 0, the same result as a dialog closed without OK.
    if (!make || !object)
        return 0;
    std::unique_ptr<CDialog> dialog = make(object);
    // Set before DoModal, because PreInit and BeforeApply ask IsPending. A dialog that is no
    // property sheet runs without the flag.
    if (auto* sheet = dynamic_cast<CPropertySheetGeneral*>(dialog.get()))
        sheet->SetPending(isNew);
    return dialog->DoModal() == IDOK ? 1 : 0;
}

// Hands over the address of RunPropertySheet, so this must run before a sheet is opened through
// the installed runner.
void InstallObjectSheets() { SetObjectSheetRunner(&RunPropertySheet); }
