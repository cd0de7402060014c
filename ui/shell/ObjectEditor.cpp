/*
 * Takes the user from a project object to the view, dialog or menu command that edits it.
 * OpenObjectEditor replaces a dynamics function by its owner, deals with loggers at once, then
 * asks the blocks, the setup parts and the remaining objects in turn until one step claims the
 * object. Windows are reached through an ObjectEditorShell, so another shell can stand in for the
 * program's own. What a view should show is stored by view kind before the view opens and is
 * handed out once by the Take functions.
 */
#include "ui/shell/ObjectEditor.h"

#include "docmodel/ObjectKinds.h"
#include "platform/base/ProcessState.h"
#include "platform/ui/DocView.h"
#include "platform/ui/WinApp.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DDriverDataExchange.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DLED.h"
#include "project/DLogger.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "project/DSetupNetConnections.h"
#include "project/DSetupNetServices.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DSymbolContainer.h"
#include "project/DTimeChannel.h"
#include "project/Globals.h"
#include "screenobjects/DKeyField.h"
#include "ui/dialogs/CDiaFKey.h"
#include "ui/dialogs/DiaKeyField.h"
#include "ui/framework/CLogger.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// What a table view is to show when it opens, by view kind.
std::map<int, DBase*>& objectsToShow()
{
    // Built on the first call, so code that runs during static initialisation finds the map ready.
    static std::map<int, DBase*> objects;
    return objects;
}
std::map<int, int>& rowsToShow()
{
    static std::map<int, int> rows;
    return rows;
}
std::map<int, const CRuntimeClass*>& objectViewClasses()
{
    // Unlike the two maps above, this one is left out of the state reset, so registered view
    // classes survive it.
    static std::map<int, const CRuntimeClass*> classes;
    return classes;
}

// The program's windows.
class ProgramObjectEditorShell : public ObjectEditorShell {
public:
    void OpenView(int kind, unsigned target) override
    {
        if (kind == VIEW_GRAPHIC_EDITOR) {
            OpenGraphicBlockView(target);
        } else if (kind == VIEW_TEXT_EDITOR) {
            OpenTextBlockView(target);
        } else if (!ActivateView(kind, int(target), TRUE)) {
            // Reached only when no view could be activated. A kind without a registered class, or
            // with a null one, opens nothing.
            auto it = objectViewClasses().find(kind);
            if (it != objectViewClasses().end() && it->second)
                OpenViewOfKind(kind, int(target), it->second);
        }
    }
    void SetViewObject(int kind, DBase* object) override { objectsToShow()[kind] = object; }
    void SetViewRow(int kind, int row) override { rowsToShow()[kind] = row; }
    bool IsViewOpen(int kind) override { return FindView(kind, 0) != nullptr; }
    void UpdateViews(int hint, DBase* object) override { UpdateActiveDocViews(nullptr, hint, object); }
    // The leading :: selects the global function; without it the method would call itself without
    // end.
    void EditBlockHeader(unsigned blockNo) override { ::EditBlockHeader(blockNo); }
    void EditProperties(DBase* object, int page) override { object->EditProperties(page); }
    void EditLocalKeys(DBlock* block, int keyIndex) override
    {
        // The index counts from 0 and the dialog's key number from 1, so index 4 opens key 5.
        CDiaFKey::RunForKey(block, nullptr, keyIndex + 1, AfxGetMainWnd());
    }
    void EditKeyField(DBlock* block) override
    {
        if (DKeyField* keys = block ? block->GetKeyField() : nullptr) {
            DiaKeyField dialog(keys, -1, AfxGetMainWnd());
            dialog.DoModal();
        }
    }
    // The program has no TSNP service dialogs: they open nothing.
    void EditNetService(DBase*, int) override {}
    bool EditLogger(DLogger* logger) override
    {
        CLogger dialog(logger);
        return dialog.DoModal() == IDOK;
    }
    void PostCommand(UINT id) override
    {
        // Posting queues the command and returns at once, so its handler runs later, from the
        // message loop. Without a main window the command is dropped.
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, id);
    }
};

ObjectEditorShell*& installedShell()
{
    static ObjectEditorShell* shell = nullptr;
    return shell;
}

// Drops pending requests, whose pointers could otherwise outlast their objects, and returns to the
// program's own shell.
REGISTER_STATE_RESET("shell.ObjectEditor", [] {
    objectsToShow().clear();
    rowsToShow().clear();
    installedShell() = nullptr;
});

// Number of a key or LED, counted from 1; callers subtract 1 to get a row or index. Any other
// object gives 0 and so becomes -1, the value TakeViewRowToShow uses for no request.
int objectEditorNumber(DBase* object)
{
    if (auto* key = dynamic_cast<DKey*>(object))
        return key->GetNo();
    if (auto* led = dynamic_cast<DLED*>(object))
        return led->GetNo();
    return 0;
}

// The setup parts that their setup dialog edits, with its command.
struct ObjectEditorSetupCommand {
    DSetup::Member member;
    UINT command;
};
constexpr ObjectEditorSetupCommand kObjectEditorSetupCommands[] = {
    {DSetup::SYSTEM_SIGNALS, ID_SETUP_SYSTEM_SIGNALS},
    {DSetup::INDEX_REGISTERS, ID_SETUP_INDEX},
    {DSetup::CLOCK, ID_DATE_TIME_FORMAT},
    {DSetup::COUNTRY, ID_SETUP_COUNTRY},
    {DSetup::ONLINE, ID_SETUP_ONLINE},
    {DSetup::ALARM, ID_SETUP_ALARM},
    {DSetup::TERMINAL_OPTIONS, ID_SETUP_TERMINAL},
    {DSetup::NO_PROTOCOL, ID_SETUP_NO_PROTOCOL},
    {DSetup::PRINTER, ID_SETUP_PRINTER},
    {DSetup::DATA_BUFFER, ID_SETUP_DATA_BUFFER},
    {DSetup::DISK, ID_DISK_SETTINGS},
    {DSetup::CONTROLLER_PORT, ID_SETUP_CONTROLLER_PORT},
    {DSetup::PRINTER_PORT, ID_SETUP_PRINTER_PORT},
    {DSetup::NETWORK_PORT, ID_SETUP_NETWORK_PORT},
};

// The settings held inside the expansion-ports object (not the object
// itself).
bool isInsideExpansionPorts(DSetup* setup, DBase* object)
{
    auto* ports = setup ? setup->GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS) : nullptr;
    if (!ports || object == ports)
        return false;
    // These parts are members of the ports object itself, so their addresses identify them.
    const DBase* inside[] = {&ports->m_PBDP[0], &ports->m_PBDP[1], &ports->m_XP128E, &ports->m_XP64E, &ports->m_Memory};
    return std::find(std::begin(inside), std::end(inside), object) != std::end(inside);
}

// Step 3: the blocks. Answers whether the object belongs to a block; the
// object still in hand for the end step is left in object.
bool openBlockObject(ObjectEditorShell& shell, DProject& project, DBase*& object, BOOL select)
{
    DBlockContainer* blocks = project.GetBlockContainer();
    if (!blocks)
        return false;
    POSITION position = nullptr;
    for (DBase* item = blocks->GetFirst(position); item; item = blocks->GetNext(position)) {
        auto* block = dynamic_cast<DBlock*>(item);
        if (!block)
            continue;
        if (block == object) {
            shell.EditBlockHeader(block->GetNo());
            return true;
        }
        // The three tests exclude one another: a local key is not tested as key field, and the
        // children are collected only when both earlier tests fail. The code below relies on this
        // to pick one editor.
        const bool localKey = block->GetLocalKeys() && ContainsChild(block->GetLocalKeys(), object);
        const bool keyField = !localKey && block->GetKeyField() && object == static_cast<DBase*>(block->GetKeyField());
        bool inBlock = false;
        if (!localKey && !keyField) {
            std::vector<DBase*> children;
            block->CollectChildren(children);
            inBlock = std::find(children.begin(), children.end(), object) != children.end();
        }
        if (!localKey && !keyField && !inBlock)
            continue;

        // A system block gets no editor view and no properties dialog here. With select, an object
        // inside it still gets the hint; without select nothing opens, yet the object counts as
        // found.
        const bool systemBlock = dynamic_cast<DSystemBlock*>(block) != nullptr;
        if (select) {
            if (!systemBlock)
                shell.OpenView(block->IsGraphicBlock() ? VIEW_GRAPHIC_EDITOR : VIEW_TEXT_EDITOR, block->GetNo());
            if (inBlock)
                shell.UpdateViews(HINT_SHOW_OBJECT, object);
        } else if (inBlock && !systemBlock) {
            shell.EditProperties(object, 0);
        }
        // The key dialogs open for either value of select. Key number 3 goes out as index 2.
        // Clearing object, which is a reference to the caller's variable, makes OpenObjectEditor
        // skip its closing update.
        if (localKey) {
            shell.EditLocalKeys(block, objectEditorNumber(object) - 1);
            object = nullptr;
        } else if (keyField) {
            shell.EditKeyField(block);
            object = nullptr;
        }
        return true;
    }
    return false;
}

// Step 4: the setup parts that a setup dialog edits.
bool postSetupCommand(ObjectEditorShell& shell, DProject& project, DBase* object)
{
    // The object is not null here: openBlockObject clears it only when it returns true, and then
    // this step is skipped. An empty member slot therefore cannot match by accident.
    DSetup* setup = project.GetSetup();
    if (setup)
        for (const ObjectEditorSetupCommand& entry : kObjectEditorSetupCommands)
            if (setup->GetMember(entry.member) == object) {
                shell.PostCommand(entry.command);
                return true;
            }
    if (isInsideExpansionPorts(setup, object)) {
        shell.PostCommand(ID_SETUP_EXPANSION_SLOTS);
        return true;
    }
    if (setup && setup->GetMember(DSetup::MODEM) == object) {
        shell.PostCommand(ID_SETUP_MODEM);
        return true;
    }
    if (project.GetPassword() && static_cast<DBase*>(project.GetPassword()) == object) {
        shell.PostCommand(ID_SETUP_PASSWORDS);
        return true;
    }
    return false;
}

// Step 5: the other objects of the project.
void openOtherObject(ObjectEditorShell& shell, DProject& project, DBase* object)
{
    const int kind = object->GetTypeId();
    // Library texts are recognised by type alone; the view is not told which text was asked for.
    if (kind == kKindTextLanguageLibraryText) {
        shell.OpenView(VIEW_LANGUAGE_LIBRARY, 0);
        return;
    }
    if (kind == kKindTextLibraryText) {
        shell.OpenView(VIEW_MESSAGE_LIBRARY, 0);
        return;
    }
    // The order matters: the object is stored before OpenView, so that a view being created can
    // take it, and the hint follows for a view that was already open.
    auto showInTable = [&](int viewKind) {
        shell.SetViewObject(viewKind, object);
        shell.OpenView(viewKind, 0);
        shell.UpdateViews(HINT_SHOW_OBJECT, object);
    };
    // Alarms may sit one level down, inside a container held by the alarm container, hence the
    // deeper search.
    if (ContainsChildOrGrandchild(project.GetAlarmContainer(), object))
        return showInTable(VIEW_ALARMS);
    if (ContainsChild(project.GetAlarmGroupContainer(), object))
        return showInTable(VIEW_ALARM_GROUPS);
    if (ContainsChild(project.GetTimeChContainer(), object))
        return showInTable(VIEW_TIME_CHANNELS);
    // Keys and LEDs are passed on by row instead of by object, and no hint follows. Key number 5
    // is stored as row 4 before the view opens.
    if (ContainsChild(project.GetKeyContainer(), object)) {
        shell.SetViewRow(VIEW_FUNCTION_KEYS, objectEditorNumber(object) - 1);
        shell.OpenView(VIEW_FUNCTION_KEYS, 0);
        return;
    }
    if (ContainsChild(project.GetLEDContainer(), object)) {
        shell.SetViewRow(VIEW_LEDS, objectEditorNumber(object) - 1);
        shell.OpenView(VIEW_LEDS, 0);
        return;
    }
    if (ContainsChild(project.GetSymbolContainer(), object))
        return showInTable(VIEW_SYMBOL_MANAGER);

    DSetup* setup = project.GetSetup();
    if (auto* services = setup ? setup->GetMemberAs<DSetupNetServices>(DSetup::NETWORK_SERVICES) : nullptr) {
        for (int service : {kKindNetServiceTSNPClnt, kKindNetServiceTSNPSvr})
            if (services->FindService(service) == object) {
                shell.EditNetService(object, service);
                return;
            }
    }
    if (auto* connections = setup ? setup->GetMemberAs<DSetupNetConnections>(DSetup::NETWORK_CONNECTIONS) : nullptr) {
        for (int number : {1, 2})
            if (static_cast<DBase*>(connections->FindConnection(number)) == object) {
                shell.PostCommand(number == 1 ? ID_TCPIP_CONNECTION1 : ID_TCPIP_CONNECTION2);
                return;
            }
    }
    if (project.GetSetupRecipeSignals() && static_cast<DBase*>(project.GetSetupRecipeSignals()) == object)
        return shell.PostCommand(ID_RECIPE_SETTINGS);
    if (setup && setup->GetMember(DSetup::PORT_SELECTION) == object)
        return shell.PostCommand(ID_SETUP_PERIPHERALS);
    if (ContainsChild(project.GetDDXContainer(), object))
        return shell.PostCommand(ID_DATA_EXCHANGE);
    if (setup && setup->GetMember(DSetup::MULTI_LANGUAGE) == object)
        return shell.PostCommand(ID_LANGUAGE_SETUP);
    if (kind == kKindTextLibraryTable)
        return shell.PostCommand(ID_EDIT_LANGUAGES);
}

} // namespace

// Returns the shell set before, or null, so that a caller can put it back. The pointer is borrowed
// and must stay valid while installed.
ObjectEditorShell* SetObjectEditorShell(ObjectEditorShell* shell)
{
    ObjectEditorShell* previous = installedShell();
    installedShell() = shell;
    return previous;
}

ObjectEditorShell& GetObjectEditorShell()
{
    static ProgramObjectEditorShell program;
    return installedShell() ? *installedShell() : program;
}

void SetObjectViewClass(int kind, const CRuntimeClass* viewClass) { objectViewClasses()[kind] = viewClass; }

// Hands over the stored object and removes it, so a second call returns null unless a new request
// was stored.
DBase* TakeViewObjectToShow(int kind)
{
    auto it = objectsToShow().find(kind);
    if (it == objectsToShow().end())
        return nullptr;
    DBase* object = it->second;
    objectsToShow().erase(it);
    return object;
}

// Works like TakeViewObjectToShow, with -1 for no request because 0 is the first row.
int TakeViewRowToShow(int kind)
{
    auto it = rowsToShow().find(kind);
    if (it == rowsToShow().end())
        return -1;
    int row = it->second;
    rowsToShow().erase(it);
    return row;
}

// Compares pointers over the direct children. A null object gives TRUE even without a container,
// so callers that need a real object must rule out null first.
BOOL ContainsChild(DContainer* container, DBase* object)
{
    if (!object)
        return TRUE;
    if (!container)
        return FALSE;
    POSITION position = nullptr;
    for (DBase* child = container->GetFirst(position); child; child = container->GetNext(position))
        if (child == object)
            return TRUE;
    return FALSE;
}

// Looks two levels deep and no further. The null test must come first, since ContainsChild would
// answer TRUE for a null object in the first inner container.
BOOL ContainsChildOrGrandchild(DContainer* container, DBase* object)
{
    if (!container || !object)
        return FALSE;
    POSITION position = nullptr;
    for (DBase* child = container->GetFirst(position); child; child = container->GetNext(position)) {
        if (child == object)
            return TRUE;
        if (auto* inner = dynamic_cast<DContainer*>(child); inner && ContainsChild(inner, object))
            return TRUE;
    }
    return FALSE;
}

// Returns FALSE for a null object or for a logger dialog not closed with OK, and TRUE otherwise,
// even if nothing was opened.
BOOL OpenObjectEditor(DBase* object, BOOL select)
{
    if (!object)
        return FALSE;
    ObjectEditorShell& shell = GetObjectEditorShell();

    // A function of an object's dynamics edits its owner; loggers have
    // their own view and dialog.
    switch (object->GetTypeId()) {
    case kKindEvent:
    case kKindDigitalProperty:
    case kKindAnalogProperty:
    case kKindSizeFunc:
    case kKindMoveFunc:
        // Two steps up: the function's parent is a container, and that container's parent is the
        // owner. If either is missing, the function itself goes on to the search.
        if (DBase* container = object->GetParent())
            if (DBase* owner = container->GetParent())
                object = owner;
        break;
    case kKindLoggerContainer:
        shell.OpenView(VIEW_LOGGERS, 0);
        return TRUE;
    case kKindLogger:
        if (select)
            shell.OpenView(VIEW_LOGGERS, 0);
        if (auto* logger = dynamic_cast<DLogger*>(object))
            return shell.EditLogger(logger) ? TRUE : FALSE;
        return TRUE;
    default:
        break;
    }

    // Without a project the search is skipped, but an open cross reference or test results view
    // still brings on the update. The steps stop at the first that returns true; object may be
    // null afterwards.
    DProject* project = GetProject();
    if (project && !openBlockObject(shell, *project, object, select) && !postSetupCommand(shell, *project, object))
        openOtherObject(shell, *project, object);

    // The cross reference and the test results mark what was opened.
    if (object && (shell.IsViewOpen(VIEW_IO_XREF) || shell.IsViewOpen(VIEW_TEST_RESULTS)))
        shell.UpdateViews(HINT_SETUP_APPLIED, object);
    return TRUE;
}
