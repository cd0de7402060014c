#pragma once
// The root of one project: its own settings as persistent fields, the live
// terminal model and controller drivers of its slots, and (as their classes
// exist) the owned parts of the project. The project file is written and
// read here as well.

#include "docmodel/CVerifyPoint.h"
#include "docmodel/DBase.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFFont.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/KeptSections.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/DriverSelection.h"
#include "ProgramVersion.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class BlockDiagram;
class CLangChange;
class DAlarmContainer;
class DAlarmGroupContainer;
class CLangTool;
class DBlockContainer;
class DBlockDiagramSettings;
class DDDXContainer;
class DKeyContainer;
class DLEDContainer;
class DMacrosContainer;
class DColorScheme;
class ShellProgress;
class DDocHeader;
class DDriverConfig;
class DLoggerContainer;
class DZPPrinterSetup;
class DSetupRecipeSignals;
class DMultiLangString;
class DPassword;
class DSetup;
class DSetupMultiLanguage;
class DSymbolContainer;
class DTextLibrary;
class DTextLibraryTable;
class DTextLibraryTextLang;
class DTextStripContainer;
class DUnicodeCharacters;
class DTimeChContainer;
class IONamingDrvInt;
class IORefRange;
class PLCDriver;
class Terminal;
class TransferMessage;
struct TransferOptions;
class CDiaTransfer;
class DBlock;

// What the project asks of the program it runs in: its version texts and
// the main frame's editor switches. The application installs its own; the
// defaults stand in until then (and in tests).
struct ProgramIdentity {
    CString company = "Ostrel";
    CString productName = "VOX Programmer";
    CString productVersion = PNF_VERSION_TEXT;
    CString fileVersion = PNF_VERSION_TEXT;
    int showTerminalAround = 1;
    int reuseIndex = 0;
};
const ProgramIdentity& GetProgramIdentity();
void SetProgramIdentity(const ProgramIdentity& identity);
// Whether a file's "ProductVersion" is one that this program writes. This
// program numbers its releases major.minor.patch, three numbers, all made
// by the build from the one version in CMakeLists.txt; the older line of
// the program wrote two ("3.05", "3.12"). So a version of three numbers is
// this program's own, whatever the numbers, as is the running program's.
bool IsOwnProgramVersion(const CString& version);
// Whether the files of this version end with the closing line: those of
// this program from 1.1.0 on, and the running program's own. A file of an
// earlier version of this program without it is whole when it holds the
// last part the program always writes.
bool WritesClosingLine(const CString& version);

// Copies of library entries in every user language, taken to be put back
// later (DProject::CopyBlockTexts, DProject::PutBackTexts).
class UserTextCopies {
public:
    UserTextCopies();
    ~UserTextCopies();
    UserTextCopies(UserTextCopies&&) noexcept;
    UserTextCopies& operator=(UserTextCopies&&) noexcept;

private:
    friend class DProject;
    struct Entry {
        uint32_t table = 0; // the language table's run identity
        std::unique_ptr<DTextLibraryTextLang> text;
    };
    // A copy of a text of the language table (by its run identity: a
    // language added later in the slot of a deleted one is another).
    void Keep(uint32_t table, const DTextLibraryTextLang& text);
    std::vector<Entry> m_entries;
};

// The texts of library entries as a clipboard payload carries them: each
// entry's text in each user language of the project it was copied from,
// in the language's own encoding (DProject::CarryTexts,
// DProject::SetPastedTexts).
struct CarriedTexts {
    struct Language {
        uint32_t table = 0; // the language table's number
        CString name;       // its "Descr"
        int unicode = 0;
    };
    struct Text {
        CString text;  // of an 8-bit language
        CStringW wide; // of a Unicode language
    };
    std::vector<Language> languages;
    // The table of the language current when the texts were copied.
    uint32_t current = 0;
    // Each entry's texts, one per language in the order above.
    std::map<uint32_t, std::vector<Text>> entries;
    // Set by the reader: the payload comes from the file of the project it
    // is pasted into (the project was closed and opened again since).
    bool sameFile = false;
};

class DProject;

// The author of the text changes made while it lives (an editor handling
// its input, a language view); the previous one comes back after.
class TextAuthorScope {
public:
    TextAuthorScope(DProject* project, const void* author);
    ~TextAuthorScope();
    TextAuthorScope(const TextAuthorScope&) = delete;
    TextAuthorScope& operator=(const TextAuthorScope&) = delete;

private:
    DProject* m_project;
    // The project as a document object, to ask whether it still lives.
    const DBase* m_object;
    const void* m_previous = nullptr;
};

// The outcome of DProject::SaveToFile.
enum ProjectSaveResult : int {
    PROJECT_NOT_SAVED = 0, // the user declined to convert the file
    PROJECT_SAVED = 1,
};

class DProject : public DBase, public DocProject, public DocumentContext {
    DECLARE_SERIAL(DProject)
public:
#define PNF_PROJECT_FIELD(name, base, key)                                                                             \
    struct name##Field : base {                                                                                        \
        using base::base;                                                                                              \
        const char* GetKeyword() const override { return key; }                                                        \
    }
    PNF_PROJECT_FIELD(SupportsLoadable, DBoolean, "SupportsLoadable");
    PNF_PROJECT_FIELD(PLCDriver, DString, "PLCDriver");
    PNF_PROJECT_FIELD(PLCProtocol, DString, "PLCProtocol");
    PNF_PROJECT_FIELD(PLCModel, DString, "PLCModel");
    PNF_PROJECT_FIELD(Font, DFFont, "Font");
    PNF_PROJECT_FIELD(Pattern, DFPattern, "Pattern");
    PNF_PROJECT_FIELD(LineWidth, DFLineWidth, "LineWidth");
    PNF_PROJECT_FIELD(TextBlockFontSize, DUnsigned, "TextBlockFontSize");
    PNF_PROJECT_FIELD(GraphBlockZoom, DUnsigned, "GraphBlockZoom");
    PNF_PROJECT_FIELD(DefaultObjectBgColor, DFColor, "DefaultObjectBgColor");
    PNF_PROJECT_FIELD(DefaultObjectFgColor, DFColor, "DefaultObjectFgColor");
    PNF_PROJECT_FIELD(IONaming, DString, "IONaming");
    PNF_PROJECT_FIELD(Terminal, DString, "Terminal");
    PNF_PROJECT_FIELD(CtrlUnit, DString, "CtrlUnit");
    PNF_PROJECT_FIELD(CtrlUnitVersion, DString, "CtrlUnitVersion");
    struct ReverseField : DFReverse {
        // Written only where the terminal supports it.
        int IsSupportedByTerminal() const override;
    };
    PNF_PROJECT_FIELD(DistrCompany, DString, "DistrCompany");
    PNF_PROJECT_FIELD(ProductName, DString, "ProductName");
    PNF_PROJECT_FIELD(ProductVersion, DString, "ProductVersion");
    PNF_PROJECT_FIELD(ColorScheme, DString, "ColorScheme");
    PNF_PROJECT_FIELD(ShowTerminalAround, DBoolean, "ShowTerminalAround");
    PNF_PROJECT_FIELD(Uid, DString, "Uid");
    // The transfer password.
    struct PwdField : DString {
        using DString::DString;
        const char* GetKeyword() const override { return "Pwd"; }
        int IsSecret() const override { return 1; }
    };
    PNF_PROJECT_FIELD(TCPIPAdress, DString, "TCPIPAdress");
    PNF_PROJECT_FIELD(TCPIPTransferPort, DUnsigned, "TCPIPTransferPort");
    PNF_PROJECT_FIELD(TCPIPMACCtrlPort, DUnsigned, "TCPIPMACCtrlPort");
    PNF_PROJECT_FIELD(DefaultTSNPStation, DUnsigned, "DefaultTSNPStation");
    PNF_PROJECT_FIELD(UseAlarmStack, DBoolean, "UseAlarmStack");
    PNF_PROJECT_FIELD(PLCDriver2, DString, "PLCDriver2");
    PNF_PROJECT_FIELD(PLCProtocol2, DString, "PLCProtocol2");
    PNF_PROJECT_FIELD(PLCModel2, DString, "PLCModel2");
    PNF_PROJECT_FIELD(IONaming2, DString, "IONaming2");
    PNF_PROJECT_FIELD(ReUseIndex, DBoolean, "ReUseIndex");
#undef PNF_PROJECT_FIELD

    // Terminal and registry defaults (the project is invalid when it gets
    // no terminal or no controller 1 driver).
    DProject();
    // A chosen terminal model and controller 1 driver; the registry is not
    // read (invalid, as above, when the driver and every replacement fail).
    DProject(int terminalId, const DriverSelection& selection);
    ~DProject() override;

    // ----- document object
    static int EnumFields(DBase* object, int index, FieldRef& ref);
    FieldEnumerator GetFieldEnumerator(short level) const override;
    void CopyFrom(const DBase* source) override;
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    void Serialize(CArchive& ar) override;
    int GetTypeId() const override { return kKindProject; }
    int IsSupportedByTerminal() const override { return 1; }
    // The size in terminal memory: 0 without a setup, else the sum of the
    // parts' sizes.
    int GetSize() const override;
    // The parts' sizes in terminal memory.
    void ComputeSize() override;
    // Every part adds the references of its I/O fields; stops at the first
    // part that answers false.
    int AddIOReferences(IORefRange* range) override;
    // Every part checks its I/O fields; true when all of them passed.
    int ValidateIOFields() override;
    // Every part adds the blocks it refers to; true when any part did.
    int CollectBlockRefs(BlockDiagram* diagram) override;
    // The project follows its terminal after it was read, as after a change
    // of model (AdaptToTerminal); what cannot be judged stays as read.
    int RemoveUnsupported(int remove) override;
    // The project check: does the project fit its terminal and drivers?
    // Inside a verification run every step runs and every failure is a
    // finding; outside one the check stops at the first failure, except for
    // the steps that always run (project size, driver pairing). The context
    // goes unchanged to the parts' checks.
    int Verify(void* context) override;
    int WriteText(TextArchive& ar) override;
    int ReadText(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DProject; }

    // ----- whole project
    // The field defaults and a fresh state (current controller 1, not
    // receiving); the live objects stay.
    void SetDefaults();
    // Creates the owned parts; with blockFlag set the block list gets no
    // block 0.
    int CreateContents(int blockFlag);
    // Makes afresh the parts whose defaults are the terminal's: the setup,
    // the passwords, the block diagram's settings and the block list.
    void MakeModelParts();
    DProject& Assign(const DProject& source);
    int Compare(DProject& other);

    // ----- file
    // Writes the project file. A write failure throws the platform's file
    // exception (or, when a part cannot write itself, its archive
    // exception) and leaves the previous file and the project's version
    // stamp as they were.
    int SaveToFile(const char* path);
    // Whether a password is set anywhere in the project (the transfer
    // password, the operator passwords, the network passwords, a block's
    // password): its project and transfer files are then written readable
    // by their owner alone.
    bool HoldsSecret() const;
    // Reads a project file into this (freshly constructed) project; false
    // when the file cannot be opened, has no project section, names an
    // unknown terminal or a part fails to read. Sections it cannot read are
    // kept and saved again in their places; the user is told so once.
    int LoadFromFile(const char* path);
    // Why the file that LoadFromFile read was cut short, as a message;
    // empty when it was whole. A file counts as cut short when it ends
    // inside a line, or, written by this program, before the last of the
    // parts it always writes.
    const CString& GetLoadDamage() const { return m_loadDamage; }
    // Tells the user, with a warning, why the file read was cut short,
    // followed by what the reader does about it (a further paragraph, when
    // given); false, saying nothing, when the file was whole. Every reader
    // of a project file asks it: what a cut file still held must never
    // pass for the whole.
    bool ReportLoadDamage(const char* consequence = nullptr) const;
    // What the file that LoadFromFile read held beyond the project, as a
    // message: lines after the line that closes it. Empty when there were
    // none. The project itself is whole.
    const CString& GetLoadNotice() const { return m_loadNotice; }
    // The lines after that line that no part of the project holds, as the
    // file held them; a save writes them back after its closing line.
    const std::string& GetLinesAfterClosingLine() const { return m_linesAfterClosingLine; }
    // Tells the user that message; false, saying nothing, without one.
    bool ReportLoadNotice() const;
    // The child sections of the file that the project could not read.
    const KeptSections& GetKeptSections() const { return m_kept; }

    // Lays the texts of the blocks out again after the languages' texts
    // changed; at once 0 unless the multi-language setup is enabled and a
    // text change is pending (reading the change clears it).
    int AdjustMultiLanguageTexts();

    // ----- adaptation to the terminal
    // Every part compares itself with what the terminal supports and, with
    // apply set, drops or resets what it lacks; colours beyond the
    // terminal's palette are reduced, object lengths and sizes computed
    // again. Always true (the colours are always looked at).
    int AdaptToTerminal(int apply);
    // Whether any part holds what the terminal cannot show (asked before a
    // change of terminal model; nothing is removed, colours do not count).
    int HoldsUnsupportedObjects();
    // The languages (user and user-defined system languages) in Unicode
    // that the model's tables cannot take, in library order.
    std::vector<DTextLibraryTable*> UnicodeLanguagesNotTaken();
    // Their names, each once, joined by ", ".
    static CString LanguageNames(const std::vector<DTextLibraryTable*>& tables);
    // Whether the model shows languages. One that does keeps the project's
    // languages as they are: those its tables cannot take are named by the
    // check and refused by the transfer, and the user converts or deletes
    // them. One that does not is adapted by AdaptTextsToTerminal.
    int TakesLanguages() const;
    // After a change to a model without languages, before the parts adapt
    // to it: when the project was in text-library mode before the change,
    // every multi-language text keeps the words of the language current at
    // the change as its own text (ConvertToPlainTexts), and the Unicode
    // languages that the model's tables cannot take become 8-bit languages
    // (no window of that model could convert or delete them). Nothing on a
    // model with languages.
    void AdaptTextsToTerminal(int libraryModeBefore);
    // Colours above the terminal's highest index take the nearest of the 16
    // basic colours; nothing on a terminal without colours. Always true.
    int ReduceColours();
    // Every block's objects compute their lengths again; true when any
    // length changed.
    int RecalcObjectLengths();
    // The I/O references of the active view's selection: 0 when the
    // active view has no such selection, else the view's answer.
    int AddSelectionIOReferences(IORefRange* range);

    // ----- documentation print-out
    // The chosen sections in their order, each on the next child of the
    // page node: cover, contents, blocks, symbols, message library, setup,
    // I/O cross reference and project test (the parts the project holds).
    // False when a section ends the print-out.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // The cover: the document's file name in capitals and the start screen,
    // inside the terminal's front panel when the model has a picture of it.
    int PrintCover(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options);
    // The front-panel picture of the terminal at the largest whole scale
    // that fits the body's width and its height (centre: the whole body,
    // centred on it; else half the page), on a new page when the rest of
    // the page is too short, drawn when the page is the one printed; the
    // cursor moves below it. Gives where the display's top-left corner
    // lands and the scale; 0 (nothing drawn) without a picture.
    int DrawTerminalPicture(CPrintFormatter* formatter, int& originX, int& originY, int& scale, int centre);
    // One line per section after it: its title and its first page.
    int PrintContentsList(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options);
    // The open view's cross reference, or the project's.
    int PrintXRef(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options);
    // The findings of the project check run for the print-out.
    int PrintTestList(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options);
    // The block manager's diagram: the open view's, or one made for the
    // print-out in the counting pass.
    int PrintBlockDiagram(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options);

    // ----- owned parts (null before CreateContents)
    DSetup* GetSetup() const { return m_pSetup.get(); }
    CLangTool* GetLangTool() const { return m_pLangTool.get(); }
    DBlockContainer* GetBlockContainer() const { return m_pBlockContainer.get(); }
    DSymbolContainer* GetSymbolContainer() const { return m_pSymbolContainer.get(); }
    DAlarmContainer* GetAlarmContainer() const { return m_pAlarmContainer.get(); }
    DAlarmGroupContainer* GetAlarmGroupContainer() const { return m_pAlarmGroupContainer.get(); }
    DTimeChContainer* GetTimeChContainer() const { return m_pTimeChContainer.get(); }
    DKeyContainer* GetKeyContainer() const { return m_pKeyContainer.get(); }
    DLEDContainer* GetLEDContainer() const { return m_pLEDContainer.get(); }
    DMacrosContainer* GetMacrosContainer() const { return m_pMacrosContainer.get(); }
    DDDXContainer* GetDDXContainer() const { return m_pDDXContainer.get(); }
    DLoggerContainer* GetLoggerContainer() const { return m_pLoggerContainer.get(); }
    DPassword* GetPassword() const { return m_pPassword.get(); }
    // The strips of the terminal's front panel.
    DTextStripContainer* GetTextStripContainer() const { return m_pTextStripContainer.get(); }
    // The glyphs of the characters the project's Unicode texts use.
    DUnicodeCharacters* GetUnicodeCharacters() const { return m_pUnicodeCharacters.get(); }
    // The multi-language setup of the terminal setup; null without one.
    DSetupMultiLanguage* GetMultiLanguageSetup() const;

    // ----- languages
    // The project's multi-language texts live in the language tables of the
    // message library: user language s is table 1000 + s, built-in system
    // language s 1100 + s and user-defined system language s 1200 + s (s
    // from 0 to 9). The project indexes those tables by slot and keeps a
    // current user language and a current system language. Every
    // operation below builds the index first when it is not built.

    // Indexes the library's language tables by slot; the first user
    // language becomes current and the multi-language setup's "Enable"
    // tells whether user languages exist.
    void BuildLanguageMaps();
    // The tables of a slot; null when there is none. A user-language table
    // found becomes current when there is no current one; a user-defined
    // system-language table found becomes the current system language.
    DTextLibraryTable* GetUserLanguageTable(int slot);
    DTextLibraryTable* GetSystemLanguageTable(int slot);
    // The same with the table's name in the ANSI code page.
    DTextLibraryTable* GetUserLanguageName(int slot, CString& name);
    // The user-defined system language of the slot (null when none) becomes
    // the current one; answers it and its name.
    DTextLibraryTable* GetSystemLanguageName(int slot, CString& name);
    DTextLibraryTable* GetBuiltInSystemLanguageName(int slot, CString& name);
    // The current user-language table; null when there is none.
    DTextLibraryTable* GetFirstLanguageTable();
    DTextLibraryTable* GetCurrentUserLanguageName(CString& name);
    DTextLibraryTable* GetCurrentSystemLanguageName(CString& name);
    // The current system-language table; without one the first
    // user-defined system language becomes current.
    DTextLibraryTable* GetCurrentSystemLanguageTable();
    // The slot's user language becomes current (with adjust the texts are
    // laid out again); answers the current slot.
    int SetCurrentUserLanguage(int slot, int adjust);
    int SelectUserLanguageTable(const DTextLibraryTable* table, int adjust);
    int GetCurrentUserLanguageSlot();
    // Whether the texts come in several languages: a current user language
    // with the multi-language setup enabled.
    int IsMultiLanguageEnabled();
    // The multi-language setup is enabled, the current user language is a
    // Unicode table and the main frame does not show language indexes.
    int UseUnicodeTexts() override;
    int GetLanguageCount();
    int GetUserDefinedSystemLanguageCount();
    // Whether a user language (userTexts) or a user-defined system language
    // holds Unicode texts; no current language moves.
    bool HasUnicodeLanguage(bool userTexts);
    // Set while the texts are moved into the first language.
    int IsConvertingTexts() const { return m_converting; }
    // IsTextLibraryMode, IsIndexDisplayMode and UseUnicodeTexts, which
    // multi-language values ask for every text they give, taken once and
    // answered from there until released. A load holds them while it adapts
    // its blocks and while it sizes the project: neither changes the setup,
    // the text library, the terminal or the frame's index display that the
    // answers follow. A hold inside a hold keeps the outer one's answers.
    void HoldTextAnswers();
    void ReleaseTextAnswers();

    // ----- texts by index (slot -1: the current language of the group)
    // The text of an index: the 8-bit text, or for a Unicode table the
    // wide text, and the table's Unicode flag; 0 when the table or the
    // index does not exist. Another slot serves this call only.
    int GetUserText(uint32_t index, CString& text, CStringW& wideText, int& unicode, int slot);
    // Another slot becomes the current system language.
    int GetSystemText(uint32_t index, CString& text, CStringW& wideText, int& unicode, int slot);
    // The longest text of the index over all user languages; 0 when there
    // is none or one of them lacks the index.
    int GetMaxUserTextLength(uint32_t index) override;
    // The text of an existing index takes a new text, in the table's own
    // encoding; 0 when the index does not exist (nothing is added).
    int SetUserText(uint32_t index, const CString& text, int slot);
    int SetUserTextW(uint32_t index, const CStringW& text, int slot);
    int SetSystemText(uint32_t index, const CString& text, int slot);
    int SetSystemTextW(uint32_t index, const CStringW& text, int slot);
    // A new index in every user language holding the text; with reuse an
    // index of the current language with the same text is answered
    // instead. 0 without a current user language.
    uint32_t AddUserText(const CString& text, int reuse) override;
    uint32_t AddUserTextW(const CStringW& text, int reuse) override;
    // A new index holding the texts of the given one; 0 for 0.
    uint32_t DuplicateUserText(uint32_t index) override;
    void NoteTextReference(uint32_t index) override;
    // The clipboard: the entries that the values written refer to are
    // noted in the set while one is given (null ends it); their texts in
    // every user language, for the payload.
    void SetWrittenTexts(std::set<uint32_t>* written) { m_writtenTexts = written; }
    void NoteTextWritten(uint32_t index) override;
    CarriedTexts CarryTexts(const std::set<uint32_t>& indexes);
    // While a payload is read (null ends it): a value that refers to an
    // entry whose texts the payload carries, copied from this project (in
    // this run, or from its file), takes a new entry holding those texts in
    // every language, each language by its table and name (a language the
    // payload lacks takes the text of the language current at the copy);
    // with "Reuse index", the entry itself while it holds them all.
    void SetPastedTexts(const CarriedTexts* texts) { m_pastedTexts = texts; }
    uint32_t TakePastedText(uint32_t index, uint32_t project, uint32_t table) override;
    // Takes the index out of every user language. The entry is retired,
    // not lost: its texts stay with the project for the rest of the run and
    // its number is never handed out again, so that whatever may still
    // refer to it (a view's working copy, the clipboard, an editor's undo,
    // an object being edited) finds it again: any look-up of the number
    // puts it back in every language.
    void DeleteUserText(uint32_t index, int adjust);
    // Puts a retired entry back in every user language; false when the
    // index was not retired.
    bool RestoreUserText(uint32_t index);
    bool IsRetiredText(uint32_t index) const { return m_retiredTexts.count(index) != 0; }
    // Whether the entry was made in this run in the current language and
    // no language has taken a text of its own for it since: every language
    // holds what was typed, so that a text joined to another in the
    // current language loses nothing.
    bool IsFreshText(uint32_t index) const { return m_freshTexts.count(index) != 0; }
    // Whether any user language holds more than blanks under the index.
    bool AnyLanguageHoldsText(uint32_t index);
    // Puts back every retired entry that the project's own parts refer to
    // (what a save, a send or a check must find in the library).
    void RestoreReferencedTexts();
    uint32_t GetLastAddedIndex() const { return m_lastIndex; }

    // ----- block copies that editors keep to put back (undo)
    // Such a copy refers to the block's own library entries, not to copies
    // of them: while it is kept its texts count as used, so that no purge
    // takes an entry it would bring back. It is forgotten before it goes.
    void KeepBlockCopy(DBase* copy);
    void ForgetBlockCopy(DBase* copy);
    // The entries that the block's texts refer to, as they are now, in
    // every user language.
    UserTextCopies CopyBlockTexts(DBase* block);
    // Who changes the texts: the author of the changes made from now on
    // (the editor whose input is being handled, a language view; null for
    // none). Answers the previous one.
    const void* SetTextAuthor(const void* author);
    // A mark of the changes to the entries' texts so far.
    uint64_t TextChangeMark() const { return m_textChanges; }
    // An undo puts back what its step changed, no more: of each language
    // text copied, one that the current author changed since the mark goes
    // back to the copy, or to what another author left it at when that
    // came between; one changed last by another author stays, and so does
    // one that nobody changed since (a translation, an import). An entry
    // deleted since comes back under its index.
    void PutBackTexts(const UserTextCopies& copies, uint64_t since);
    // Before a save or a send: the retired entries that the project's own
    // parts refer to come back, and the entries made since the project was
    // read (or made) that its parts do not refer to are retired (they hold
    // texts of objects undone, deleted or given new texts, or of a view's
    // working copy): the file and the terminal get what the project uses.
    // The entries the file brought stay, used or not.
    void PurgeUnusedNewTexts();

    // ----- adding and deleting languages
    // Checks a new language's name (blanks around it are trimmed): 0 when
    // it may be added, -1 when a user language has it, -2 when ten user
    // languages exist, -5 when it is empty, -6 when it is too long (each
    // but -1 after its message).
    int CheckUserLanguageName(CString& name);
    // A new user language copied from the source (or from the current
    // language); the first one moves the project's texts into it. Answers
    // its slot or the negative result of the name check.
    int AddUserLanguage(const DTextLibraryTable* source, CString name);
    // Deleting the last user language turns every multi-language text back
    // into a plain text. Answers whether a table was deleted.
    int DeleteUserLanguage(int slot);
    // A user-defined system language takes the slot of the user language
    // of the same name: answers that slot, or -1 (name used), -2 (ten
    // exist), -3 (no such user language), -5, -6 after the message.
    int CheckSystemLanguageName(CString& name);
    // -4 without a source.
    int AddSystemLanguage(const DTextLibraryTable* source, CString name);
    int DeleteSystemLanguage(int slot);

    // ----- project-wide passes over the multi-language texts
    // Every multi-language text field of the project, in the project's
    // order; with owners, the object holding each field.
    void CollectMultiLangFields(std::vector<DMultiLangString*>& fields, std::vector<DBase*>* owners);
    // The same for one block (of this project or not): its objects' texts,
    // then its key field's labels as far as this project's model has keys.
    void CollectBlockFields(DBase* block, std::vector<DMultiLangString*>& fields, std::vector<DBase*>* owners);
    // The same for any object and, for a container, its children.
    static void CollectObjectFields(DBase* object, std::vector<DMultiLangString*>& fields);
    // An edited copy of an object given back to it (a table view's
    // Update): each text of the copy whose entry holds, in every user
    // language, what the object's own entry holds takes the object's entry
    // back, so that an Update that changes a text leaves no other entry
    // behind and one that changes nothing keeps the entries.
    void KeepUnchangedTextEntries(DBase* object, DBase* copy);
    // The project becomes multi-language: equal texts share one index of
    // the (only) user language, the empty text has index 0.
    void ConvertToFirstLanguage();
    // Every text block lays its texts out again.
    void RelayoutTextBlocks();
    // Every multi-language text takes its current language's text as its
    // own plain text.
    void ConvertToPlainTexts();
    // Deletes every index of the user languages that no field refers to
    // (never the lowest one).
    void PurgeUnusedTexts();
    // Of the given indexes, deletes those that hold nothing but a line break
    // in every user language and that no field refers to.
    void PurgeUnusedLineBreakTexts(const std::set<uint32_t>& indexes);
    // The indexes that fields, and the sections kept unread, refer to;
    // without `keptCopies` only the project's own parts count, not the
    // block copies that editors keep.
    std::set<uint32_t> UsedTextIndexes(bool keptCopies = true);

    // ----- what multi-language values ask of the project
    // The next number of an object's dynamics in a download (16 bits).
    int NextDynamicsNumber() override { return m_dynamicsCounter = uint16_t(m_dynamicsCounter + 1); }
    int GetSchemeColor(int kind, const char* key, int& colorIndex) override;
    int HasColorScheme() override;
    int GetSchemeEntryColor(int entry, int& colorIndex) override;
    int IsTextLibraryMode() override;
    int IsIndexDisplayMode() override;
    int GetLangCopyMode() override;
    int ShouldReuseIndex() override;
    int GetUserText(uint32_t index, CString& text, CStringW& wideText, int& unicode) override
    {
        return GetUserText(index, text, wideText, unicode, -1);
    }
    int SetUserText(uint32_t index, const CString& text) override { return SetUserText(index, text, -1); }
    int SetUserTextW(uint32_t index, const CStringW& text) override { return SetUserTextW(index, text, -1); }
    uint32_t GetProjectIdentity() override { return m_runIdentity; }
    uint32_t GetFirstLanguageTableIdentity() override;

    // ----- terminal and driver slots
    Terminal* GetTerminal() const { return m_pTerminal.get(); }
    // Installs the terminal; with deleteOld the previous one is deleted and
    // null answered, else it is handed back.
    Terminal* SetTerminal(Terminal* terminal, int deleteOld);
    PLCDriver* GetDriver(int slot) const;
    PLCDriver* SetDriver(PLCDriver* driver, int deleteOld, int slot);
    int GetDriverSelection(int& terminalId, DriverSelection& selection, int slot) const;
    int GetDriverDescription(CString& terminalName, CString& description, int slot) const;
    int SetTerminalAndDrivers(int terminalId, const DriverSelection& selection1, const DriverSelection& selection2);
    int SetDriverBySelection(const DriverSelection& selection, int slot);
    IONamingDrvInt* GetIONaming(int slot) const;
    DDriverConfig* GetDriverConfig(int slot) const;
    // The driver that the addresses of a slot are in: while the project is
    // received, slot 2 falls back to the driver of slot 1 when the project
    // has no second driver.
    PLCDriver* GetAddressDriver(int slot) const;

    // ----- colour scheme
    // The project follows the named scheme (a name in the ANSI code page):
    // its file in the terminal model's colour folder is read over the
    // scheme's defaults, and "ColorScheme" names it. 1 when a file was read.
    // "[Current default]", a terminal without colours and a name that is
    // not a plain file name (a separator, "..", a drive) leave no scheme and
    // an empty "ColorScheme". A file missing on this machine leaves no
    // scheme (the objects' own defaults hold) but keeps the name, so that
    // the project still names its scheme where the file exists.
    int LoadColorScheme(const char* name);
    // The loaded scheme; null when the project follows none.
    DColorScheme* GetColorScheme() const { return m_pColorScheme.get(); }

    // ----- owned parts (null until CreateContents)
    DTextLibrary* GetTextLibrary() const { return m_pTextLibrary.get(); }
    CLangChange* GetLangChange() const { return m_pLangChange.get(); }
    DDocHeader* GetDocHeader() const { return m_pDocHeader.get(); }
    DZPPrinterSetup* GetPrinterSetup() const { return m_pPrinterSetup.get(); }
    // How the block manager shows and edits the blocks.
    DBlockDiagramSettings* GetBlockDiagramSettings() const { return m_pBlockDiagramSettings.get(); }
    DSetupRecipeSignals* GetSetupRecipeSignals() const { return m_pRecipeSignals.get(); }

    // ----- transfer to and from the terminal
    // The walks run on the user-interface thread; the message pumps window
    // messages while it waits, and asks questions through the message-box
    // layer. Progress reaches the transfer dialog through the message.

    // The dialog opened (or its settings changed): the message's counters
    // are reset, reply time-out 4000 ms, no direction, retry limit 3.
    void InitTransfer(CDiaTransfer* dialog, TransferMessage* message);
    CDiaTransfer* GetTransferDialog() const { return m_transferDialog; }
    // The user's stop: the walk ends at its next step.
    TransferMessage* CancelTransfer(TransferMessage* message);
    // Sends the project (the parts the options name) to the terminal; false
    // at once while a transfer is running. The message's state tells how it
    // ended: 36 sent, 37 stopped, 38 error, 39 no reply.
    int Send(TransferMessage* message, const TransferOptions& options);

    // Command messages: each is acknowledged or sets state 38.
    int QueryTerminalVersion(TransferMessage* message, const TransferOptions& options);
    int SendProgramVersion(TransferMessage* message);
    int SendPM(TransferMessage* message);
    int SendMP(TransferMessage* message);
    int SendML(TransferMessage* message);
    int SendET(TransferMessage* message);
    int SendER(TransferMessage* message);
    int SendAD(TransferMessage* message);
    int SendSD(TransferMessage* message);
    // "SC" with the PC's local time, tried retry limit + 1 times.
    int SetTerminalClock(TransferMessage* message);
    int SendDriverSlot(TransferMessage* message, int slot);
    // The slot driver's configuration text, in pieces of 10 characters.
    int SendDriverConfig(TransferMessage* message, int slot);
    // The end-of-transmission frame, written directly to the link.
    int EndTransfer(TransferMessage* message);
    int SwitchToTransferMode(TransferMessage* message, int wakeUp);
    int SwitchToRunMode(TransferMessage* message, int wakeUp);
    int SetTransferSpeed(TransferMessage* message, int speed, int wakeUp);

    // Whether the driver (of controller 1 or 2; may be null) goes to the
    // terminal, from the terminal's driver records, the download mode and
    // the user's answers; a Cancel in the overwrite confirmation sets the
    // message's stop.
    int DecideDriverDownload(TransferMessage* message, PLCDriver* driver, int mode, int controller);
    // Sends driver images: selection 0 both controllers' (the second is
    // slot 2's driver), 1 controller 1's, 2 controller 2's (no driver:
    // erases it). False with state 38 (or the user's 37) on failure.
    int DownloadDriver(TransferMessage* message, PLCDriver* driver, int selection);

    // Reads the project back into a temporary project and copies it over
    // this one only on success; from the verify walk the objects are not
    // moved into the screen. With the language-only option only the message
    // library is read.
    int Receive(TransferMessage* message, const TransferOptions& options, int fromVerify);
    // Whether the terminal holds exactly this project.
    int VerifyAgainstTerminal(TransferMessage* message, const TransferOptions& options);
    // The steps of a receive.
    virtual int ReceiveInto(TransferMessage* message, const TransferOptions& options, DProject* target, int fromVerify);
    virtual int ReceiveTextLibrary(TransferMessage* message, const TransferOptions& options);
    virtual int AfterReceive(TransferMessage* message, const TransferOptions& options, DProject* target);
    // Gives a received graphic block's object functions back to their
    // owners; answers how many could not be placed (duplicate owner ids and
    // functions no owner claims, which are deleted).
    int ReceiveDynamics(DBlock* block);
    // The "DC", "DS" and "PR" records; always true.
    int ReceiveDriverConfig(TransferMessage* message);
    int ReceiveDriverSlot(TransferMessage* message);
    int ReadProjectInfo(TransferMessage* message);
    // The display orientation the terminal's setup record reported (1
    // portrait, 0 landscape), -1 when it reported none.
    int GetReceivedOrientation() const { return m_receivedOrientation; }
    void SetReceivedOrientation(int orientation) { m_receivedOrientation = orientation; }

    // ----- state
    // The controller chosen with the Controller 1/2 commands; 1 when that
    // controller has no driver.
    int GetCurrentController() const override;
    void SetCurrentController(int slot) { m_currentController = slot; }
    int IsReceiving() const override { return m_receiving; }
    void SetReceiving(int flag) { m_receiving = flag; }
    // What the document objects ask of the current project.
    DocDriver* GetSlotDriver(int slot) const override;
    IONaming* GetSlotNaming(int slot) const override;
    DocTerminal* GetProjectTerminal() const override;
    int GetProjectSize() const override { return GetSize(); }
    std::vector<unsigned> GetMacroJumpTargets(int number) const override;

    void ResetDynamicsCounter() { m_dynamicsCounter = 0; }
    int GetIONotice() const { return m_ioNotice; }
    void SetIONotice(int flag) { m_ioNotice = flag; }
    const CString& GetInternalNamingConfig() const { return m_internalNaming.GetString(); }

    // Fields in enumeration order.
    SupportsLoadableField m_SupportsLoadable;
    PLCDriverField m_PLCDriver;
    PLCProtocolField m_PLCProtocol;
    PLCModelField m_PLCModel;
    FontField m_Font;
    PatternField m_Pattern;
    LineWidthField m_LineWidth;
    TextBlockFontSizeField m_TextBlockFontSize;
    GraphBlockZoomField m_GraphBlockZoom;
    DefaultObjectBgColorField m_DefaultObjectBgColor;
    DefaultObjectFgColorField m_DefaultObjectFgColor;
    IONamingField m_IONaming;
    TerminalField m_Terminal;
    CtrlUnitField m_CtrlUnit;
    CtrlUnitVersionField m_CtrlUnitVersion;
    ReverseField m_Reverse;
    DistrCompanyField m_DistrCompany;
    ProductNameField m_ProductName;
    ProductVersionField m_ProductVersion;
    ColorSchemeField m_ColorScheme;
    ShowTerminalAroundField m_ShowTerminalAround;
    UidField m_Uid;
    PwdField m_Pwd;
    TCPIPAdressField m_TCPIPAdress;
    TCPIPTransferPortField m_TCPIPTransferPort;
    TCPIPMACCtrlPortField m_TCPIPMACCtrlPort;
    DefaultTSNPStationField m_DefaultTSNPStation;
    UseAlarmStackField m_UseAlarmStack;
    PLCDriver2Field m_PLCDriver2;
    PLCProtocol2Field m_PLCProtocol2;
    PLCModel2Field m_PLCModel2;
    IONaming2Field m_IONaming2;
    ReUseIndexField m_ReUseIndex;

    // The form's parts in their order.
    struct BinaryPart;

private:
    std::vector<BinaryPart> BinaryParts();
    void StoreParts(CArchive& ar);
    void LoadParts(CArchive& ar);
    void ConstructCommon();
    void MarkValidity();
    void RefreshDriverFields();
    int ReadChildren(TextArchive& ar);
    // The message of LoadFromFile for a file cut short; empty for a whole
    // one.
    CString DescribeCutShortFile(const TextArchive& ar, const char* path) const;
    // Does the project take a child section of the kind into a part of its
    // own? Adopt makes a child read from the file that part.
    int AdoptsKind(int kind) const;
    void Adopt(std::unique_ptr<DBase> child);
    int BindDriversFromFields();

public:
    // Between the old controller settings of the setup and the drivers:
    // 1 moves the settings of an old file into the drivers, the port
    // selection and the connector configurations; 0 writes them back for a
    // model without driver download. Answers 1.
    int BindDrivers(int load);

private:
    // BindDrivers' two directions over the setup's old controller settings.
    struct LegacyControllerParts;
    void BindLoadedControllerSettings(const LegacyControllerParts& parts);
    void StoreControllerSettings(const LegacyControllerParts& parts);
    // The steps of the project check (Verify).
    int VerifyTrendCount(int result);
    int VerifyJumpTargets(int result, bool verifying);
    int VerifyCompoundIO(int result, bool verifying);
    int VerifyDualDrivers(int result, bool verifying);
    int VerifyUnicodeTextBlocks(int result, bool verifying);
    // Every text that refers to a language entry that does not exist is a
    // finding, named with its object.
    int VerifyTextEntries(int result, bool verifying);
    int VerifyTSNPStations(int result, bool verifying);
    int VerifyPortRules(int result, bool verifying);
    // Opens the driver of a selection for a slot, or a replacement with the
    // message; abandons with a user exception when there is none.
    PLCDriver* OpenDriverOrReplacement(const DriverSelection& selection, int slot, int& replaced);
    static int SlotIndex(int slot);
    // The language index: built when needed, and again when a table it
    // holds has left the library.
    void EnsureLanguageMaps();
    bool LanguageMapsValid() const;
    void SetMultiLanguageEnabled(int on);
    // The tables of all user languages in slot order.
    std::vector<DTextLibraryTable*> UserLanguageTables();
    // The user-language table of a slot, -1 for the current one.
    DTextLibraryTable* UserTableOf(int slot);
    uint32_t NextFreeTextIndex();
    // Adds a text given in both forms to every user language; with reuse, a
    // text equal in the form it was given in (the wide one when `byWide`)
    // answers its index instead.
    uint32_t AddUserTextForms(const CString& oem, const CStringW& wide, bool byWide, bool empty, int reuse);
    int SetUserTextForms(uint32_t index, const CString& oem, const CStringW& wide, int slot);
    // The block list while the terminal can judge blocks; null otherwise.
    DBlockContainer* BlockListToAdapt() const;
    // A list to adapt: at a terminal change always; after a file is read
    // only while the terminal has the encoder of its elements' kind.
    DBase* ListToAdapt(DBase* list, int kind, int change) const;
    // `change`: a terminal change (1) or a file just read (0).
    int Adapt(int apply, int change);
    // The parts' own adaptation; whether any part answered. `kept`, when
    // given, meets each block that stays right after the block's check
    // (DBlockContainer::RemoveUnsupportedThen), or every block when the
    // blocks are not checked.
    int AdaptParts(int apply, int change, ShellProgress* progress, const std::function<void(DBlock*)>& kept = nullptr);
    // ReduceColours; the blocks' own colours only with `blocks`.
    int ReduceColoursBeside(bool blocks);
    // What ComputeSize does with the blocks: size them as any part, let
    // each block's objects compute their lengths (RecalcObjectLengths)
    // just before the block is sized, or only sum the blocks' sizes (a
    // load's check sized them, Adapt).
    enum class BlockSizing { Size, LengthsFirst, Sum };
    void ComputeSizeWith(BlockSizing blocks);
    // The print-out: what the counting pass builds, and the sections.
    struct DocSection;
    void PrepareDocSections(const DocPrintOptions& options);
    void PlanDocSections(const DocPrintOptions* options, std::vector<DocSection>& sections);
    void CollectFields(std::vector<DMultiLangString*>& fields, std::vector<DBase*>* owners, bool keptCopies);
    // The language text of the index in a user-language table, put back
    // first when the index is retired; null when it is neither.
    DTextLibraryTextLang* HeldUserText(DTextLibraryTable* table, uint32_t index);
    // Takes the index out of every user language into the retired entries.
    void RetireUserText(uint32_t index);

    // Configuration text of the internal driver's naming; never written.
    IONaming2Field m_internalNaming;

    // The findings of the last project check run for the print-out.
    std::unique_ptr<CTestPointArray> m_printTests;
    // The block diagram made for the last print-out.
    std::shared_ptr<BlockDiagram> m_printDiagram;
    // The start screen below the cover's title.
    void printStartScreen(CPrintFormatter* formatter);
    // While the sections print: the page node and the sections.
    CPageData* m_printRoot = nullptr;
    const std::vector<DocSection>* m_printSections = nullptr;

    KeptSections m_kept;
    // What the load learnt of the file's end: the keyword of the last part
    // it read, whether that is the part always written last, whether the
    // file ends as the versions before the closing line ended it (with the
    // key line that part writes last), and the message of a file cut short.
    CString m_lastPartRead;
    int m_finalPartRead = 0;
    int m_endsAsWritten = 0;
    CString m_loadDamage;
    CString m_loadNotice;
    std::string m_linesAfterClosingLine;

    // The language index (none of it is written to the project file).
    std::map<int, DTextLibraryTable*> m_userLanguages;
    std::map<int, DTextLibraryTable*> m_builtInLanguages;
    std::map<int, DTextLibraryTable*> m_systemLanguages;
    static constexpr int kUserLanguageBase = 1000;
    static constexpr int kBuiltInLanguageBase = 1100;
    static constexpr int kSystemLanguageBase = 1200;
    static constexpr int kLanguageSlots = 10;
    int m_mapsBuilt = 0;
    int m_currentSlot = 0;
    DTextLibraryTable* m_currentUser = nullptr;
    DTextLibraryTable* m_currentSystem = nullptr;
    uint32_t m_lastIndex = 0;
    int m_converting = 0;
    // The entries made in this run (PurgeUnusedNewTexts), the entries
    // retired in this run with their texts in every user language, and the
    // block copies that editors keep.
    std::set<uint32_t> m_textsMade;
    std::map<uint32_t, UserTextCopies> m_retiredTexts;
    // The entries made in this run in the current language that no
    // language has taken a text of its own for: a text typed into one of
    // them goes to every language.
    std::set<uint32_t> m_freshTexts;
    std::vector<DBase*> m_keptBlockCopies;
    std::set<uint32_t>* m_writtenTexts = nullptr;
    // The changes to the entries' texts, counted, and noted with their
    // author and the text each left while editors keep block copies (from
    // the oldest copy's mark on).
    struct TextChange {
        uint64_t mark = 0;
        uint32_t table = 0; // the table's run identity
        uint32_t index = 0;
        const void* author = nullptr;
        std::unique_ptr<DTextLibraryTextLang> text;
    };
    void NoteTextChange(DTextLibraryTable* table, uint32_t index);
    uint64_t m_textChanges = 0;
    std::vector<TextChange> m_textChangeLog;
    std::vector<uint64_t> m_keptCopyMarks;
    const void* m_textAuthor = nullptr;
    const CarriedTexts* m_pastedTexts = nullptr;
    struct HeldTextAnswers {
        int holds = 0;
        int library = 0;
        int index = 0;
        int unicode = 0;
    };
    HeldTextAnswers m_heldTextAnswers;
    // Set while a project file is read: the objects made to read into take
    // the library's texts for their defaults and add none.
    int m_readingFile = 0;
    // The entries the values of the file refer to, while it is read; then
    // those of them the library lacks (a damaged file's, shown as deleted
    // texts). A new entry never takes one of those numbers: the values
    // that refer to it would show the new entry's text.
    std::vector<uint32_t> m_textReferencesRead;
    std::set<uint32_t> m_missingTextEntries;
    // Set while a load adapts the project it read: the load sizes it
    // afterwards, once.
    int m_sizingAfterLoad = 0;
    // Set by a load's check that reduced the colours of each block, let its
    // objects compute their lengths and sized it right after the block's
    // own check (Adapt): the load's sizing only sums the blocks' sizes.
    int m_blocksDoneAtCheck = 0;
    // The project's identity within the program run (a pasted value keeps
    // its index only inside the same project).
    uint32_t m_runIdentity = 0;

    uint16_t m_dynamicsCounter = 0;
    int m_currentController = 1;
    int m_receiving = 0;
    int m_receivedOrientation = -1;
    CDiaTransfer* m_transferDialog = nullptr;
    // A driver configuration text may span several "DC" frames.
    CString m_receivedConfig;
    int m_receivedConfigSlot = 1;
    // The record loop of a receive: a frame is dispatched to the part of
    // the target that reads it.
    int DispatchRecord(TransferMessage* message, DProject* target);
    // The first frame of a receive after the requests, or of the library.
    int ReceiveRecords(TransferMessage* message, DProject* target, bool libraryOnly, DTextLibrary* library);
    // A command message acknowledged by the terminal.
    int SendCommand(TransferMessage* message, int command, uint32_t extraTimeout);
    int m_ioNotice = 0;

    // The owned parts. Members go in the reverse of their declaration, so
    // these go first of all, in this order read upwards: the terminal, the
    // naming objects, the lists (blocks first), the setup and the rest, the
    // drivers, and last the language tool.
    std::unique_ptr<CLangTool> m_pLangTool;
    std::unique_ptr<PLCDriver> m_pDriver[3];
    // Made when a scheme is loaded; never written.
    std::unique_ptr<DColorScheme> m_pColorScheme;
    std::unique_ptr<CLangChange> m_pLangChange;
    std::unique_ptr<DUnicodeCharacters> m_pUnicodeCharacters;
    std::unique_ptr<DSetupRecipeSignals> m_pRecipeSignals;
    std::unique_ptr<DMacrosContainer> m_pMacrosContainer;
    std::unique_ptr<DBlockDiagramSettings> m_pBlockDiagramSettings;
    std::unique_ptr<DZPPrinterSetup> m_pPrinterSetup;
    std::unique_ptr<DDocHeader> m_pDocHeader;
    std::unique_ptr<DTextLibrary> m_pTextLibrary;
    std::unique_ptr<DDriverConfig> m_pDriverConfig[3];
    std::unique_ptr<DTextStripContainer> m_pTextStripContainer;
    std::unique_ptr<DPassword> m_pPassword;
    std::unique_ptr<DSetup> m_pSetup;
    std::unique_ptr<DLoggerContainer> m_pLoggerContainer;
    std::unique_ptr<DDDXContainer> m_pDDXContainer;
    std::unique_ptr<DTimeChContainer> m_pTimeChContainer;
    std::unique_ptr<DAlarmGroupContainer> m_pAlarmGroupContainer;
    std::unique_ptr<DSymbolContainer> m_pSymbolContainer;
    std::unique_ptr<DLEDContainer> m_pLEDContainer;
    std::unique_ptr<DKeyContainer> m_pKeyContainer;
    std::unique_ptr<DAlarmContainer> m_pAlarmContainer;
    std::unique_ptr<DBlockContainer> m_pBlockContainer;
    std::unique_ptr<IONamingDrvInt> m_pIONaming[3];
    std::unique_ptr<IORefRange> m_pRefRange;
    std::unique_ptr<Terminal> m_pTerminal;
};
