#pragma once
// What document objects ask of the current project. DProject (project/)
// implements DocProject and is held here while it is current, once for the
// process; the typed accessors of project/DMain.h read the same value.
//
// DocumentContext adds the dynamics counter of a download, the colour
// scheme and the project's text index of multi-language texts; whoever
// installs one answers them, without one objects behave as without a
// project.

#include <cstdint>
#include <vector>

class CString;
class CStringW;
class DocDriver;
class DocTerminal;
class IONaming;

class DocProject {
public:
    virtual ~DocProject() = default;
    // The controller (1 or 2) that addresses without a slot refer to.
    virtual int GetCurrentController() const = 0;
    // Whether the project is being received from a terminal.
    virtual int IsReceiving() const = 0;
    // The controller driver of slot 1, 2 or 8, null for any other slot;
    // while the project is received, slot 2 falls back to the driver of
    // slot 1 when the project has no second driver.
    virtual DocDriver* GetSlotDriver(int slot) const = 0;
    virtual IONaming* GetSlotNaming(int slot) const = 0;
    // The project's own terminal model; null before it has one.
    virtual DocTerminal* GetProjectTerminal() const = 0;
    virtual int GetProjectSize() const = 0;
    // The blocks that the jump steps of macro `number` lead to, in step
    // order; none without such a macro.
    virtual std::vector<unsigned> GetMacroJumpTargets(int number) const
    {
        (void)number;
        return {};
    }
};

// The current project; null when there is none. The setter answers the
// previous one (DMain's SetCurrentProject is the one to call: it also
// makes the project's terminal current).
DocProject* GetCurrentDocProject();
DocProject* SetCurrentDocProject(DocProject* project);

// The current project's driver and I/O naming of a slot; null without a
// project.
DocDriver* GetCurrentDriver(int slot);
IONaming* GetCurrentIONaming(int slot);

// The driver whose notation the I/O addresses are in while the project
// changes terminal or driver; null otherwise. The setter answers its
// argument.
DocDriver* GetConversionDocDriver();
DocDriver* SetConversionDocDriver(DocDriver* driver);

class DocumentContext {
public:
    virtual ~DocumentContext() = default;
    // Increments the project's 16-bit dynamics counter and answers it.
    virtual int NextDynamicsNumber() = 0;
    // The colour index of the project's colour scheme for a colour field
    // (object kind, field key); 0 when there is no scheme or no entry.
    virtual int GetSchemeColor(int kind, const char* key, int& colorIndex) = 0;
    // Whether the project has a colour scheme at all.
    virtual int HasColorScheme() = 0;
    // The colour index of a scheme entry by its number (0 to 68), for the
    // objects with several colours of one key; 0 when there is no scheme.
    virtual int GetSchemeEntryColor(int entry, int& colorIndex)
    {
        (void)entry;
        (void)colorIndex;
        return 0;
    }

    // ----- multi-language texts
    // A project that keeps no texts in its message library answers "off"
    // to every question here: multi-language values then hold their own
    // texts.

    // Values refer to entries of the project's text index: a project is
    // open, its index is not being rebuilt, the terminal takes several
    // languages and the project's multi-language texts are enabled.
    virtual int IsTextLibraryMode() { return 0; }
    // The main frame shows language indexes ("@12") instead of texts.
    virtual int IsIndexDisplayMode() { return 0; }
    // The current user language is a Unicode table and indexes are not
    // shown.
    virtual int UseUnicodeTexts() { return 0; }
    // How a copied value treats its library entry: 0 keeps the index, 1
    // copies the text only, 2 keeps the index when ShouldReuseIndex says so.
    virtual int GetLangCopyMode() { return 0; }
    virtual int ShouldReuseIndex() { return 0; }
    // Entry n of the current user language: the 8-bit text, or for a
    // Unicode table the wide text, and the table's Unicode flag; 0 when the
    // entry does not exist (nothing is stored then).
    virtual int GetUserText(uint32_t index, CString& text, CStringW& wideText, int& unicode)
    {
        (void)index, (void)text, (void)wideText, (void)unicode;
        return 0;
    }
    // Replace the text of entry n in the current user language; 0 when the
    // entry does not exist (nothing is added).
    virtual int SetUserText(uint32_t index, const CString& text)
    {
        (void)index, (void)text;
        return 0;
    }
    virtual int SetUserTextW(uint32_t index, const CStringW& text)
    {
        (void)index, (void)text;
        return 0;
    }
    // A new entry in every user language; with reuse, an entry of the
    // current language with an equal text is answered instead.
    virtual uint32_t AddUserText(const CString& text, int reuse)
    {
        (void)text, (void)reuse;
        return 0;
    }
    virtual uint32_t AddUserTextW(const CStringW& text, int reuse)
    {
        (void)text, (void)reuse;
        return 0;
    }
    // Entry n copied into a new entry in every user language; 0 for 0.
    virtual uint32_t DuplicateUserText(uint32_t index)
    {
        (void)index;
        return 0;
    }
    // A value refers to entry n by its text ("@n"; the entry may not
    // exist).
    virtual void NoteTextReference(uint32_t index) { (void)index; }
    // The longest text of entry n over all user languages; 0 when one of
    // them lacks it.
    virtual int GetMaxUserTextLength(uint32_t index)
    {
        (void)index;
        return 0;
    }
    // Identities of the project and of its first user-language table,
    // unique within the program run (a pasted value keeps its index only
    // inside the same project and run); 0 without them.
    virtual uint32_t GetProjectIdentity() { return 0; }
    virtual uint32_t GetFirstLanguageTableIdentity() { return 0; }
    // A value written to the binary form refers to entry n (the clipboard
    // carries the texts of the entries its values refer to).
    virtual void NoteTextWritten(uint32_t index) { (void)index; }
    // While a clipboard payload is read: the entry a value that referred to
    // entry n of the project and first language table it was copied from
    // (their identities) takes, made from the texts the payload carries for
    // n; 0 when the payload carries none or comes from another project.
    virtual uint32_t TakePastedText(uint32_t index, uint32_t project, uint32_t table)
    {
        (void)index, (void)project, (void)table;
        return 0;
    }
};

DocumentContext* GetDocumentContext();
// Answers the previous context.
DocumentContext* SetDocumentContext(DocumentContext* context);
