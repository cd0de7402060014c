#pragma once
// The document of a project window: it owns one project, which is at the
// same time a child of DMain, and makes it the current project while it is
// loaded or saved. It opens project files under a cancellable progress
// dialog, saves without ever losing the previous file, and asks before an
// unsaved project closes.

#include "platform/ui/DocView.h"
#include "ui/shell/ShellCommands.h"

class DProject;

class CZPWinDoc : public CDocument {
    DECLARE_DYNCREATE(CZPWinDoc)
public:
    CZPWinDoc();
    ~CZPWinDoc() override;

    // Takes DMain's current project (a new one when there is none).
    BOOL OnNewDocument() override;
    // The project's function keys as a new project has them: every stored key
    // takes the model's default definition; then, for each number of the
    // model's function-key set, a key that does nothing goes and a number
    // whose default does something gets its key. The project settings use
    // it again after a terminal change.
    static void ApplyModelKeyDefaults(DProject* project);
    // A new project as File > New makes it: its setup and function keys
    // start from its terminal model's defaults, then its port selection is
    // made to agree with its drivers.
    static void SettleNewProject(DProject* project);
    // Reads a project file into a new project. A file that another program
    // holds is tried three times, 1000 ms apart, then the reason is shown.
    // A file that does not read as a project, or a cancelled load, fails
    // the open with the previous current project current again. A file
    // cut short opens with what it held, and a message says where it ends.
    // Only a file is opened: a device or pipe is refused at once.
    BOOL OnOpenDocument(const char* path) override;
    BOOL OnSaveDocument(const char* path) override { return SaveProject(path); }

    // Save: to the document's file when it is there and writable, else as
    // Save As. Both keep the editor toolboxes hidden meanwhile.
    void OnFileSave();
    void OnFileSaveAs();
    // Asks for a name when path is empty (proposing the old one with the
    // project extension), saves, and with replace takes the new name. A
    // save over the file the project was read from while that file was cut
    // short asks first: Yes replaces it, No asks for another name
    // (proposing ProposeOtherName), Cancel saves nothing. The
    // project window in front stays in front.
    BOOL DoSave(const char* path, BOOL replace = TRUE);
    // The name proposed beside a file cut short: "plant-recovered.zpa" for
    // "plant.zpa".
    static CString ProposeOtherName(const CString& path);
    // The file the project was read from when that file was cut short;
    // empty otherwise.
    const CString& GetCutShortPath() const { return m_cutShortPath; }
    // Writes the project under a progress dialog. A failure is reported and
    // leaves the file as it was and the document modified.
    BOOL SaveProject(const char* path);
    // The name DoSave proposes when it has to ask.
    CString ProposeSaveName(BOOL replace) const;

    // The save question: Yes saves (asking for a name when there is none),
    // No discards, Cancel keeps the document open.
    BOOL SaveModified() override;
    // A project window asks its view first (unsaved edits of a form).
    BOOL CanCloseFrame(CFrameWnd* frame) override;

    // The document in the binary archive: its project object. Loading makes
    // the project read the document's and the current one, in DMain; a
    // project the document held before leaves DMain.
    void Serialize(CArchive& ar) override;

    DProject* GetProject() const { return m_pProject; }

    // The project transfer dialog; the transfer file export with the
    // document's title as the proposed name.
    void OnTransfer();
    void OnExportTransferFile();
    // Starts the bitmap editor of the settings ("Settings"/"GraphEditorFile",
    // "MSPaint" when there is none); when neither starts, the file manager.
    static void StartBitmapEditor();

private:
    // The message map of the commands (CZPWinDocCommands.cpp).
    void InstallCommands();
    void InstallTransferCommands();
    void InstallSetupCommands();
    void InstallViewCommands();
    void InstallToolCommands();
    void InstallDisplayCommands();
    void InstallSettingsCommands();
    void InstallControllerCommands();
    void InstallLanguageCommands();
    // Whether the terminal keeps languages.
    bool SupportsLanguages() const;
    // The MXChange pane: the link state of the current controller's names.
    void UpdateMXChangePane(CCmdUI& ui);

    // Takes the project out of DMain (or deletes it when it is not there);
    // the previous current project stays current unless it was this one.
    static void ReleaseProject(DProject* project);

    DProject* m_pProject = nullptr;
    CString m_cutShortPath;
};
