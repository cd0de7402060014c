#pragma once
// The I/O naming of one driver slot of a project (1 controller 1, 2
// controller 2, 8 the terminal's built-in driver): the name of an address,
// the address of a name, the comment of an address, and walks through all
// names in address order or in name order. Every answer comes from the
// first of three sources that is there: the name provider (a component
// outside the program that reads the name files of controller programming
// tools), the slot's driver when it keeps a name list of its own, and the
// project's own name list of the slot.
//
// The same object holds the slot's link to a tag server: it creates the
// link, tells it the project's driver and terminal, polls it, applies the
// tag changes the server reports to the slot's name list, hands the user's
// name edits on, commits or drops them with the document, and keeps the
// link's settings in the project file.
//
// Texts are held in the terminal's OEM code page; the provider and the
// link's settings records speak UTF-16 converted through the ANSI page.

#include "docmodel/DocDriver.h"
#include "docmodel/ProgressTextWindow.h"
#include "platform/base/Component.h"
#include "platform/base/CString.h"

#include <ctime>
#include <memory>
#include <vector>

class CArchive;
class DBase;
class DIONamingContainer;
class DProject;
class IONamingDrvInt;
class IZPIONProvider;
class IZPMXChange;
class IZPMXChange_Tag;
class IZPMXChange_AlarmImport;
class PLCDriver;
class ProfileSection;
class TextArchive;

// What the naming objects ask of the application and its dialogs; the
// shell installs its own. The defaults answer as the main edition without
// windows: the tag-server link is supported, alarms are synchronised
// automatically, and the dialogs show nothing.
class IONamingServices {
public:
    virtual ~IONamingServices() = default;
    virtual int SupportsMXChange() { return 1; }
    // Started for manual alarm synchronisation: the poll starts none.
    virtual int IsAlarmSyncManual() { return 0; }
    // The automatic alarm synchronisation with the link of the current
    // project's controller.
    virtual void ImportAlarmsFromController() {}
    // The link's queued error texts, shown modally.
    virtual void ShowMXChangeErrors(IZPMXChange* link) { (void)link; }
    // A progress window with the title for the link's alarm
    // synchronisation, shown at once; null without windows.
    virtual std::unique_ptr<ProgressTextWindow> OpenProgressText(const char* title);
    // The I/O fields of the current project whose name resolves in the
    // slot's list take the resolved address (after tag addresses changed).
    virtual void RebindIOFields(int slot);
    // The naming dialog of a slot's driver (NAMING_DIALOG_*); 1 when the
    // user ended it with OK.
    virtual int RunNamingDialog(IONamingDrvInt& naming, int kind)
    {
        (void)naming, (void)kind;
        return 0;
    }
};
// The naming dialogs: the MELSEC one (own list, name file or tag server)
// and the other controller family's (a name file of its programming tool).
enum : int { NAMING_DIALOG_MELSEC = 1, NAMING_DIALOG_KEW = 2 };
IONamingServices& GetIONamingServices();

// While one lives the link poll does not start: the alarm synchronisation
// runs the link's dialog and progress window, whose message loops would
// otherwise let the one-second poll call into the link in the middle of
// the run.
class IONamingPollPause {
public:
    IONamingPollPause();
    ~IONamingPollPause();
    IONamingPollPause(const IONamingPollPause&) = delete;
    IONamingPollPause& operator=(const IONamingPollPause&) = delete;

private:
    bool m_previous = false;
};

// Installs the services (null: the defaults); answers the previous ones.
IONamingServices* SetIONamingServices(IONamingServices* services);

class IONamingDrvInt : public IONaming {
public:
    IONamingDrvInt(DProject* project, int slot);
    ~IONamingDrvInt() override;
    IONamingDrvInt(const IONamingDrvInt&) = delete;
    IONamingDrvInt& operator=(const IONamingDrvInt&) = delete;

    // ----- the name operations: outputs are written only on success
    CString GetDescription() const override { return CString(); }
    int HasProject() const override { return m_project ? 1 : 0; }
    int IOToName(const char* address, CString& name) override;
    int NameToIO(const char* name, CString& address) override;
    int IOToComment(const char* address, CString& comment) override;
    // The length of the address's comment; 0 without one.
    int HasComment(const char* address) override;
    int IOFindGE(const char* key, CString& address, CString& name);
    int IOFindFirst(CString& address, CString& name);
    int IOFindNext(CString& address, CString& name);
    int IOFindPrev(CString& address, CString& name);
    int IOFindLast(CString& address, CString& name);
    int IOFindCurr(CString& address, CString& name);
    int NameFindGE(const char* key, CString& address, CString& name);
    int NameFindFirst(CString& address, CString& name);
    int NameFindNext(CString& address, CString& name);
    int NameFindPrev(CString& address, CString& name);
    int NameFindLast(CString& address, CString& name);
    int NameFindCurr(CString& address, CString& name);

    // ----- the link's settings in the project file ("MXChange" section):
    // nothing without a link. Reading starts at the section's first line.
    virtual int WriteText(TextArchive& ar);
    virtual int ReadText(TextArchive& ar);
    // Binary form of the same settings: a 16-bit in-use flag, then with a
    // link its records and the two alarm settings objects.
    void SerializeLink(CArchive& ar);

    int GetSlot() const { return m_slot; }
    DProject* GetProject() const { return m_project; }
    void SetDriver(PLCDriver* driver) { m_driver = driver; }
    PLCDriver* GetDriver() const { return m_driver; }
    int IsDriverNamingEnabled() const;
    // The project's name list of the slot. The project hands it over with
    // AdoptNameList (the naming object keeps it for the project and deletes
    // it with itself); SetNameList only points at a list owned elsewhere.
    void AdoptNameList(DIONamingContainer* list);
    void SetNameList(DIONamingContainer* list);
    DIONamingContainer* GetNameList() const { return m_nameList; }

    // ----- the name provider
    // A non-empty source drops the link and attaches a provider reading
    // it; an empty one drops the provider. When the provider cannot be
    // created the source text is kept (and answered by GetNameSource), so
    // that the project keeps naming it.
    void ConnectNameProvider(const char* source);
    void GetNameSource(CString& text) const;
    int HasNameProvider() const { return m_provider ? 1 : 0; }
    IZPIONProvider* GetNameProvider() const;
    void SetNameProvider(IZPIONProvider* provider);
    void ReleaseNameProvider();

    // ----- the tag-server link
    int HasLink() const { return m_link ? 1 : 0; }
    IZPMXChange* GetLink() const;
    void SetLink(IZPMXChange* link);
    // A new link object (the caller's reference); null when none is
    // registered.
    IZPMXChange* CreateLink() const;
    void ReleaseLink();
    // The link's alarm-import interface (the caller's reference); null
    // without a link or when the link offers none.
    IZPMXChange_AlarmImport* QueryAlarmImport() const;
    // Whether the link offers the alarm import.
    int OffersAlarmImport() const;
    int IsConnected() const { return m_connected; }
    // Remembers the driver and the terminal model name, and tells them to
    // the link when there is one.
    void SendProjectInfo(PLCDriver* driver, const char* terminalName);
    // Before the link's section of the project file is read: creates the
    // link when the program supports one and none is there yet (and tells
    // it the project). False when there is no link to take the section.
    int PrepareLinkSection();
    // One poll of the link; nothing without a link or while another poll
    // runs anywhere in the program.
    void PollChanges();
    // The tag-server names are dropped from the list at the next poll.
    void RequestClearMXChangeNames() { m_clearMXChangeNames = 1; }
    // A user's name edit for the server (texts as they stand); true
    // without a link. When the link does not take it, refusal (when given)
    // receives the link's error texts, which say why, one a line.
    int SendTag(int kind, int tagId, const char* localName, const char* mxName, const char* previousMxName,
                const char* address, const char* comment, int datatype, CString* refusal = nullptr);
    // True without a link, else whether the link took the call.
    int Commit();
    int Rollback();
    int ShowTagEditor(const char* text);
    // The naming dialog the slot's driver supports (the MELSEC one first);
    // true when the user ended it with OK, false without such a driver.
    int ShowImportDialog();
    // The alarm synchronisation settings kept with the link (null until
    // made, when the link's section is read or written, or here).
    void CreateAlarmSettings();
    DBase* GetAlarmImportProjects() const { return m_alarmImportProjects.get(); }
    DBase* GetTemplateAlarm() const { return m_templateAlarm.get(); }

    // Set while a project file is read (no polling of the link meanwhile).
    void SetLoading(int flag) { m_loading = flag; }
    int IsLoading() const { return m_loading; }

    // The per-user store of tag-server passwords (kept out of the project
    // file): the section of the settings store.
    static const char* PasswordSection() { return "MXChange Passwords"; }

private:
    bool fromProvider() const { return m_provider != nullptr; }
    void applyNotifications(bool& changed, bool& addressChanged);
    void runAlarmImport();
    // The link's records of a type, OEM, in index order.
    std::vector<CString> linkRecords(int type) const;
    // passwords: the stored passwords, for the configuration records.
    void putLinkRecord(int type, const CString& oemText, const ProfileSection& passwords);
    void readAlarmSettings(TextArchive& ar);

    DProject* m_project;
    int m_slot;
    PLCDriver* m_driver = nullptr;
    DIONamingContainer* m_nameList = nullptr;
    std::unique_ptr<DIONamingContainer> m_ownedList;
    CString m_terminalName;
    IZPIONProvider* m_provider = nullptr;
    // The source named while no provider could be created.
    CString m_unattachedSource;
    IZPMXChange* m_link = nullptr;
    IZPMXChange_Tag* m_linkTag = nullptr;
    int m_connected = 0;
    int m_loginFailureShown = 0;
    int m_alarmImportDone = 0;
    std::time_t m_alarmImportDue = 0;
    int m_clearMXChangeNames = 0;
    int m_loading = 0;
    std::unique_ptr<DBase> m_alarmImportProjects;
    std::unique_ptr<DBase> m_templateAlarm;
};

// The name list of a slot's naming object; null without one.
inline DIONamingContainer* GetNameListOf(const IONamingDrvInt* naming)
{
    return naming ? naming->GetNameList() : nullptr;
}
