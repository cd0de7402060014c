/*
 * Declares the printer settings as small enumeration types wrapped in fields that question the
 * encoder. A choice has two layers: its Type fixes the table, the keyword and the start value, and
 * its Field adds the support and value questions through DSetupField. The two orientation fields
 * share one table and differ in keyword and start value. A new object first gets these start
 * values, then the encoder's defaults on top.
 */
#pragma once
// The printer the terminal drives itself (alarm and report printing, screen
// dumps): handshake, line ending, page length and, on models with graphic
// printing, graphic size, orientations, printer type and connection, paper
// and screen-dump colours, and a controller signal that disables it. The
// model's printer encoder answers which of them it has.

#include "docmodel/DFEnumTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

// Portrait or landscape.
class OrientationField : public DEnumFamily {
public:
    enum : int { Portrait = 1, LandScape = 2 };
    explicit OrientationField(int value) : DEnumFamily(value) {}

protected:
    const EnumArray& GetTable() const override;
};

class DSetupPrinter : public DSetupObject {
    DECLARE_SERIAL(DSetupPrinter)
    DECLARE_FIELD_LEVEL(DSetupPrinter, DSetupObject)
public:
    // Declared ahead of the field types because they take it as a template argument, which must
    // already be known at that point of the class body.
    static constexpr int KIND = kKindSetupPrinter;
    // Except in NewLine, the values begin at 1, which leaves 0 free for a field with no entry
    // chosen.
    enum Handshake : int { XonXoff = 1, RtsCts = 2 };
    enum NewLine : int { CRLF = 0, CR = 1, LF = 2, NoNewLine = 3 };
    enum GrSize : int { Single = 1, Double = 2, Triple = 3, Quadruple = 4 };
    enum PrinterType : int { NoPrinter = 1, StandardText = 2, HPPCL5 = 3 };
    enum PrinterPort : int { NoProtTranspPrinter = 1, Centronics = 2 };
    enum ScreenDump : int { Normal = 1, Inverted = 2 };

    // An enumeration of this class with its own table.
    template <const EnumArray& (*Table)()>
    class Choice : public DEnumFamily {
    public:
        explicit Choice(int value) : DEnumFamily(value) {}

    protected:
        // The table comes from the template argument, so each table gives a type of its own and
        // the objects store no pointer to it.
        const EnumArray& GetTable() const override { return Table(); }
    };
    // These are static because Choice takes a plain function pointer, which a non-static member
    // function cannot give.
    static const EnumArray& HandshakeTable();
    static const EnumArray& NewLineTable();
    static const EnumArray& GrSizeTable();
    static const EnumArray& PrinterTypeTable();
    static const EnumArray& PrinterPortTable();
    static const EnumArray& PaperTypeTable();
    static const EnumArray& ScreenDumpTable();

// GrSize, for instance, becomes GrSizeType and GrSizeField. The start value sits in a default
// constructor because DSetupField builds a candidate of the field class without arguments for each
// text it checks against the encoder.
#define PNF_PRINTER_CHOICE(name, key, table, initial)                                                                  \
    struct name##Type : Choice<&table> {                                                                               \
        name##Type() : Choice<&table>(initial) {}                                                                      \
        const char* GetKeyword() const override { return key; }                                                        \
    };                                                                                                                 \
    struct name##Field : DSetupField<name##Field, name##Type, KIND, SETUP_SUPPORT | SETUP_VALUE> {}
    PNF_PRINTER_CHOICE(Handshake, "Handshake", HandshakeTable, RtsCts);
    // CR/LF is 0: the excluded value is -1.
    struct NewLineType : Choice<&NewLineTable> {
        NewLineType() : Choice<&NewLineTable>(CRLF) {}
        const char* GetKeyword() const override { return "NewLine"; }
        // The macro has no place for this override, so the type is written out by hand.
        int GetExcludedValue() const override { return -1; }
    };
    struct NewLineField : DSetupField<NewLineField, NewLineType, KIND, SETUP_SUPPORT | SETUP_VALUE> {};
    struct PageLengthField : DSetupField<PageLengthField, DUnsigned, KIND, SETUP_SUPPORT | SETUP_VALUE> {
        const char* GetKeyword() const override { return "PageLength"; }
    };
    PNF_PRINTER_CHOICE(GrSize, "GrSize", GrSizeTable, Single);
    struct GrOrientationType : OrientationField {
        GrOrientationType() : OrientationField(LandScape) {}
        const char* GetKeyword() const override { return "GrOrientation"; }
    };
    struct GrOrientationField : DSetupField<GrOrientationField, GrOrientationType, KIND, SETUP_SUPPORT | SETUP_VALUE> {
    };
    struct TextOrientationType : OrientationField {
        TextOrientationType() : OrientationField(Portrait) {}
        const char* GetKeyword() const override { return "TextOrientation"; }
    };
    struct TextOrientationField
        : DSetupField<TextOrientationField, TextOrientationType, KIND, SETUP_SUPPORT | SETUP_VALUE> {};
    // 0 is no entry of this table or the next three, whose values begin at 1, so these fields
    // start without a choice until the encoder's defaults or a file set one.
    PNF_PRINTER_CHOICE(PrinterType, "PrinterType", PrinterTypeTable, 0);
    PNF_PRINTER_CHOICE(PrinterPort, "PrinterPort", PrinterPortTable, 0);
    PNF_PRINTER_CHOICE(PaperType, "PaperType", PaperTypeTable, 0);
    PNF_PRINTER_CHOICE(ScreenDump, "ScreenDump", ScreenDumpTable, 0);
#undef PNF_PRINTER_CHOICE
    // A bit address; empty passes.
    struct IOPrinterDisableField : DSetupField<IOPrinterDisableField, DIOValue, KIND, SETUP_SUPPORT | SETUP_VALUE> {
        const char* GetKeyword() const override { return "IOPrinterDisable"; }
    };

    // The members are complete when the body runs, so the encoder can set any of them. Without an
    // encoder the start values stay, such as RtsCts for the handshake.
    DSetupPrinter() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    // The new object holds the model's defaults; none of this object's values are carried over.
    DBase* CreateSameType() const override { return new DSetupPrinter; }
    // The generic field list under the display name.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // Each member from here on also stands in the list of EnumFields.
    HandshakeField m_Handshake;
    NewLineField m_NewLine;
    PageLengthField m_PageLength;
    GrSizeField m_GrSize;
    GrOrientationField m_GrOrientation;
    TextOrientationField m_TextOrientation;
    PrinterTypeField m_PrinterType;
    PrinterPortField m_PrinterPort;
    PaperTypeField m_PaperType;
    ScreenDumpField m_ScreenDump;
    IOPrinterDisableField m_IOPrinterDisable;
};

// The current project's printer settings; null without them.
DSetupPrinter* GetSetupPrinter();
