#pragma once
// A graphic project for the tests of the diagram, the numeric table, the
// system monitor and the TCP/IP command prompt: the graphic test terminal
// with a display of a chosen size, the fonts of the K700 family (font
// numbers 0 "5x5" to 6 "32x32"), a touch screen or not, and the base
// encoders of the four kinds (without records) or the variants the test
// names.

#include "encoders/TOGrDiagram.h"
#include "encoders/TOGrNumericTable.h"
#include "encoders/TOGrSysMonitor.h"
#include "encoders/TOGrTCPIPCmdPrompt.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "terminals/ModelRules.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/TestProject.h"

#include <memory>
#include <string>

template <class Base>
struct RecordlessEncoder : Base {
    using Base::Base;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
};

// The diagram of the two-curve models with the operator's Man field.
struct TwoCurveDiagram : RecordlessEncoder<TOGrDiagram> {
    using RecordlessEncoder::RecordlessEncoder;
    int GetCurveCount() override { return 2; }
    int IsManSupported() override { return 1; }
};

struct ConsoleOptions {
    int width = 320;
    int height = 240;
    // Character columns of the display.
    int columns = 40;
    bool color = true;
    bool touchScreen = false;
    bool resizableFonts = false;
    // The encoder classes; "" leaves the kind out.
    const char* diagram = "TestGrDiagram";
    const char* numericTable = "TestGrNumericTable";
    const char* sysMonitor = "TestGrSysMonitor";
    const char* prompt = "TestGrTCPIPCmdPrompt";
};

class ConsoleTerminal : public GraphicTerminal {
public:
    static inline ConsoleOptions console;

    ConsoleTerminal()
    {
        registerOnce<RecordlessEncoder<TOGrDiagram>>("TestGrDiagram");
        registerOnce<TwoCurveDiagram>("TestGrDiagram_TwoCurves");
        registerOnce<RecordlessEncoder<TOGrNumericTable>>("TestGrNumericTable");
        registerOnce<RecordlessEncoder<TOGrSysMonitor>>("TestGrSysMonitor");
        registerOnce<RecordlessEncoder<TOGrSysMonitor_K910_400>>("TestGrSysMonitor_K910_400");
        registerOnce<RecordlessEncoder<TOGrTCPIPCmdPrompt>>("TestGrTCPIPCmdPrompt");
        registerOnce<RecordlessEncoder<TOGrTCPIPCmdPrompt_K300>>("TestGrTCPIPCmdPrompt_K300");
        SetDisplay(
            new TDisplay(TDisplay::TYPE_GRAPHIC, console.columns, 16, 0, console.width, console.height, 16, 0, 0));
        for (auto [slot, name] : {std::pair{ENC_GrDiagram, console.diagram},
                                  {ENC_GrNumericTable, console.numericTable},
                                  {ENC_GrSysMonitor, console.sysMonitor},
                                  {ENC_GrTCPIPCmdPrompt, console.prompt}})
            if (*name)
                SetEncoderClass(slot, name);
    }

    int HasTouchScreen() override { return console.touchScreen; }
    int GetFontCode(const DFFont& font) override
    {
        return FontNumberOf(FontTable::B, font.GetCellWidth(), font.GetCellHeight());
    }
    int GetFontSizeText(int code, CString& text) override { return SetFontSizeTextOf(FontTable::B, code, 0, text); }
    int ValidateFont(const DFFont& font) override
    {
        return CheckFontCellIn(FontTable::B, font.GetCellWidth(), font.GetCellHeight());
    }
    int GetFixedFontCode(const DFFixedFont& font) override
    {
        return FontNumberOf(FontTable::B, font.GetCellWidth(), font.GetCellHeight());
    }
    int GetFixedFontSizeText(int code, CString& text) override
    {
        return SetFontSizeTextOf(FontTable::B, code, 0, text);
    }
    int ValidateFixedFont(const DFFixedFont& font) override
    {
        return CheckFontCellIn(FontTable::B, font.GetCellWidth(), font.GetCellHeight());
    }

private:
    template <class Encoder>
    static void registerOnce(const char* name)
    {
        if (!HasEncoderFactory(name))
            RegisterEncoderFactory(name, [](Terminal* t) -> TObject* { return new Encoder(t); });
    }
};

// The project, current for the lifetime of this object.
class ConsoleProject {
public:
    explicit ConsoleProject(ConsoleOptions options = {})
    {
        GraphicTerminal::Options graphic;
        graphic.color = options.color;
        graphic.resizableFonts = options.resizableFonts;
        GraphicTerminal::options = graphic;
        ConsoleTerminal::console = options;
        ProjectTestTerminal::graphicDisplay = 1;
        TerminalRegistry::RegisterModelClass(
            TerminalRegistry::GetClassNameById(TestProjectEnvironment::kTerminalId),
            []() -> std::unique_ptr<Terminal> { return std::make_unique<ConsoleTerminal>(); });
        m_project = m_env.NewProject();
    }
    ~ConsoleProject()
    {
        SetCurrentProject(nullptr);
        m_project.reset();
    }
    ConsoleProject(const ConsoleProject&) = delete;
    ConsoleProject& operator=(const ConsoleProject&) = delete;

    DProject* Get() const { return m_project.get(); }
    ConsoleTerminal* GetTerminal() const
    {
        return m_project ? dynamic_cast<ConsoleTerminal*>(m_project->GetTerminal()) : nullptr;
    }

private:
    TestProjectEnvironment m_env;
    std::unique_ptr<DProject> m_project;
};
