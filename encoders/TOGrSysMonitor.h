#pragma once
// The system monitor encoder's base and its variants: what a new system
// monitor starts with (its fixed size from the display) and the checks of
// its two colours. The record, the terminal size and the drawing come with
// the encoder's model classes; until then no model creates it.

#include "encoders/TOGrObject.h"

class DDataField;
class DFColor;
class DGrSysMonitor;

class TOGrSysMonitor : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    const char* GetRecordCode() override { return "SN"; }

    virtual int CheckTextColor(const DFColor& color) { return ModelCheckColor(color); }
    virtual int CheckBgColor(const DFColor& color) { return ModelCheckColor(color); }
    // The background colour, then the text colour: the first failure with
    // its field.
    virtual int Verify(DGrSysMonitor* object, const DDataField*& offending);
    // The model's colours at (0, 0), sized from the display.
    virtual void SetDefaults(DGrSysMonitor* object);

protected:
    // The monitor's size on a display of the given pixel size: the display
    // less the room of the terminal's own key column at the right.
    virtual int GetDefaultWidth(int displayWidth) { return displayWidth - 28; }
    virtual int GetDefaultHeight(int displayHeight) { return displayHeight - 1; }
};

// The monitor of the K710 and K910 models: a wider key column, the full
// display height.
class TOGrSysMonitor_K910_400 : public TOGrSysMonitor {
public:
    using TOGrSysMonitor::TOGrSysMonitor;

protected:
    int GetDefaultWidth(int displayWidth) override { return displayWidth - 43; }
    int GetDefaultHeight(int displayHeight) override { return displayHeight; }
};

// The system monitor encoder of the current terminal; null without one.
TOGrSysMonitor* GetCurrentSysMonitorEncoder();
