#pragma once
// The project's symbol library: its bitmap symbols in list order. Graphic
// objects name the symbols they show; the library finds symbols by name,
// adds and deletes them for the symbol manager and editor, decides which
// symbols the project's objects use, sends the used ones to the terminal
// and receives them back, compares two libraries, makes the names fit a
// model whose names are case-insensitive, and prints itself.
//
// Names compare exactly, or without regard to case where the current
// model's symbol encoder says so (TOSymbol::UpperCaseNames). Objects keep
// only the name text: deleting or renaming a symbol leaves them naming a
// symbol that is no longer there.

#include "docmodel/DContainer.h"
#include "docmodel/ObjectKinds.h"

class DSymbol;

class DSymbolContainer : public DContainer {
    DECLARE_SERIAL(DSymbolContainer)
public:
    DSymbolContainer() = default;

    // ----- document object operations
    void CopyFrom(const DBase* source) override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindSymbolContainer; }
    // Compares the used symbols (the count, then each with the other
    // library's symbol of its name).
    int IsEqual(const DBase* other) override;
    // Sends the used symbols, the last in the list first, each in one
    // symbol message of as many frames as it needs.
    int Download(TransferMessage* message) override;
    // Receives one frame of a symbol message.
    int Upload(TransferMessage* message) override;
    DBase* CreateSameType() const override { return new DSymbolContainer; }
    // Drops what the model does not support; with remove set on a model of
    // case-insensitive names, also makes the names unique regardless of
    // case (abc and ABC become ABC and ABC1).
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    // The print options' "PrintSymbol".
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int AcceptsType(int kind) const override { return kind == kKindSymbol ? 1 : 0; }

    // A new default symbol (the library's element factory).
    virtual DSymbol* CreateElement() const;
    // For a built-in symbol its name as the model writes it; else the
    // display name of the library's symbol of that name; else empty.
    virtual CString GetSymbolDisplayText(const char* name) const;
    // For a built-in symbol its name as the model writes it; else the name
    // of the library's symbol whose long name (where the model uses long
    // names) or name is the text; else empty.
    virtual CString GetSymbolName(const char* displayText) const;

    // The first symbol of that name (by the model's case rule); null when
    // none.
    DSymbol* FindSymbol(const char* name) const;
    // The first symbol of that long name; null at once when the library is
    // empty or the model uses no long names.
    DSymbol* FindSymbolByLongName(const char* text) const;
    DSymbol* GetAtIndex(int index) const;
    // Appends a copy of the template (its bitmap converted for the current
    // display); null, and nothing changed, when a symbol of its name exists.
    DSymbol* AddSymbol(const DSymbol* symbol);
    // Removes and deletes the symbol; false when the library does not hold
    // it.
    int DeleteSymbol(DSymbol* symbol);
    // Marks each symbol used or unused by the symbol names that the objects
    // of the owning project (else the current one) show, and answers how
    // many are used.
    int CountUsedSymbols();

    // Whether two names are the same by the current model's case rule.
    static bool SameName(const char* a, const char* b);

private:
    // During a usage count: an analog property picks the symbol, so every
    // symbol counts as used.
    int m_allUsed = 0;
};

// The current project's symbol library; null without a project.
DSymbolContainer* GetSymbolContainer();

// Whether a symbol name exists: one of the model's built-in symbols, or a
// symbol of the current project's library.
bool SymbolExists(const char* name);

// The size at which a named symbol is shown by its own size: a built-in
// symbol of the model has its picture's size (loaded once), a symbol of
// the project's library its XSize and YSize; an empty or unknown name
// counts as 10 x 10 pixels. Always 1.
int GetSymbolSize(const char* name, int& width, int& height);
