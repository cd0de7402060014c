#pragma once
// The front-panel designs: for each panel its margins around the display,
// its picture (resource and scale), its strip print layout and the regions
// of its function keys, LEDs, text-strip windows and strip sheets, in the
// order the painter adds them. Plain data without dependencies: the panel
// painters build their layouts from it and the picture generator of the
// build draws the panel pictures from it.

#include <vector>

enum PanelDesignId : int {
    kPanelK150,
    kPanelK900,
    kPanelK910,
    kPanelK100,
    kPanelK600,
    kPanelK710,
    kPanelK300,
    kPanelK900_VT,
    kPanelK610,
    kPanelK610Portrait,
    kPanelK700,
    kPanelK200,
    kPanelTALVEN20,
    kPanelK910WEMO,
    kPanelTALVEN30,
    kPanelK600T,
    kPanelK50,
    kPanelKkey16,
    kPanelDesignCount
};

struct PanelDesign {
    const char* className;
    // The painter cache's name; null for the key panel.
    const char* cacheName;
    double marginLeft, marginTop, marginRight, marginBottom;
    int resource;
    // Picture pixels per display pixel: 1, 2 or 4.
    int scale;
    int layoutFlag;
    // The display the panel surrounds, in terminal pixels (the key panel's
    // is the area of its keys).
    int displayWidth, displayHeight;
};

struct PanelRegion {
    enum Kind : int { Key, Led, Strip, Frame };
    Kind kind;
    int id;
    // Terminal pixels relative to the display's top-left pixel (empty for
    // a frame).
    double left, top, right, bottom;
    // Strips: the LED and key they label, -1 none.
    int led, key;
    // Millimetres on the printed strip sheet (strips and frames).
    double labelLeft, labelTop, labelRight, labelBottom;
};

const PanelDesign& GetPanelDesign(int id);
// The regions in the order they are added.
std::vector<PanelRegion> GetPanelRegions(int id);
