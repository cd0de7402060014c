#pragma once
// The TCP/IP command prompt encoder's base and its K300 variant: what a
// new prompt starts with, the checks of its fields and of the whole
// console, its pixel size from the fixed font, the cell counts, the frame
// and the accelerator key row, the choice of the font that fills a
// rectangle, the "CP" record, the size in terminal memory and the preview.

#include "encoders/TOGrObject.h"

class DDataField;
class DEnumerated;
class DFColor;
class DFFixedFont;
class DGrTCPIPCmdPrompt;
class DString;
class DUnsigned;
struct DRect;

class TOGrTCPIPCmdPrompt : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // Counted over what differs from a new prompt, then both object
    // overheads and 1.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "CP"; }

    // ----- fields the model has
    virtual int IsBgColorSupported() { return ModelHasColor(); }
    virtual int IsTextColorSupported() { return ModelHasColor(); }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // Frame, the colours where they apply, Columns, Rows; then kErrValueTooLarge on
    // Columns (or else Rows) when the console in the smallest font does not
    // fit the display.
    virtual int Verify(DGrTCPIPCmdPrompt* object, const DDataField*& offending);
    virtual int CheckAccText(const DString&) { return 0; }
    // kErrValueTooSmall for 0.
    virtual int CheckRows(const DUnsigned& rows);
    virtual int CheckColumns(const DUnsigned& columns);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckBgColor(const DFColor& color) { return ModelCheckColor(color); }
    virtual int CheckTextColor(const DFColor& color) { return ModelCheckColor(color); }

    virtual void SetDefaults(DGrTCPIPCmdPrompt* object);

    // ----- record
    // Position, rows, columns, the fixed-font number, the frame, the
    // colours where the model has them, the key flag, the four key texts
    // and the object number.
    virtual int Encode(TransferMessage* message, DGrTCPIPCmdPrompt* object);
    // Starts from the defaults; a field that arrives empty keeps them.
    virtual int Decode(TransferMessage* message, DGrTCPIPCmdPrompt* object);
    virtual void Draw(DGrTCPIPCmdPrompt* object);

    // ----- geometry
    // The console's width and height in pixels; the height includes the
    // accelerator key row where the model shows one.
    virtual int GetWidth(const DGrTCPIPCmdPrompt* object);
    virtual int GetHeight(const DGrTCPIPCmdPrompt* object);
    // Places the console at r's top-left in the largest font the model
    // accepts that fits r and the display width (else "5x5"), keeping the
    // cell counts, then moves it inside the display.
    virtual void FitRect(DGrTCPIPCmdPrompt* object, const DRect& r);

protected:
    // The default rows and columns and the size class of the default font.
    virtual int GetDefaultRows() const { return 10; }
    virtual int GetDefaultColumns() const { return 40; }
    virtual int GetDefaultFontClass(int displayWidth) const { return displayWidth <= 320 ? 1 : 2; }
    // The height of the accelerator key row: 40 on touch screens when the
    // keys are shown.
    virtual int GetKeyRowHeight(const DGrTCPIPCmdPrompt* object);
    // The raster font number of a fixed font on the model.
    int GetFixedFontNumber(const DFFixedFont& font) const;
    // The width and height of the console's box in a font as the drawing
    // lays it out, the key row left out.
    virtual void MeasureBox(const DGrTCPIPCmdPrompt* object, const DFFixedFont& font, int& width, int& height);
};

// The prompt of the K300 and K600 models: a smaller console in the size
// class 1 font, measured and drawn with the monochrome library A, without
// colours and without the accelerator key row.
class TOGrTCPIPCmdPrompt_K300 : public TOGrTCPIPCmdPrompt {
public:
    using TOGrTCPIPCmdPrompt::TOGrTCPIPCmdPrompt;

    // The terminal keeps every prompt in the same room.
    int GetSize(const DBase*) override { return 30; }
    void Draw(DGrTCPIPCmdPrompt* object) override;

protected:
    int GetDefaultRows() const override { return 5; }
    int GetDefaultColumns() const override { return 20; }
    int GetDefaultFontClass(int) const override { return 1; }
    int GetKeyRowHeight(const DGrTCPIPCmdPrompt*) override { return 0; }
    void MeasureBox(const DGrTCPIPCmdPrompt* object, const DFFixedFont& font, int& width, int& height) override;
};

// The TCP/IP command prompt encoder of the current terminal; null without
// one.
TOGrTCPIPCmdPrompt* GetCurrentTCPIPCmdPromptEncoder();
