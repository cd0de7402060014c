/*
 * Maps colour properties of screen objects to the entries of one fixed table and keeps a colour
 * number for each entry. A row ties an object kind and field key, used to fetch defaults and to
 * look colours up, to the entry's key in the scheme file. A new scheme starts with complete
 * defaults, and ReadFile lays the file's values over them, so an incomplete file still yields a
 * full scheme. DProject::LoadColorScheme does this for a project and keeps the scheme only if the
 * file could be read; until then the project's lookups answer 0.
 */
#include "project/DColorScheme.h"

#include "docmodel/DBase.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrTrend.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ScopeGuard.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrObject.h"
#include "strings/colorschemes.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace {

// A row's position in the table is its entry number. Kind and fieldKey together need not be unique
// (six trend rows share "PlotColor"), but entryName must be, since it is the key in the file.
struct SchemeRow {
    int kind;
    const char* fieldKey;
    const char* entryName;
    unsigned textId;
    int mask;
};

// clang-format off
const SchemeRow kRowTable[DColorScheme::kRows] = {
    {kKindGraphicBlock, "BgColor", "GraphicBlockBgColor", 21231, 0x2},
    {kKindGraphicBlock, "CursorColor", "GraphicBlockCursorColor", 21296, 0x1000},
    {kKindTextBlock, "FgColor", "TextBlockFgColor", 21234, 0x1},
    {kKindTextBlock, "BgColor", "TextBlockBgColor", 21235, 0x2},
    {kKindAlarmGroup, "ActiveBgColor", "AlarmGroupActiveBgColor", 21236, 0x1000},
    {kKindAlarmGroup, "ActiveFgColor", "AlarmGroupActiveFgColor", 21237, 0x1000},
    {kKindAlarmGroup, "AckBgColor", "AlarmGroupAckBgColor", 21238, 0x1000},
    {kKindAlarmGroup, "AckFgColor", "AlarmGroupAckFgColor", 21239, 0x1000},
    {kKindAlarmGroup, "InactiveBgColor", "AlarmGroupInactiveBgColor", 21240, 0x1000},
    {kKindAlarmGroup, "InactiveFgColor", "AlarmGroupInactiveFgColor", 21241, 0x1000},
    {kKindAlarmGroup, "NormalBgColor", "AlarmGroupNormalBgColor", 21242, 0x1000},
    {kKindAlarmGroup, "NormalFgColor", "AlarmGroupNormalFgColor", 21243, 0x1000},
    {kKindGrAlarmBanner, "BgColor", "GrAlarmBannerBgColor", 21244, 0x100},
    {kKindGrAnaBar, "BgColor", "GrAnaBarBgColor", 21246, 0x100},
    {kKindGrAnaBar, "ScaleColor", "GrAnaBarScaleColor", 21247, 0x8},
    {kKindGrAnaBar, "FillColor", "GrAnaBarFillColor", 21248, 0x20},
    {kKindGrAnaNumeric, "TextColor", "GrAnalogNumericTextColor", 21249, 0x4},
    {kKindGrAnaNumeric, "BgColor", "GrAnalogNumericBgColor", 21250, 0x100},
    {kKindGrAnaSlide, "BgColor", "GrAnaSlideBgColor", 21251, 0x100},
    {kKindGrAnaSlide, "ScaleColor", "GrAnaSlideScaleColor", 21252, 0x8},
    {kKindGrAnaSlide, "ButtonColor", "GrAnaSlideButtonColor", 21253, 0x10},
    {kKindGrAnaSMeter, "BgColor", "GrAnaSMeterBgColor", 21254, 0x100},
    {kKindGrAnaSMeter, "ScaleColor", "GrAnaSMeterScaleColor", 21255, 0x8},
    {kKindGrAnaSMeter, "NeedleColor", "GrAnaSMeterNeedleColor", 21256, 0x40},
    {kKindGrAnaVU, "BgColor", "GrAnaVUBgColor", 21257, 0x100},
    {kKindGrAnaVU, "ScaleColor", "GrAnaVUScaleColor", 21258, 0x8},
    {kKindGrAnaVU, "NeedleColor", "GrAnaVUNeedleColor", 21259, 0x40},
    {kKindGrArc, "FgColor", "GrArcFgColor", 21260, 0x1},
    {kKindGrAscii, "TextColor", "GrAsciiTextColor", 21261, 0x4},
    {kKindGrAscii, "BgColor", "GrAsciiBgColor", 21262, 0x100},
    {kKindGrClockAnalog, "BgColor", "GrClockAnalogBgColor", 21263, 0x100},
    {kKindGrClockAnalog, "ScaleColor", "GrClockAnalogScaleColor", 21264, 0x8},
    {kKindGrClockAnalog, "HandColor", "GrClockAnalogHandColor", 21265, 0x40},
    {kKindGrClockDigital, "BgColor", "GrClockDigitalBgColor", 21267, 0x100},
    {kKindGrClockDigital, "TextColor", "GrClockDigitalTextColor", 21266, 0x4},
    {kKindGrDiagram, "BgColor", "GrDiagramBgColor", 21268, 0x100},
    {kKindGrDiagram, "ScaleColor", "GrDiagramScaleColor", 21269, 0x8},
    {kKindGrDiagram, "CurveColor", "GrDiagramCurveColor", 21270, 0x20},
    {kKindGrDiagram, "GridColor", "GrDiagramGridColor", 21271, 0x80},
    {kKindGrDigFill, "OnColor", "GrDigFillOnColor", 21272, 0x20},
    {kKindGrDigFill, "OffColor", "GrDigFillOffColor", 21273, 0x20},
    {kKindGrDigText, "BgColor", "GrDigTextBgColor", 21275, 0x100},
    {kKindGrDigText, "TextColor", "GrDigTextTextColor", 21276, 0x4},
    {kKindGrEllipse, "FgColor", "GrEllipseFgColor", 21277, 0x1},
    {kKindGrJump, "BgColor", "GrJumpBgColor", 21278, 0x100},
    {kKindGrJump, "TextColor", "GrJumpTextColor", 21279, 0x4},
    {kKindGrKeyBox, "BgColor", "GrKeyBoxBgColor", 21280, 0x100},
    {kKindGrLine, "FgColor", "GrLineFgColor", 21281, 0x1},
    {kKindGrMultipleChoice, "BgColor", "GrMultipleChoiceBgColor", 21282, 0x100},
    {kKindGrMultipleChoice, "TextColor", "GrMultipleChoiceTextColor", 21283, 0x4},
    {kKindGrRectangle, "FgColor", "GrRectangleFgColor", 21284, 0x1},
    {kKindGrStaticText, "TextColor", "GrStaticTextTextColor", 21285, 0x4},
    {kKindGrTrend, "BgColor", "GrTrendBgColor", 21286, 0x100},
    {kKindGrTrend, "ScaleColor", "GrTrendScaleColor", 21287, 0x8},
    {kKindGrTrend, "PlotColor", "GrTrendPlotOneColor", 21288, 0x20},
    {kKindGrTrend, "PlotColor", "GrTrendPlotTwoColor", 21289, 0x20},
    {kKindGrTrend, "PlotColor", "GrTrendPlotThreeColor", 21297, 0x20},
    {kKindGrTrend, "PlotColor", "GrTrendPlotFourColor", 21298, 0x20},
    {kKindGrTrend, "PlotColor", "GrTrendPlotFiveColor", 21299, 0x20},
    {kKindGrTrend, "PlotColor", "GrTrendPlotSixColor", 21300, 0x20},
    {kKindGrTrend, "GridColor", "GrTrendGridColor", 21290, 0x80},
    {kKindGrTouchKey, "BgColor", "GrTouchKeyBgColor", 21291, 0x100},
    {kKindGrLibText, "BgColor", "GrLibTextBgColor", 21292, 0x100},
    {kKindGrLibText, "TextColor", "GrLibTextTextColor", 21293, 0x4},
    {kKindGrNumericTable, "TextColor", "GrAnaNuTabTextColor", 21294, 0x4},
    {kKindGrNumericTable, "BgColor", "GrAnaNuTabBgColor", 21295, 0x100},
    {kKindGrSysMonitor, "TextColor", "GrSysMonitorTextColor", 21302, 0x4},
    {kKindGrSysMonitor, "BgColor", "GrSysMonitorBgColor", 21301, 0x100},
};
// clang-format on

// The trend's six plot colours are entries 54 to 59.
constexpr int kFirstPlotEntry = 54;
// The constructor and IsEntryUsed count from these two numbers, so a row inserted before the plots
// means moving kFirstPlotEntry too.
constexpr int kPlotEntries = 6;

// Entry 68 gives null like any other index outside the table: it has a stored colour but no row.
const SchemeRow* rowOf(int index) { return index >= 0 && index < DColorScheme::kRows ? &kRowTable[index] : nullptr; }

// The colour fields of an object whose key is the given one, level by
// level in field order.
std::vector<DDataField*> colorFieldsOf(DBase* object, const char* key)
{
    // The pointers lead into the object, so they must be used before it is destroyed.
    std::vector<DDataField*> found;
    // Levels are walked upwards from 0 until one has no enumerator; within a level, the fields end
    // at the first index the enumerator refuses.
    for (short level = 0;; ++level) {
        FieldEnumerator e = object->GetFieldEnumerator(level);
        if (!e)
            break;
        FieldRef ref;
        for (int i = 0; e(object, i, ref); ++i)
            if (ref.field->IsKind(FieldKind::Color) && std::strcmp(ref.field->GetKeyword(), key) == 0)
                found.push_back(ref.field);
    }
    return found;
}

int colorValueOf(const DDataField* field)
{
    CString text;
    field->ToString(text);
    // The number is read back from the field's text; atoi makes 0 of a text that does not begin
    // with a number.
    return std::atoi(text.c_str());
}

// One builder for the whole program, null until one is installed.
ColorFolderBuilder g_folderBuilder = nullptr;

} // namespace

ColorFolderBuilder SetColorFolderBuilder(ColorFolderBuilder builder)
{
    // Handing back the old builder lets a caller install its own for a while and restore the
    // former one.
    ColorFolderBuilder previous = g_folderBuilder;
    g_folderBuilder = builder;
    return previous;
}

int BuildColorFolder(Terminal* model, CString& folder)
{
    // Emptied first, so that without a builder the caller does not go on with an old path.
    folder.Empty();
    return g_folderBuilder ? g_folderBuilder(model, folder) : 0;
}

DColorScheme::DColorScheme()
{
    DProject* project = GetProject();
    for (int i = 0; i < kRows; ++i) {
        std::unique_ptr<DBase> object = CreateObjectByTypeId(kRowTable[i].kind);
        if (!object)
            continue; // a kind the registry cannot make: 0
        if (auto* graphic = dynamic_cast<DGrObject*>(object.get()); graphic && project) {
            // The project's colours must go in before the fields are read below, or the row would
            // record the object's built-in colours. Without a project those built-in colours are
            // what it gets.
            graphic->SetFgColor(project->m_DefaultObjectFgColor);
            graphic->SetBgColor(project->m_DefaultObjectBgColor);
        }
        // The first match is taken, so all six "PlotColor" rows receive the first plot's colour
        // here; the block after the loop corrects that.
        std::vector<DDataField*> fields = colorFieldsOf(object.get(), kRowTable[i].fieldKey);
        if (!fields.empty())
            m_colors[i].SetValue(colorValueOf(fields.front()));
    }
    // Gives each plot row its own colour: the third "PlotColor" field (i = 2) goes to entry 56. If
    // a trend has fewer than six such fields, the remaining rows keep the first plot's colour.
    if (std::unique_ptr<DBase> trend = CreateObjectByTypeId(kKindGrTrend)) {
        std::vector<DDataField*> plots = colorFieldsOf(trend.get(), "PlotColor");
        for (int i = 0; i < kPlotEntries && i < int(plots.size()); ++i)
            m_colors[kFirstPlotEntry + i].SetValue(colorValueOf(plots[size_t(i)]));
    }
    m_colors[kNoEntry].SetValue(0);
    Terminal* terminal = GetTerminal();
    // A colour terminal without a display also ends up with 0 colours.
    TDisplay* display = terminal && terminal->IsColor() ? terminal->GetDisplay() : nullptr;
    m_numberOfColors = display ? display->GetColorCount() : 0;
}

const DFColor& DColorScheme::GetColor(int index) const
{
    // The array has 69 elements, so 68 is a valid index here, while -1 and 69 are both turned into
    // 68. The reference leads into this scheme and lasts no longer than it does.
    return m_colors[index >= 0 && index <= kNoEntry ? index : kNoEntry];
}

bool DColorScheme::SetColor(int index, const DFColor& color)
{
    // Entry 68 is refused as well: GetColor answers it for bad indexes and relies on its staying
    // 0.
    if (index < 0 || index >= kRows)
        return false;
    m_colors[index].SetValue(color.GetValue());
    return true;
}

CString DColorScheme::GetEntryName(int index)
{
    const SchemeRow* row = rowOf(index);
    return row ? CString(row->entryName) : CString();
}

CString DColorScheme::GetEntryText(int index)
{
    const SchemeRow* row = rowOf(index);
    return row ? LoadResString(row->textId) : CString("Undefined");
}

int DColorScheme::GetEntryMask(int index)
{
    const SchemeRow* row = rowOf(index);
    return row ? row->mask : 0;
}

int DColorScheme::GetEntryKind(int index)
{
    const SchemeRow* row = rowOf(index);
    return row ? row->kind : 0;
}

const char* DColorScheme::GetEntryFieldKey(int index)
{
    const SchemeRow* row = rowOf(index);
    return row ? row->fieldKey : nullptr;
}

// With several rows of the same kind and key the first wins, so a trend's "PlotColor" always gives
// 54. Plots two to six can be reached only by their entry number.
int DColorScheme::FindEntry(int kind, const char* fieldKey)
{
    // Tested first because strcmp must not be given a null pointer.
    if (!fieldKey)
        return kNoEntry;
    for (int i = 0; i < kRows; ++i)
        if (kRowTable[i].kind == kind && std::strcmp(kRowTable[i].fieldKey, fieldKey) == 0)
            return i;
    return kNoEntry;
}

bool DColorScheme::IsEntryUsed(Terminal* terminal, int index)
{
    const SchemeRow* row = rowOf(index);
    TObject* colorSchemeEncoder = terminal && row ? terminal->GetEncoder(row->kind) : nullptr;
    if (!colorSchemeEncoder)
        return false;
    // Only entries 55 to 59 depend on the number of curves; for the others, the first plot
    // included, having an encoder is enough.
    if (index < kFirstPlotEntry + 1 || index >= kFirstPlotEntry + kPlotEntries)
        return true;
    auto* trend = dynamic_cast<TOGrTrend*>(colorSchemeEncoder);
    const int curves = trend ? trend->GetChannelCount() : 0;
    // With three curves per trend entry 55 is used but 56 is not, as that needs at least six. An
    // encoder that is not a TOGrTrend counts as having no curves and so rules out both.
    return index <= kFirstPlotEntry + 1 ? curves > 1 : curves > 5;
}

bool DColorScheme::ReadFile(const char* path)
{
    {
        // Opened only as a test: the profile calls below answer their default for a missing file
        // and would not report it. The inner block closes the file again before they read it.
        CFile file;
        if (!path || !file.Open(path, CFile::modeRead))
            return false;
    }
    const char* section = GetSectionName();
    m_numberOfColors = GetPrivateProfileInt(section, GetNumberOfColorsKey(), m_numberOfColors, path);
    // Passing the present value as the default is what lets a missing key keep its entry.
    for (int i = 0; i < kRows; ++i)
        m_colors[i].SetValue(GetPrivateProfileInt(section, kRowTable[i].entryName, m_colors[i].GetValue(), path));
    return true;
}

bool DColorScheme::WriteFile(const char* path) const
{
    if (!path || !*path)
        return false;
    // The keys are changed in a private copy of the file's text (any other
    // lines stay), which is then saved over the file as every file of the
    // program is: a failed write leaves the old file, and a link to the
    // file keeps pointing at the new one.
    std::vector<unsigned char> text;
    // A file that does not exist yet is no error: the text stays empty and the new file will hold
    // just the scheme's own keys.
    try {
        if (CFile::Exists(path))
            text = CFile::ReadAll(path);
    } catch (CException&) {
        return false;
    }
    const std::string target(path);
    const size_t slash = target.rfind('/');
    // The scratch file lies in the target's folder under a dotted name: "dir/a.clr" gives
    // "dir/.a.clr.XXXXXX", and plain "a.clr" gives ".a.clr.XXXXXX".
    std::string scratch = slash == std::string::npos
                              ? "." + target + ".XXXXXX"
                              : target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";
    // mkstemp creates the file and replaces the six X in the string itself, so scratch holds the
    // real name only from here on. The descriptor is not needed, as the later steps open the file
    // by name.
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0)
        return false;
    ::close(fd);
    // Set up only once the name is final. It removes the scratch file on every way out, success
    // included, because the text is copied to the target and the file is not renamed.
    ScopeExit dropScratch([&scratch] { ::unlink(scratch.c_str()); });
    try {
        // The old text must be in place before any key is changed, or the file's other lines would
        // be lost.
        CFile::WriteAll(scratch.c_str(), text.data(), text.size());
    } catch (CException&) {
        return false;
    }
    const char* section = GetSectionName();
    // These writes go to the scratch file alone, so giving up at any key leaves the target
    // untouched.
    if (!WritePrivateProfileString(section, GetNumberOfColorsKey(), CFormat("%d", m_numberOfColors).c_str(),
                                   scratch.c_str()))
        return false;
    for (int i = 0; i < kRows; ++i)
        if (!WritePrivateProfileString(section, kRowTable[i].entryName,
                                       CFormat("%d", int(m_colors[i].GetValue())).c_str(), scratch.c_str()))
            return false;
    try {
        // The target is first written here, when the colour count and all 68 entries are in the
        // scratch file.
        text = CFile::ReadAll(scratch.c_str());
        CFile::WriteAll(path, text.data(), text.size());
    } catch (CException&) {
        return false;
    }
    return true;
}

// ----- the project's scheme

namespace {

// A scheme name is a plain file name: no folder, no way out of the colour
// folder, no drive.
bool IsPlainSchemeName(const CString& name)
{
    // Two dots are refused anywhere in the name: "my..scheme" and "C:blue" fail, while "blue.v2"
    // passes.
    const std::string text = name.c_str();
    return !text.empty() && text.find_first_of("/\\") == std::string::npos && text.find("..") == std::string::npos &&
           !(text.size() >= 2 && text[1] == ':');
}

} // namespace

int DProject::LoadColorScheme(const char* name)
{
    // The old scheme and name are dropped first, so each early return below leaves the project
    // without a scheme.
    m_pColorScheme.reset();
    m_ColorScheme.SetText("");
    const CString ansiName = name ? name : "";
    ::Terminal* terminal = m_pTerminal.get();
    // The display text of the default scheme stands for "no file", so choosing it ends here with
    // an empty name, just like a missing or monochrome terminal.
    if (ansiName == LoadResString(IDS_CURRENT_DEFAULT_SCHEME) || !terminal || !terminal->IsColor() ||
        !IsPlainSchemeName(ansiName))
        return 0;
    CString folder;
    const int length = BuildColorFolder(terminal, folder);
    // A folder path over 260 characters is treated like no folder, and the name stays empty too.
    if (length < 1 || length > 260)
        return 0;
    // The field keeps the name in the OEM code page, whereas the path below is built from the ANSI
    // form.
    m_ColorScheme.SetText(AnsiToOem(ansiName.c_str()));
    // "*.clr": the extension is the pattern's last four characters.
    const CString pattern = LoadResString(IDS_COLOR_SCHEME_FILES);
    // From "*.clr" this takes ".clr", so the scheme "blue" is read from "blue.clr" in the folder.
    // A pattern shorter than four characters falls back to ".clr".
    const std::string extension =
        pattern.GetLength() >= 4 ? std::string(pattern.c_str()).substr(pattern.GetLength() - 4) : std::string(".clr");
    const CString path = folder + "/" + ansiName + extension.c_str();
    // The defaults are those of this project and its terminal.
    CurrentScope<DProject> current(SetCurrentProject, this);
    // Must come after the scope above, because the constructor asks GetProject for the default
    // object colours.
    auto scheme = std::make_unique<DColorScheme>();
    if (!scheme->ReadFile(path.c_str()))
        return 0; // missing here: the name stays for where the file exists
    m_pColorScheme = std::move(scheme);
    return 1;
}

// On a result of 0 colorIndex is left as it was, so a caller can preset it with the colour to use
// when there is no scheme or no row.
int DProject::GetSchemeColor(int kind, const char* key, int& colorIndex)
{
    if (!m_pColorScheme)
        return 0;
    const int entry = DColorScheme::FindEntry(kind, key);
    if (entry == DColorScheme::kNoEntry)
        return 0;
    colorIndex = int(m_pColorScheme->GetColor(entry).GetValue());
    return 1;
}

int DProject::HasColorScheme() { return m_pColorScheme ? 1 : 0; }

// Takes the entry number directly, which is how the trend's second to sixth plots get their own
// colours. Entry 68 is refused, so its 0 is not taken for a chosen colour.
int DProject::GetSchemeEntryColor(int entry, int& colorIndex)
{
    if (!m_pColorScheme || entry < 0 || entry >= DColorScheme::kRows)
        return 0;
    colorIndex = int(m_pColorScheme->GetColor(entry).GetValue());
    return 1;
}
