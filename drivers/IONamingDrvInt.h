#pragma once
// The I/O naming of one driver slot of a project (1 controller 1, 2
// controller 2, 8 the terminal's built-in driver): the name of an address,
// the address of a name and the comment of an address. Answers come from
// the slot's driver when it keeps a name list of its own.
//
// The outside name provider and the tag-server link are not available on
// this platform: the name source text that a project names for the slot is
// kept as given, so that it survives a load and save unchanged, and no
// tag-server section is ever written.

#include "docmodel/DocDriver.h"
#include "platform/base/CString.h"

class CArchive;
class DProject;
class PLCDriver;
class Terminal;
class TextArchive;

class IONamingDrvInt : public IONaming {
public:
    IONamingDrvInt(DProject* project, int slot) : m_project(project), m_slot(slot) {}

    CString GetDescription() const override { return CString(); }
    int HasProject() const override { return m_project ? 1 : 0; }
    // Outputs are written only on success.
    int IOToName(const char* address, CString& name) override;
    int NameToIO(const char* name, CString& address) override;
    int IOToComment(const char* address, CString& comment) override;
    int HasComment(const char* address) override;

    // Text-file form of the tag-server link settings: nothing without a
    // link (result 1). Reading skips the section (the current line is its
    // first line) and answers 1.
    virtual int WriteText(TextArchive& ar);
    virtual int ReadText(TextArchive& ar);
    // Binary form of the same settings: a 16-bit in-use flag (0 without a
    // link), with a link its lists. Without links only 0 is written; a form
    // that holds a link cannot be read here and is refused with an archive
    // exception rather than read in part.
    void SerializeLink(CArchive& ar);

    int GetSlot() const { return m_slot; }
    DProject* GetProject() const { return m_project; }
    void SetDriver(PLCDriver* driver) { m_driver = driver; }
    PLCDriver* GetDriver() const { return m_driver; }
    int IsDriverNamingEnabled() const;

    void ConnectNameProvider(const char* source);
    void GetNameSource(CString& text) const { text = m_source; }
    int HasNameProvider() const { return 0; }
    int HasLink() const { return 0; }
    int IsConnected() const { return 0; }
    void ReleaseLink() {}
    void ReleaseNameProvider() {}
    // The tag-server link's requests around a save and a close: send the
    // queued MXChange tag requests, take the server's changes, drop the
    // requests queued since the last save. Nothing is queued without a link.
    void Commit() {}
    void PollChanges() {}
    void Rollback() {}
    void SendProjectInfo(PLCDriver* driver, Terminal* terminal)
    {
        (void)driver;
        (void)terminal;
    }

    // Set while a project file is read (no polling of the link meanwhile).
    void SetLoading(int flag) { m_loading = flag; }
    int IsLoading() const { return m_loading; }

private:
    DProject* m_project;
    int m_slot;
    PLCDriver* m_driver = nullptr;
    CString m_source;
    int m_loading = 0;
};
