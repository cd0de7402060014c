#pragma once
// The firmware generations of the K-series. A generation changes the same
// operations in every model line that has it, so each generation is written
// once here, as a class template over the previous class of the model's own
// line: a member class such as VOXK700_600 derives from
// Generation600<VOXK700_500, K700Line> and adds only its identity and what
// the model itself changes. The layer keeps the member's place in the one
// chain of model classes.
//
// Two model lines have these generations and differ in a few encoder classes
// and in the number of the resizable font: the K700 line (K700, K710, K900,
// K900VT, K910 and the touch models derived from the K710) and the K300
// line (K300, K600). The small text models (K100, K150, K150ET) and the
// K200 have a generation 6.00 of their own.

#include "docmodel/DFFont.h"
#include "docmodel/TextLiteral.h"
#include "terminals/EncoderTable.h"
#include "terminals/ModelRules.h"
#include "terminals/PortRules.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <memory>
#include <span>

using EncoderRows = std::span<const EncoderTable::Row>;

struct K700Line {
    static constexpr int kResizableFont = 127;
    // Generation 6.00 brings 256 colours.
    static constexpr bool kColors256 = true;
    // The font table from generation 6.10 on.
    static constexpr FontTable kFontTable610 = FontTable::B;
    // From generation 6.10 the run/transfer switching is offered, not forced.
    static constexpr bool kOffersAutoSwitch610 = true;
    static EncoderRows Rows500();
    static EncoderRows Rows600();
    static EncoderRows Rows610();
};

struct K300Line {
    static constexpr int kResizableFont = 32;
    static constexpr bool kColors256 = false;
    // Generation 6.10 adds the 12x16 font.
    static constexpr FontTable kFontTable610 = FontTable::A;
    static constexpr bool kOffersAutoSwitch610 = false;
    static EncoderRows Rows500();
    static EncoderRows Rows600();
    static EncoderRows Rows610();
};

// The rows every member of a layer shares.
EncoderRows Generation400Rows();
EncoderRows Generation500Rows();
EncoderRows Generation600Rows();
EncoderRows SmallGeneration600Rows();
// The record codes of the object functions (generation 6.00), compared
// exactly.
std::span<const RecordCodeKind> Generation600RecordCodes();

// Generation 4.00 of the K700 line (K700, K710, K900): the controller driver
// travels with the project, every stored driver is accepted, addresses are
// written in the system's own form, and the TCP/IP command prompt ("CP",
// any letter case) is read back. With withSystemMonitor the layer also makes
// 992 a (graphic) system block and reads "SN" in any letter case.
template <class Base, bool withSystemMonitor>
class Generation400 : public Base {
public:
    int GetIORefSize() const override { return 18; }
    int AutoSwitchByDefault() const override { return 1; }
    int GetDefaultDriver(CString& file, CString& title, CString& family) const override
    {
        return SetFxCpuDefaultDriver(file, title, family);
    }
    int AcceptsStoredDriver(const DriverSelection&) const override { return 1; }
    int SupportsDriverDownload() const override { return 1; }
    int UsesOwnIOForm() const override { return 1; }
    int IsPortKindAvailable(int portKind) override { return PortRules::IsK700LinePortKind(portKind); }
    int GetPortFunctionFlags(int function, int portKind) override
    {
        return PortRules::Generation400Flags(*this, function, portKind);
    }
    int IsSystemBlockNo(int number) const override
    {
        return Base::IsSystemBlockNo(number) || (withSystemMonitor && number == this->GetGraphicSystemBlockNo());
    }
    int IsGraphicSystemBlockNo(int number) const override
    {
        if (withSystemMonitor)
            return number == this->GetAlarmBlockNo() || number == this->GetGraphicSystemBlockNo();
        return Base::IsGraphicSystemBlockNo(number);
    }
    int GetKindOfRecordCode(const char* code) override
    {
        static const RecordCodeKind codes[] = {{"CP", 61}, {"SN", 59}};
        const std::span<const RecordCodeKind> own(codes, withSystemMonitor ? 2 : 1);
        if (const int kind = FindRecordCodeKind(own, code, true))
            return kind;
        return Base::GetKindOfRecordCode(code);
    }

protected:
    const EncoderTable& GetEncoderTable() const override
    {
        static const EncoderTable table(Base::GetEncoderTable(), Generation400Rows());
        return table;
    }
};

// Generation 5.00: the port option, system block 993 and the 5.00 encoders.
template <class Base, class Line>
class Generation500 : public Base {
public:
    int HasPortOption() const override { return 1; }
    int GetPortFunctionFlags(int function, int portKind) override
    {
        return PortRules::Generation500Flags(*this, function, portKind, Base::GetPortFunctionFlags(function, portKind));
    }
    int IsSystemBlockNo(int number) const override
    {
        return Base::IsSystemBlockNo(number) || number == this->GetSystemBlockNo5();
    }

protected:
    const EncoderTable& GetEncoderTable() const override
    {
        static const EncoderTable table(EncoderTable(Base::GetEncoderTable(), Generation500Rows()), Line::Rows500());
        return table;
    }
};

// Generation 6.00: object functions and their record codes, macros,
// multi-language setup, data exchange, resizable fonts and symbols, every
// data type, the generation-6 transfer frames of 1015 bytes, objects drawn
// in list order, and 256 colours on the K700 line.
template <class Base, class Line>
class Generation600 : public Base {
public:
    int IsDatatypeSupported(unsigned long) const override { return 1; }
    // The second controller.
    int GetPortFunctionFlags(int function, int portKind) override
    {
        return PortRules::SecondControllerFlags(*this, function, portKind,
                                                Base::GetPortFunctionFlags(function, portKind));
    }
    int GetKindOfRecordCode(const char* code) override
    {
        if (const int kind = FindRecordCodeKind(Generation600RecordCodes(), code, false))
            return kind;
        return Base::GetKindOfRecordCode(code);
    }
    int GetMaxColorIndex() override
    {
        if constexpr (Line::kColors256)
            return 255;
        return Base::GetMaxColorIndex();
    }
    int ValidateFont(const DFFont& font) override { return CheckFontSizeTextIn(FontTable::B, font, true); }
    int ValidateFixedFont(const DFFixedFont& font) override
    {
        return CheckFontCellIn(FontTable::B, font.GetCellWidth(), font.GetCellHeight());
    }
    int GetFontCode(const DFFont& font) override
    {
        return font.IsResizable() ? Line::kResizableFont
                                  : FontNumberOf(FontTable::B, font.GetCellWidth(), font.GetCellHeight());
    }
    int GetFixedFontCode(const DFFixedFont& font) override
    {
        return FontNumberOf(FontTable::B, font.GetCellWidth(), font.GetCellHeight());
    }
    int GetFontSizeText(int number, CString& text) override
    {
        return SetFontSizeTextOf(FontTable::B, number, Line::kResizableFont, text);
    }
    int GetFixedFontSizeText(int number, CString& text) override
    {
        return SetFontSizeTextOf(FontTable::B, number, 0, text);
    }
    std::unique_ptr<TransferMessage> CreateTransferMessage() override { return std::make_unique<TransferMessage4k>(); }
    int DrawsStaticObjectsFirst() const override { return 0; }
    int Is600Generation() const override { return 1; }
    int SupportsModemTransfer() const override { return 1; }
    int SupportsResizableFonts() const override { return 1; }
    int SupportsResizableSymbols() const override { return 1; }

protected:
    const EncoderTable& GetEncoderTable() const override
    {
        static const EncoderTable table(EncoderTable(Base::GetEncoderTable(), Generation600Rows()), Line::Rows600());
        return table;
    }
};

// Generation 6.00 of the small text models (and of the K200): every data
// type, the generation-6 flag and transfer frames, and modem transfer.
template <class Base>
class SmallGeneration600 : public Base {
public:
    int IsDatatypeSupported(unsigned long) const override { return 1; }
    // The second controller.
    int GetPortFunctionFlags(int function, int portKind) override
    {
        return PortRules::SecondControllerFlags(*this, function, portKind,
                                                Base::GetPortFunctionFlags(function, portKind));
    }
    std::unique_ptr<TransferMessage> CreateTransferMessage() override { return std::make_unique<TransferMessage4k>(); }
    int Is600Generation() const override { return 1; }
    int SupportsModemTransfer() const override { return 1; }

protected:
    const EncoderTable& GetEncoderTable() const override
    {
        static const EncoderTable table(Base::GetEncoderTable(), SmallGeneration600Rows());
        return table;
    }
};

// Generation 6.10: the new text and graphic text-object encoders and the
// external key panel; on the K700 line the run/transfer switching is
// offered rather than forced, on the K300 line the 12x16 font comes.
template <class Base, class Line>
class Generation610 : public Base {
public:
    int ForcesAutoSwitch() const override
    {
        if constexpr (Line::kOffersAutoSwitch610)
            return 0;
        return Base::ForcesAutoSwitch();
    }
    int OffersAutoSwitch() const override
    {
        if constexpr (Line::kOffersAutoSwitch610)
            return 1;
        return Base::OffersAutoSwitch();
    }
    int ValidateFont(const DFFont& font) override { return CheckFontSizeTextIn(Line::kFontTable610, font, true); }
    int ValidateFixedFont(const DFFixedFont& font) override
    {
        return CheckFontCellIn(Line::kFontTable610, font.GetCellWidth(), font.GetCellHeight());
    }
    int GetFontCode(const DFFont& font) override
    {
        return font.IsResizable() ? Line::kResizableFont
                                  : FontNumberOf(Line::kFontTable610, font.GetCellWidth(), font.GetCellHeight());
    }
    int GetFixedFontCode(const DFFixedFont& font) override
    {
        return FontNumberOf(Line::kFontTable610, font.GetCellWidth(), font.GetCellHeight());
    }
    int GetFontSizeText(int number, CString& text) override
    {
        return SetFontSizeTextOf(Line::kFontTable610, number, Line::kResizableFont, text);
    }
    int GetFixedFontSizeText(int number, CString& text) override
    {
        return SetFontSizeTextOf(Line::kFontTable610, number, 0, text);
    }

protected:
    const EncoderTable& GetEncoderTable() const override
    {
        static const EncoderTable table(Base::GetEncoderTable(), Line::Rows610());
        return table;
    }
};

// A model that differs from its base class only in its id and version text:
//   class VOXK300_600 : public ModelVersion<Generation600<VOXK300_510, K300Line>, 54, "K300 V6.00"> {};
template <class Base, int Id, TextLiteral Version>
class ModelVersion : public Base {
public:
    int GetModelId() const override { return Id; }
    CString GetVersionText() const override { return Version.chars; }
};
