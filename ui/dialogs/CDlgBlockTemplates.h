#pragma once
// Block templates: a block written to a project file of its own (holding
// only that block and the user symbols it shows) and read back as the
// start of a new block, in any project. Given one of the current project's
// blocks the dialog saves it; given any other block pointer it opens a
// template, and the caller takes the loaded block.
//
// The project being saved or read is made current only inside a guard, so
// that whatever the writer or reader throws, the user's project is current
// again when the dialog goes on; a failed save says so and leaves no file.

#include "ui/framework/CZPFileDialog.h"

#include <memory>

class DBlock;
class DProject;

class CDlgBlockTemplates : public CZPFileDialog {
public:
    // block: the block to save, or the holder that a loaded block replaces.
    explicit CDlgBlockTemplates(DBlock** block, CWnd* parent = nullptr);
    ~CDlgBlockTemplates() override;

    // Runs the file dialog, then saves or loads the chosen file.
    int DoModal() override;

    bool IsSaveMode() const { return m_save; }
    bool IsSaved() const { return m_saved; }
    bool IsLoaded() const { return m_loaded; }
    // The block loaded (after a load), the caller's from then on.
    std::unique_ptr<DBlock> TakeLoadedBlock();
    DBlock* GetLoadedBlock() const { return m_loadedBlock.get(); }

    // The steps of the dialog, in their order.
    virtual void InitNames();
    virtual CString GetTemplateName();
    // 1 when the file was written (a failure is reported, no file left).
    virtual int Save(const char* path);
    // 1 when a block was read from the file.
    virtual int Load(const char* path);

    // A name for the file of a block named so (OEM text): only letters,
    // digits, underscores and the capitals A and O with diaeresis and A
    // with ring stay.
    static CString ProposedFileName(const CString& oemName);
    // The folders the template and library dialogs remember (process
    // state); the reset makes both the program's folder again.
    static CString& BlockFolder();
    static CString& GroupFolder();
    static void ResetFolders();

protected:
    // The settings of the group dialog: library filter and extension.
    CDlgBlockTemplates(DBlock** block, bool save, bool library, CWnd* parent);

    // Writes the block into a project of the current project's model and
    // drivers at the path.
    int SaveBlock(DBlock* block, const char* path);

    DBlock** m_block;
    bool m_save = false;
    bool m_saved = false;
    bool m_loaded = false;
    std::unique_ptr<DBlock> m_loadedBlock;
    CString m_proposedName;
};

// Copies into target the user symbols that the graphic block's objects
// show and that target neither has nor finds among its model's built-in
// ones, from source where source has them.
void TransferBlockSymbols(DBlock* block, DProject* source, DProject* target);
