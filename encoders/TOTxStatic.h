#pragma once
// The encoders of the fixed text of text blocks: the static character
// (kind 69) and the static string (kind 70). The text-block encoder frames
// them: raw bytes of a character stream on the first models, "CH" records
// on the VOX90 and the first K model, "ST" records from then on.

#include "docmodel/ObjectKinds.h"
#include "encoders/TOTxObject.h"

class DTxStaticString;

// The first models: the character itself, no record code and no position.
class TOTxStaticChar : public TOTxFamily<kKindTxStaticChar, 1, ""> {
public:
    using TOTxFamily::TOTxFamily;

    // Nothing for NUL or a line feed, else the character's text.
    int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) override;
    // The first byte of the field (0 for an empty one).
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override;

protected:
    // NUL and a line feed show nothing: no text follows the position.
    static bool ShowsNothing(char c) { return c == 0 || c == '\x0A'; }
};

// Row, column, then the character.
class TOTxStaticChar_90 : public TOTxStaticChar {
public:
    using TOTxStaticChar::TOTxStaticChar;

    // 4; 0 for NUL or a blank, which the terminal does not keep.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "CH"; }

    int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) override;
    // A missing or empty row or column gives 0.
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override;
};

// The K series: the text may be a library reference; an empty field keeps
// what is there.
class TOTxStaticChar_K700 : public TOTxStaticChar_90 {
public:
    using TOTxStaticChar_90::TOTxStaticChar_90;

    // The per-object sizes, and for an object its text + 1.
    int GetSize(const DBase* object) override;
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override;
};

class TOTxStaticString : public TOTxObject {
public:
    static constexpr int kKind = kKindTxStaticString;
    using TOTxObject::TOTxObject;

    // 0 where the model counts no object sizes; else the position, the
    // text and the per-object sizes (a text of n characters: n + 9).
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "ST"; }

    // A static string has no settings of its own.
    virtual void SetDefaults(DTxStaticString*) {}

    // Row, column, text.
    int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) override;
    // Row and column preset to 0; each field kept only when not empty.
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override;
};
