#pragma once
// The printer encoder family (kind 83): which printer settings the model
// has, their checks and defaults, and the codes of the enumerated settings
// in the setup record, which carries the printer's fields. The family
// sends no record of its own.

#include "encoders/TOSetupObject.h"

class DIOValue;
class DUnsigned;

class TOSetupPrinter : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    // Encode and Decode: nothing to send or read.
    int Write(TransferMessage* message, DBase* printer) override { return Encode(message, printer); }
    int Read(TransferMessage* message, DBase* printer) override { return Decode(message, printer); }

    // Which settings the model has (1) or lacks (0); this family has the
    // page length, the line ending and the handshake.
    virtual int HasIOPrinterDisable(const DDataField* field);
    virtual int HasScreenDump(const DDataField* field);
    virtual int HasPaperType(const DDataField* field);
    virtual int HasPrinterPort(const DDataField* field);
    virtual int HasPrinterType(const DDataField* field);
    virtual int HasTextOrientation(const DDataField* field);
    virtual int HasGrOrientation(const DDataField* field);
    virtual int HasGrSize(const DDataField* field);
    virtual int HasPageLength(const DDataField* field);
    virtual int HasNewLine(const DDataField* field);
    virtual int HasHandshake(const DDataField* field);

    // The line ending, the handshake and the page length; then the
    // graphic size, the graphic orientation and the disabling signal where
    // the model has them: the first refusal with its field.
    virtual int Validate(DBase* printer, DDataField*& offending);

    // A bit address the controller driver accepts; empty passes.
    virtual int CheckIOPrinterDisable(const DIOValue& io);
    // The checks of the settings this family lacks answer kErrAccepted.
    virtual int CheckScreenDump(const DEnumerated& value);
    virtual int CheckPaperType(const DEnumerated& value);
    virtual int CheckPrinterPort(const DEnumerated& value);
    virtual int CheckPrinterType(const DEnumerated& value);
    virtual int CheckTextOrientation(const DEnumerated& value);
    virtual int CheckGrOrientation(const DEnumerated& value);
    virtual int CheckGrSize(const DEnumerated& value);
    // At most 999 lines (kErrValueTooLarge).
    virtual int CheckPageLength(const DUnsigned& value);
    // "CR/LF", "CR", "LF" or "None" (kErrEntryNotValid).
    virtual int CheckNewLine(const DEnumerated& value);
    // "XON/XOFF" or "RTS/CTS" (kErrEntryNotValid).
    virtual int CheckHandshake(const DEnumerated& value);

    // "CR/LF", 60 lines, "XON/XOFF".
    void SetDefaults(DBase* printer) override;

    virtual int Encode(TransferMessage*, DBase*) { return 1; }
    virtual int Decode(TransferMessage*, DBase*) { return 1; }

    // The codes of the setup record. A setting the family lacks encodes
    // as 0 and decodes to no change.
    virtual int EncodeScreenDump(int value);
    virtual int EncodePaperType(int value);
    virtual int EncodePrinterPort(int value);
    virtual int EncodePrinterType(int value);
    virtual int EncodeOrientation(int value);
    // "Single" 0, "Quadrouple" 2, anything else 1.
    virtual int EncodeGrSize(int value);
    // "XON/XOFF" 0, anything else 1.
    virtual int EncodeHandshake(int value);
    // "CR" 1, "LF" 2, "None" 3, anything else 0.
    virtual int EncodeNewLine(int value);
    // Each stores the value of a code; a code outside the list stores the
    // list's fallback.
    virtual void DecodeScreenDump(int code, DEnumerated& field);
    virtual void DecodePaperType(int code, DEnumerated& field);
    virtual void DecodePrinterPort(int code, DEnumerated& field);
    virtual void DecodePrinterType(int code, DEnumerated& field);
    virtual void DecodeOrientation(int code, DEnumerated& field);
    virtual void DecodeGrSize(int code, DEnumerated& field);
    virtual void DecodeHandshake(int code, DEnumerated& field);
    virtual void DecodeNewLine(int code, DEnumerated& field);

    // The setup-object hooks: each printer field asks its Has operation
    // and its check.
    int IsFieldApplicable(const DDataField* field) override;
    int CheckField(const DDataField* candidate) override;
    int Verify(DBase* printer, DDataField*& offending) override { return Validate(printer, offending); }
};

// The disabling signal too.
class TOSetupPrinter_TALVEN20 : public TOSetupPrinter {
public:
    using TOSetupPrinter::TOSetupPrinter;
    int HasIOPrinterDisable(const DDataField*) override { return 1; }
};

// Graphic prints: their size (single, double or fourfold) and orientation.
class TOSetupPrinter_90_11 : public TOSetupPrinter {
public:
    using TOSetupPrinter::TOSetupPrinter;
    int HasGrSize(const DDataField*) override { return 1; }
    int HasGrOrientation(const DDataField*) override { return 1; }
    int CheckGrSize(const DEnumerated& value) override;
    int CheckGrOrientation(const DEnumerated& value) override;
    // Double size, portrait.
    void SetDefaults(DBase* printer) override;
    // "Landscape" 1, anything else 0.
    int EncodeOrientation(int value) override;
    void DecodeOrientation(int code, DEnumerated& field) override;
};

// The disabling signal too.
class TOSetupPrinter_TALVEN30 : public TOSetupPrinter_90_11 {
public:
    using TOSetupPrinter_90_11::TOSetupPrinter_90_11;
    int HasIOPrinterDisable(const DDataField*) override { return 1; }
};

// The printer type, its connection, the paper, the text orientation and
// the screen-dump colours; no graphic size.
class TOSetupPrinter_K900 : public TOSetupPrinter_90_11 {
public:
    using TOSetupPrinter_90_11::TOSetupPrinter_90_11;
    int HasScreenDump(const DDataField*) override { return 1; }
    int HasPaperType(const DDataField*) override { return 1; }
    int HasPrinterPort(const DDataField*) override { return 1; }
    int HasPrinterType(const DDataField*) override { return 1; }
    int HasTextOrientation(const DDataField*) override { return 1; }
    int HasGrSize(const DDataField*) override { return 0; }

    // The checks of the family, then the printer type, its connection,
    // the paper, the text orientation and the screen dump.
    int Validate(DBase* printer, DDataField*& offending) override;
    int CheckScreenDump(const DEnumerated& value) override;
    int CheckPaperType(const DEnumerated& value) override;
    int CheckPrinterPort(const DEnumerated& value) override;
    // A PCL printer needs the parallel printer card, which the model's
    // card slots must take (kErrEntryNotValid).
    int CheckPrinterType(const DEnumerated& value) override;
    int CheckTextOrientation(const DEnumerated&) override { return 0; }
    // A standard text printer on the no-protocol port, A4, landscape
    // graphics, portrait text, normal screen dumps.
    void SetDefaults(DBase* printer) override;

    int EncodeScreenDump(int value) override;
    int EncodePaperType(int value) override;
    int EncodePrinterPort(int value) override;
    int EncodePrinterType(int value) override;
    void DecodeScreenDump(int code, DEnumerated& field) override;
    void DecodePaperType(int code, DEnumerated& field) override;
    void DecodePrinterPort(int code, DEnumerated& field) override;
    void DecodePrinterType(int code, DEnumerated& field) override;
};

// The disabling signal too.
class TOSetupPrinter_TALVEN70 : public TOSetupPrinter_K900 {
public:
    using TOSetupPrinter_K900::TOSetupPrinter_K900;
    int HasIOPrinterDisable(const DDataField*) override { return 1; }
};

// Every printer setting: the graphic size again, single by default, with
// portrait graphics.
class TOSetupPrinter_K700_400 : public TOSetupPrinter_TALVEN70 {
public:
    using TOSetupPrinter_TALVEN70::TOSetupPrinter_TALVEN70;
    int HasGrSize(const DDataField*) override { return 1; }
    void SetDefaults(DBase* printer) override;
};
