/*
 * Builds a simulated graphic terminal from one static set of options and registers it as a
 * terminal model, so that projects create it through the registry. The options have to be stored
 * before the project is made, because the terminal's constructor reads them while it fills its
 * encoder slots. Colour, inset frames and resizable fonts are copied into the terminal at that
 * moment, whereas the built-in symbols are looked up in the static options at each call. Encoders
 * that tests need without their records are wrapped in templates whose transfer methods do
 * nothing.
 */
#include "tests/support/GraphicTerminal.h"

#include "docmodel/DFColor.h"
#include "docmodel/DFFont.h"
#include "docmodel/ErrorCodes.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrAnaNumeric.h"
#include "encoders/TOGrAnaSlide.h"
#include "encoders/TOGrAnaSMeter.h"
#include "encoders/TOGrAnaVU.h"
#include "encoders/TOGrAscii.h"
#include "encoders/TOGrClocks.h"
#include "encoders/TOGrDigText.h"
#include "encoders/TOGrJump.h"
#include "encoders/TOGrKeys.h"
#include "encoders/TOGrLibText.h"
#include "encoders/TOGrMultipleChoice.h"
#include "encoders/TOGrSymbols.h"
#include "encoders/TOGrTrend.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/TextObjectProject.h"

#include <string>

namespace {

// The place in this array is the font number, so "8x16" is 3. GetFontCode and GetFontSizeText both
// rely on the order, and moving an entry renumbers the fonts.
const char* const kSizes[] = {"5x5", "6x8", "8x8", "8x16", "12x16", "16x8", "16x16", "32x32"};

// A trend encoder that only answers its curve count.
struct CurveCountTrend : TOGrTrend {
    // The count is fixed when the encoder is made; it comes from the factory that the terminal
    // registers.
    CurveCountTrend(Terminal* t, int count) : TOGrTrend(t), curves(count) {}
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int GetChannelCount() override { return curves; }
    int curves;
};

// An instrument encoder's base without the record of the model classes.
template <class Base>
struct Recordless : Base {
    using Base::Base;
    // Write and Read report 1 without touching their arguments, so a record made through this
    // class gains nothing from the instrument itself.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
};

// Puts a Recordless version of the encoder behind the class name and points the terminal's slot at
// that name.
template <class Base>
void registerInstrument(GraphicTerminal* terminal, int kind, const char* className)
{
    // A factory already registered under the name is kept. This lets a test install its own before
    // the terminal is made, and a second terminal merely sets its slot again.
    if (!HasEncoderFactory(className))
        RegisterEncoderFactory(className, [](Terminal* t) -> TObject* { return new Recordless<Base>(t); });
    terminal->SetEncoderClass(kind, className);
}

// Has the plain signature of an object factory and so cannot be handed the formats; it takes them
// from the static options, which must be set before the project creates its contents.
DBase* makeClockSettings()
{
    return MakeClockSettingsStandIn(GraphicTerminal::options.dateFormat, GraphicTerminal::options.timeFormat);
}

} // namespace

GraphicTerminal::GraphicTerminal()
    : ProjectTestTerminal(27), m_color(options.color), m_inset(options.inset), m_resizable(options.resizableFonts)
{
    // The third argument follows the height by whole division: 240 / 15 gives 16, and a height of
    // 250 would still give 16.
    SetDisplay(
        new TDisplay(TDisplay::TYPE_GRAPHIC, 40, options.displayHeight / 15, 0, 320, options.displayHeight, 16, 0, 0));
    ContentTerminal::RegisterEncoders();
    SetEncoderClass(ENC_GrDynText, "TOGrDynText");
    SetEncoderClass(ENC_GrDynFontFreeSize, "TOGrDynFontFreeSize");
    const std::string family = options.family;
    // Only the bar graph drops the "_610" ending: "_K700_610" leads to "TOGrAnaBar_K700" but
    // "TOGrStaticText_K700_610". Any other family passes through unchanged.
    const std::string barFamily = family == "_K700_610" ? "_K700" : family == "_K300_610" ? "_K300" : family;
    const std::string bar = "TOGrAnaBar" + barFamily;
    const std::string text = "TOGrStaticText" + family;
    if (family != "none") {
        SetEncoderClass(ENC_GrAnaBar, bar.c_str());
        SetEncoderClass(ENC_GrStaticText, text.c_str());
    }
    if (options.analogFill)
        SetEncoderClass(ENC_GrAnaFill, "TOGrAnaFill");
    if (options.functions) {
        SetEncoderClass(ENC_FuncContainer, "TOFuncContainer");
        SetEncoderClass(ENC_Event, "TOEvent");
        SetEncoderClass(ENC_DigitalProperty, "TODigitalProperty");
        SetEncoderClass(ENC_AnalogProperty, "TOAnalogProperty");
        SetEncoderClass(ENC_SizeFunc, "TOSizeFunc");
        SetEncoderClass(ENC_MoveFunc, "TOMoveFunc");
    }
    if (options.shapes) {
        const std::string shapes = options.shapeFamily;
        // The shape family is independent of the family above: "_K300" here turns "TOGrLine" into
        // "TOGrLine_K300". The first entry spells out std::pair because the list takes its element
        // type from it.
        for (auto [slot, name] : {std::pair{ENC_GrPrimitive, "TOGrPrimitive"},
                                  {ENC_GrRectangle, "TOGrRectangle"},
                                  {ENC_GrLine, "TOGrLine"},
                                  {ENC_GrEllipse, "TOGrEllipse"},
                                  {ENC_GrArc, "TOGrArc"},
                                  {ENC_GrDigFill, "TOGrDigFill"}})
            SetEncoderClass(slot, (name + shapes).c_str());
    }
    if (options.instruments) {
        registerInstrument<TOGrAnaNumeric>(this, ENC_GrAnaNumeric, "TestGrAnaNumeric");
        registerInstrument<TOGrAnaSlide>(this, ENC_GrAnaSlide, "TestGrAnaSlide");
        registerInstrument<TOGrAnaSMeter>(this, ENC_GrAnaSMeter, "TestGrAnaSMeter");
        registerInstrument<TOGrAnaVU>(this, ENC_GrAnaVU, "TestGrAnaVU");
        registerInstrument<TOGrClockAnalog>(this, ENC_GrClockAnalog, "TestGrClockAnalog");
        registerInstrument<TOGrClockDigital>(this, ENC_GrClockDigital, "TestGrClockDigital");
    }
    if (options.textObjects) {
        registerInstrument<TOGrJump>(this, ENC_GrJump, "TestGrJump");
        registerInstrument<TOGrAscii>(this, ENC_GrAscii, "TestGrAscii");
        registerInstrument<TOGrLibText>(this, ENC_GrLibText, "TestGrLibText");
        registerInstrument<TOGrDigText>(this, ENC_GrDigText, "TestGrDigText");
        registerInstrument<TOGrMultipleChoice>(this, ENC_GrMultipleChoice, "TestGrMultipleChoice");
    }
    if (options.keyBoxes)
        registerInstrument<TOGrKeyBox>(this, ENC_GrKeyBox, "TestGrKeyBox");
    // The class name comes from the options, so a test can direct the slot to a factory it
    // registered itself; a name without a factory gets the base touch key.
    if (options.touchKeys)
        registerInstrument<TOGrTouchKey>(this, ENC_GrTouchKey, options.touchKeyClass);
    if (options.symbolObjects) {
        registerInstrument<TOGrOPC>(this, ENC_GrOPC, "TestGrOPC");
        registerInstrument<TOGrStaticSymbol>(this, ENC_GrStaticSymbol, "TestGrStaticSymbol");
        registerInstrument<TOGrDigSymbol>(this, ENC_GrDigSymbol, "TestGrDigSymbol");
        registerInstrument<TOGrMultiSymbol>(this, ENC_GrMultiSymbol, "TestGrMultiSymbol");
    }
    // Looks at the first character, so symbolEncoder must not be null; an empty name leaves the
    // slot as it is.
    if (*options.symbolEncoder)
        SetEncoderClass(ENC_Symbol, options.symbolEncoder);
    if (options.trendCurves > 0) {
        // Copied to a local so that the factory keeps this count even when the options change
        // later. Unlike the instruments, the factory is registered without asking for an existing
        // one, which could carry another terminal's count.
        const int curves = options.trendCurves;
        RegisterEncoderFactory("TOGrTrend_Curves",
                               [curves](Terminal* t) -> TObject* { return new CurveCountTrend(t, curves); });
        SetEncoderClass(ENC_GrTrend, "TOGrTrend_Curves");
    }
}

int GraphicTerminal::GetBuiltInSymbol(int index, TBuiltInSymbol& out)
{
    // Walks the list instead of indexing it, so that an index beyond the terminating null is never
    // read. A null list, a negative index or one past the end gives 0 and leaves out untouched.
    const char* const* names = options.builtInSymbols;
    for (int i = 0; names && names[i]; ++i)
        if (i == index) {
            out.name = names[i];
            return 1;
        }
    return 0;
}

int GraphicTerminal::ValidateColor(const DFColor& color)
{
    // Without colours the value is not examined at all. With a count of 16, 15 passes and 16 is
    // refused.
    if (!IsColor())
        return kErrAccepted;
    return color.GetValue() < GetDisplay()->GetColorCount() ? 0 : kErrIllegalColor;
}

int GraphicTerminal::ValidateFrameType(const DEnumerated& frame)
{
    // Frame type 2 passes only when the inset option was on as the terminal was made; 0 and 1 pass
    // either way.
    const int value = frame.GetValue();
    return value >= 0 && value <= (m_inset ? 2 : 1) ? 0 : kErrIllegalFrameType;
}

int GraphicTerminal::GetFontCode(const DFFont& font)
{
    // A size text that is not in the table ends up as 0, the same number as "5x5".
    for (int i = 0; i < int(std::size(kSizes)); ++i)
        if (font.GetSizeText() == kSizes[i])
            return i;
    return 0;
}

int GraphicTerminal::GetFontSizeText(int code, CString& text)
{
    // Codes outside 0 to 7 return 0 and leave the text as it was.
    if (code < 0 || code >= int(std::size(kSizes)))
        return 0;
    text = kSizes[code];
    return 1;
}

void GraphicTerminal::UseForTestModels()
{
    // Drops whatever an earlier test set. A test that wants other options changes them after this
    // call and before its project is made, since the factories below read nothing until they run.
    options = Options();
    ProjectTestTerminal::graphicDisplay = 1;
    for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
        TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(id), []() -> std::unique_ptr<Terminal> {
            return std::make_unique<GraphicTerminal>();
        });
}

GraphicProject::GraphicProject(GraphicTerminal::Options options)
{
    // Options, display kind and model class must all be in place before NewProject, which makes
    // the terminal from them.
    GraphicTerminal::options = options;
    ProjectTestTerminal::graphicDisplay = 1;
    TerminalRegistry::RegisterModelClass(
        TerminalRegistry::GetClassNameById(TestProjectEnvironment::kTerminalId),
        []() -> std::unique_ptr<Terminal> { return std::make_unique<GraphicTerminal>(); });
    m_project = m_env.NewProject();
    // The date format alone decides: a time format without it has no effect, and CreateContents is
    // not called here.
    if (options.dateFormat) {
        // The replacement for type 74 stands only while the contents are created; the former
        // factory is then put back so that later projects do not get these clock settings.
        const ObjectFactory clock = ReplaceObjectFactory(74, &makeClockSettings);
        m_project->CreateContents(1);
        ReplaceObjectFactory(74, clock);
    }
}

GraphicProject::~GraphicProject()
{
    // The current project is cleared first, so that nothing finds a deleted project through it.
    // The project then goes while m_env still exists.
    SetCurrentProject(nullptr);
    m_project.reset();
}

GraphicTerminal* GraphicProject::GetTerminal() const
{
    // Null without a project, and also when the project's terminal is of another class.
    return m_project ? dynamic_cast<GraphicTerminal*>(m_project->GetTerminal()) : nullptr;
}
