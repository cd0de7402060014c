#pragma once
// The system monitor encoders: what a new system monitor starts with (its
// fixed size from the display), the checks of its two colours, its "SN"
// record, which sends only what differs from a new monitor, its size in
// terminal memory and its preview.

#include "encoders/TOGrObject.h"

class DDataField;
class DFColor;
class DGrSysMonitor;

class TOGrSysMonitor : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // 1, 2 more for a background colour and 2 more for a text colour that
    // differ from a new monitor's, then both object overheads and 1.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "SN"; }

    virtual int CheckTextColor(const DFColor& color) { return ModelCheckColor(color); }
    virtual int CheckBgColor(const DFColor& color) { return ModelCheckColor(color); }
    // The background colour, then the text colour: the first failure with
    // its field.
    virtual int Verify(DGrSysMonitor* object, const DDataField*& offending);
    // The model's colours at (0, 0), sized from the display.
    virtual void SetDefaults(DGrSysMonitor* object);

    // ----- record
    // Fifteen fields; the colours (the background twice) and the geometry
    // travel only where they differ from a new monitor, else as empty
    // fields.
    virtual int Encode(TransferMessage* message, DGrSysMonitor* object);
    // Starts from a new monitor and takes only the two colours; 0 when the
    // record has fewer than ten fields.
    virtual int Decode(TransferMessage* message, DGrSysMonitor* object);
    virtual void Draw(DGrSysMonitor* object);

protected:
    // The monitor's size on a display of the given pixel size: the display
    // less the room of the terminal's own key column at the right.
    virtual int GetDefaultWidth(int displayWidth) { return displayWidth - 28; }
    virtual int GetDefaultHeight(int displayHeight) { return displayHeight - 1; }
    // The frame style of the preview and the room it leaves at the right.
    virtual int GetFrameStyle() { return 2; }
    virtual int GetRightMargin() { return 28; }
};

// The monitor of the K710 and K910 models: a wider key column, the full
// display height.
class TOGrSysMonitor_K910_400 : public TOGrSysMonitor {
public:
    using TOGrSysMonitor::TOGrSysMonitor;

protected:
    int GetDefaultWidth(int displayWidth) override { return displayWidth - 43; }
    int GetDefaultHeight(int displayHeight) override { return displayHeight; }
    int GetFrameStyle() override { return 1; }
    int GetRightMargin() override { return 43; }
};

// The monitor of the touch models: the base sizes in the flat frame.
class TOGrSysMonitor_K610_600 : public TOGrSysMonitor {
public:
    using TOGrSysMonitor::TOGrSysMonitor;

protected:
    int GetFrameStyle() override { return 1; }
};

// The system monitor encoder of the current terminal; null without one.
TOGrSysMonitor* GetCurrentSysMonitorEncoder();
