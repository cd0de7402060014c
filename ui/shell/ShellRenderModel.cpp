#include "ui/shell/ShellRenderModel.h"

#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/DTextLibrary.h"
#include "project/DUnicodeCharacters.h"
#include "project/Globals.h"
#include "project/SetupLookups.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

namespace {

TDisplay* ShellRenderModelDisplay()
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

} // namespace

bool ShellRenderModel::HasModel() { return ShellRenderModelDisplay() != nullptr; }

int ShellRenderModel::GetDisplayWidth() { return ::GetDisplayWidth(); }

int ShellRenderModel::GetDisplayHeight() { return ::GetDisplayHeight(); }

bool ShellRenderModel::UsesUnicode()
{
    DProject* project = GetProject();
    return project && project->UseUnicodeTexts();
}

bool ShellRenderModel::GetUnicodeGlyph(unsigned code, unsigned char glyph[32])
{
    if (code > 0xFFFF || !DUnicodeCharacters::HasGlyph(uint16_t(code)))
        return false;
    return DUnicodeCharacters::GetGlyph(uint16_t(code), glyph) != 0;
}

bool ShellRenderModel::GetDateTimeFormats(CString& dateFormat, CString& timeFormat)
{
    return ::GetDateTimeFormats(dateFormat, timeFormat);
}

int ShellRenderModel::GetLibraryTextLength(int number)
{
    DProject* project = GetProject();
    DTextLibrary* library = project ? project->GetTextLibrary() : nullptr;
    const int at = library && number >= 0 ? library->IndexOfTable(uint32_t(number)) : -1;
    DTextLibraryTable* table = at >= 0 ? library->GetTableAt(at) : nullptr;
    return table ? table->GetMaxTextLength() : 0;
}

int ShellRenderModel::GetDisplayColorCount()
{
    TDisplay* display = ShellRenderModelDisplay();
    return display ? display->GetColorCount() : 0;
}

std::vector<RGBQUAD> ShellRenderModel::GetDisplayColors()
{
    std::vector<RGBQUAD> colors;
    TDisplay* display = ShellRenderModelDisplay();
    if (!display)
        return colors;
    for (int i = 0; i < display->GetColorCount(); ++i) {
        const TColorRGB c = display->GetPaletteColor(i);
        colors.push_back(RGBQUAD{c.blue, c.green, c.red, 0});
    }
    return colors;
}

bool ShellRenderModel::IsMonochromeDisplay() { return GetDisplayGrayFlag() != 0; }

bool ShellRenderModel::IsReverse()
{
    DProject* project = GetProject();
    return project && project->m_Reverse.GetValue() != 0;
}

int ShellRenderModel::MapBackgroundColor(int index)
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->MapBackgroundColor(index) : index;
}

BuiltinSymbol* ShellRenderModel::FindBuiltinSymbol(const char* name)
{
    Terminal* terminal = GetTerminal();
    TBuiltInSymbol entry;
    if (!terminal || !terminal->FindBuiltInSymbol(name, entry))
        return nullptr;
    std::unique_ptr<BuiltinSymbol>& record = m_symbols[{std::string(terminal->GetModelName().c_str()), entry.number}];
    if (!record)
        record = std::make_unique<BuiltinSymbol>(entry.name, entry.number, entry.extra);
    return record.get();
}

const Dib* ShellRenderModel::FindLibrarySymbol(const char* name, int& width, int& height, int& maskColor)
{
    DSymbolContainer* library = GetSymbolContainer();
    DSymbol* symbol = library ? library->FindSymbol(name) : nullptr;
    if (!symbol || !symbol->HasBitmap())
        return nullptr;
    width = symbol->m_XSize.GetValue();
    height = symbol->m_YSize.GetValue();
    maskColor = symbol->GetMaskColor();
    return &symbol->GetBitmap();
}

Dib ShellRenderModel::ConvertSymbolPicture(const Dib& picture, int& width, int& height)
{
    DSymbol symbol;
    if (!symbol.SetBitmap(picture) || !symbol.HasBitmap())
        return Dib();
    width = symbol.m_XSize.GetValue();
    height = symbol.m_YSize.GetValue();
    return symbol.GetBitmap().Copy();
}
