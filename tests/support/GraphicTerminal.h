#pragma once
// A project for the tests of graphic objects and their encoders: the test
// driver in slot 1 (its "D" registers are analog, its "M" bits digital)
// and a terminal with a 320 x 240 display of 16 colours whose graphic
// encoders are the program's own classes of one family. The options are
// read when the project makes its terminal.

#include "tests/support/TestProject.h"

#include <memory>

class DProject;

// What the terminal of the next project offers.
struct GraphicTerminalOptions {
    // The family of the bar graph and static text encoders: "" for the
    // base classes, "_K700", "_K300", "_K700_610" or "_K300_610" (the
    // last two with the K700 or K300 bar graph); "none" for neither kind.
    const char* family = "_K700";
    bool color = true;
    // Frames up to Inset (2), else only 0 and 1.
    bool inset = true;
    // Curves of the trend encoder; 0: the model has no trend.
    int trendCurves = 2;
    // Encoders of the object functions and the analog fill.
    bool functions = true;
    bool analogFill = true;
    bool resizableFonts = false;
    // The shape and fill encoders, of the family "" (the first generation),
    // "_K700" or "_K300".
    bool shapes = true;
    const char* shapeFamily = "";
    // The base encoders of the analog numeric, slider, speedometer, VU
    // meter and clocks, as the classes "TestGrAnaNumeric", "TestGrAnaSlide",
    // "TestGrAnaSMeter", "TestGrAnaVU", "TestGrClockAnalog" and
    // "TestGrClockDigital" (a test may register its own factory under the
    // name).
    bool instruments = true;
    // The base encoders of the jump, ASCII, message, digital text and
    // multiple choice, as "TestGrJump" and the like.
    bool textObjects = true;
    // The base encoders of the key box, touch key, command button and
    // symbol objects, as "TestGrKeyBox", touchKeyClass, "TestGrOPC",
    // "TestGrStaticSymbol", "TestGrDigSymbol" and "TestGrMultiSymbol".
    bool keyBoxes = true;
    bool touchKeys = false;
    const char* touchKeyClass = "TestGrTouchKey";
    bool symbolObjects = true;
    // The symbol encoder's class ("" for none), the model's built-in
    // symbols, and whether it scales symbols and takes bitmap files.
    const char* symbolEncoder = "";
    const char* const* builtInSymbols = nullptr; // null-terminated
    bool scalesSymbols = false;
    bool bitmapFiles = false;
    int displayHeight = 240;
    // With a date format the project's setup holds clock settings with
    // these format texts.
    const char* dateFormat = nullptr;
    const char* timeFormat = nullptr;
};

class GraphicTerminal : public ProjectTestTerminal {
public:
    using Options = GraphicTerminalOptions;
    static inline Options options;

    GraphicTerminal();
    // Fresh options, a graphic display, and this terminal for the test
    // models the program's new projects use (the test model and model 9).
    static void UseForTestModels();

    int IsColor() const override { return m_color; }
    // 1001 without colours, else 1034 for an index past the display's.
    int ValidateColor(const DFColor& color) override;
    int ValidateFrameType(const DEnumerated& frame) override;
    // Font numbers are the places of the size texts "5x5" ... "32x32".
    int GetFontCode(const DFFont& font) override;
    int GetFontSizeText(int code, CString& text) override;
    int SupportsResizableFonts() const override { return m_resizable; }
    int GetDefaultColor11() const override { return 11; }
    // The digital fill's on and off colours, as on the K700 models.
    int GetDefaultColor7() const override { return 4; }
    int GetDefaultColor8() const override { return 2; }
    int GetBuiltInSymbol(int index, TBuiltInSymbol& out) override;
    int SupportsResizableSymbols() const override { return options.scalesSymbols; }
    int SupportsDynamicBitmaps() const override { return options.bitmapFiles; }

private:
    int m_color;
    int m_inset;
    int m_resizable;
};

// The project, current for the lifetime of this object.
class GraphicProject {
public:
    explicit GraphicProject(GraphicTerminal::Options options = {});
    ~GraphicProject();
    GraphicProject(const GraphicProject&) = delete;
    GraphicProject& operator=(const GraphicProject&) = delete;

    DProject* Get() const { return m_project.get(); }
    GraphicTerminal* GetTerminal() const;

private:
    TestProjectEnvironment m_env;
    std::unique_ptr<DProject> m_project;
};
