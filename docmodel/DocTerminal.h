#pragma once
// What document objects ask of a terminal model and of its object encoders.
// The terminal models (Terminal, in terminals/) and the encoders (TObject,
// in encoders/) implement these; docmodel and the layer beside it (drivers,
// transfer) see the models only through them.
//
// The current terminal (the current project's, or another one while the
// document is asked what that model supports) and the conversion terminal
// (the model a terminal change converts from) are held here, once for the
// process; the typed accessors of project/Globals.h read the same values.

#include "platform/base/CString.h"

#include <memory>

class DBase;
class DFFixedFont;
class DFFont;
class DFSecurityLevel;
class TransferMessage;

class DocEncoder {
public:
    virtual ~DocEncoder() = default;
    // Writes the object's record into a download message; 0 on failure.
    virtual int Write(TransferMessage* message, DBase* object) = 0;
    // Reads the object's fields back from a received record.
    virtual int Read(TransferMessage* message, DBase* object) = 0;
    // The bytes the object takes in the terminal.
    virtual int GetSize(const DBase* object) = 0;
};

class DocTerminal {
public:
    virtual ~DocTerminal() = default;

    // The encoder of an object kind; null when the model has no such object.
    virtual DocEncoder* GetObjectEncoder(int kind) = 0;
    // The model names an encoder class for the kind that no factory makes:
    // objects of the kind can be neither checked nor dropped.
    virtual int IsObjectKindUnjudged(int kind)
    {
        (void)kind;
        return 0;
    }
    // The record code of the object's download record; null for none.
    virtual const char* GetObjectRecordCode(const DBase* object) = 0;
    // The family name the driver libraries know the model by.
    virtual CString GetDriverFamily() const = 0;
    // The project memory of the terminal, in bytes.
    virtual long GetMemorySize() const = 0;
    virtual int IsDatatypeSupported(unsigned long mask) const = 0;
    virtual int SupportsDriverDownload() const = 0;
    virtual int HasTouchScreen() = 0;

    // Colours, security levels and fonts: each Validate answers 0 when the
    // value fits the model, else the error code of the finding.
    virtual int GetMaxColorIndex() = 0;
    // Whether objects take their colours from the project's colour scheme.
    virtual int UsesSchemeColors() = 0;
    virtual int SupportsSecurityLevels() = 0;
    virtual int ValidateSecurityLevel(const DFSecurityLevel& level) = 0;
    virtual int SupportsResizableFonts() const = 0;
    virtual int ValidateFont(const DFFont& font) = 0;
    virtual int ValidateFixedFont(const DFFixedFont& font) = 0;

    // The edition of the program the model belongs to.
    virtual int HasNoRestriction() const = 0;
    virtual int IsTalvenEdition() const = 0;
    virtual int IsQuooEdition() const = 0;
    virtual int IsKpvEdition() const = 0;
    virtual int IsLxEdition() const = 0;
    virtual int IsRwEdition() const = 0;
    virtual int IsLsEdition() const = 0;
};

// The current terminal; null when there is none. The setter answers the
// previous one.
DocTerminal* GetCurrentDocTerminal();
DocTerminal* SetCurrentDocTerminal(DocTerminal* terminal);
// The terminal being converted for while a terminal change is in progress;
// null otherwise. The setter stores and answers its argument.
DocTerminal* GetConversionDocTerminal();
DocTerminal* SetConversionDocTerminal(DocTerminal* terminal);

// A new terminal of a model id, made by the registry of the terminal models
// (which installs itself as the maker); null for an id it does not make.
std::unique_ptr<DocTerminal> CreateDocTerminal(int modelId);
using DocTerminalMaker = std::unique_ptr<DocTerminal> (*)(int modelId);
void SetDocTerminalMaker(DocTerminalMaker maker);
