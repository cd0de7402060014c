#pragma once
// The message-library encoders. A table goes to the terminal as one "TL"
// message that continues over as many frames as its texts need; its name
// carries the table number ("LIB0005" on models with multi-language texts,
// "LIB.005" on the others). The table encoder checks and sizes whole
// tables, the text encoder writes, reads, checks and sizes one text of
// either kind: a text of a message table (a multi-language value) or a
// text of a language table (8-bit, or UTF-16 sent as hex digits).

#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"
#include "encoders/UnicodeTableQuery.h"

#include <cstdint>
#include <functional>

class DDataField;
class DMultiLangString;
class DTextLibraryTable;
class DTextLibraryText;
class DTextLibraryTextLang;

// Whether the model has multi-language texts (a multi-language setup).
int HasMultiLanguageTexts(Terminal* terminal);

class TOTextLibraryTable : public TObject, public UnicodeTableQuery {
public:
    static constexpr int kKind = kKindTextLibraryTable;
    using TObject::TObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // The table's own bytes; its texts count on their own.
    int GetSize(const DBase* object) override;
    // The UniCode flag only where the tables take Unicode texts.
    int IsFieldApplicable(const DDataField* field) override;

    // The number of a message table, the description, then a Unicode table
    // that the model cannot take, then the size of a language table: the
    // first error code with its field, 0 when all pass.
    virtual int Verify(DTextLibraryTable* table, DDataField*& offending);
    // Whether the model's tables take the table as it is: a Unicode table
    // only where they take Unicode texts. Anywhere else its texts would
    // travel, and show, as strings of hex digits.
    int TakesTable(const DTextLibraryTable& table);
    // kErrInvalidCharacter for a control character, kErrStringTooLong when longer than the limit.
    virtual int ValidateDescr(const DTextLibraryTable& table);
    // Message tables 0-999, else kErrValueOutOfRange.
    virtual int ValidateNo(const DTextLibraryTable& table);
    virtual void ResetNo(DTextLibraryTable* table);
    // The whole "TL" message of a table: the header, the texts in ascending
    // index order over as many frames as they need, the end mark. Built-in
    // system languages are the terminal's own and not sent (true). False,
    // with state 38, when a frame could not be sent, a text does not fit an
    // empty frame or the model does not take the table (TakesTable), of
    // which nothing is sent.
    virtual int WriteTable(TransferMessage* message, DTextLibraryTable* table);
    // A received frame: the header when the transfer has no current table
    // yet, then every text up to the end mark; a text already held under
    // its index is kept. False when the header cannot be read or a text is
    // damaged (state 41).
    virtual int ReadTable(TransferMessage* message, DTextLibraryTable* table);
    virtual int GetMaxTexts() { return 512; }
    // 150 with multi-language texts, else 40.
    virtual int GetMaxDescrLength();
    virtual int GetMaxLanguageTableSize() { return 0x4000; }
    virtual int HasUnicodeFlag() { return SupportsUnicode(); }
    int SupportsUnicode() override { return 0; }

    CString GetTableName(uint32_t number);
    // The number of a received table name; -1 when it names none.
    int ParseTableName(const char* name);

protected:
    // Appends one piece of the message; when it does not fit, the frame
    // goes out and the piece is written again into the next frame.
    int WriteFitting(TransferMessage* message, const std::function<bool()>& write);
};

// A description as long as the display is wide when the model has no
// multi-language texts.
class TOTextLibraryTable_K200 : public TOTextLibraryTable {
public:
    using TOTextLibraryTable::TOTextLibraryTable;
    int GetMaxDescrLength() override;
};

class TOTextLibraryTable_K3600 : public TOTextLibraryTable {
public:
    using TOTextLibraryTable::TOTextLibraryTable;
    int GetMaxLanguageTableSize() override { return 0x10000; }
};

class TOTextLibraryTable_K3600_610 : public TOTextLibraryTable_K3600 {
public:
    using TOTextLibraryTable_K3600::TOTextLibraryTable_K3600;
    int SupportsUnicode() override { return 1; }
};

class TOTextLibraryTable_K7900 : public TOTextLibraryTable {
public:
    using TOTextLibraryTable::TOTextLibraryTable;
    int GetMaxLanguageTableSize() override { return 0x20000; }
};

class TOTextLibraryTable_K7900_610 : public TOTextLibraryTable_K7900 {
public:
    using TOTextLibraryTable_K7900::TOTextLibraryTable_K7900;
    int SupportsUnicode() override { return 1; }
};

class TOTextLibraryText : public TObject {
public:
    static constexpr int kKind = kKindTextLibraryText;
    using TObject::TObject;

    // By the text's kind: a message text or a language text.
    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase* object) override;

    // A language text: its text (the UTF-16 one of a Unicode text), then
    // its index.
    virtual int Verify(DTextLibraryTextLang* text, DDataField*& offending);
    // A message text: its multi-language value is checked where it is
    // used, so nothing is found here.
    virtual int VerifyPlain(DTextLibraryText* text, DDataField*& offending);
    // Indexes below 0x10000, else kErrValueOutOfRange.
    virtual int ValidateIndex(uint32_t index);
    // kErrStringTooLong when too long; each unit the terminal font lacks enters the
    // check list with the text's place and makes the answer kErrInvalidCharacter.
    virtual int ValidateTextW(const DTextLibraryTextLang& text);
    // kErrInvalidCharacter for a control character, kErrStringTooLong when too long.
    virtual int ValidateText(const CString& text);
    virtual int ValidateMultiLangText(const DMultiLangString& text);
    virtual int GetSizeLang(const DTextLibraryTextLang& text);
    virtual int GetSizePlain(const DTextLibraryText& text);
    virtual void SetDefaultsPlain(DTextLibraryText* text);
    virtual void SetDefaultsLang(DTextLibraryTextLang* text);
    virtual int WriteLang(TransferMessage* message, DTextLibraryTextLang& text);
    virtual int WritePlain(TransferMessage* message, DTextLibraryText& text);
    // A Unicode text arrives as four hex digits per unit; any other form
    // is refused (state 41).
    virtual int ReadLang(TransferMessage* message, DTextLibraryTextLang& text);
    virtual int ReadPlain(TransferMessage* message, DTextLibraryText& text);
    // 150 with multi-language texts, else 40.
    virtual int GetMaxTextLength();

private:
    // Writes or reads the text by its kind; 0 for another object.
    int Transfer(TransferMessage* message, DBase* object, bool write);
};

// Texts as long as the display is wide when the model has no
// multi-language texts.
class TOTextLibraryText_K200 : public TOTextLibraryText {
public:
    using TOTextLibraryText::TOTextLibraryText;
    int GetMaxTextLength() override;
};
