#pragma once
// A colour scheme: one default colour for each colour property of each
// object type of a colour terminal. New objects take their colours from the
// project's scheme; the scheme itself is a small profile file per terminal
// model ("<name>.clr" in the model's colour folder), read by
// DProject::LoadColorScheme and written by the scheme dialog.
//
// Entries 0 to 67 are the rows of a fixed table (kind and colour key of an
// object, the key in the file, a display text and a category mask); entry
// 68 is always 0 and, as a lookup result, means "no entry".

#include "docmodel/DFColor.h"
#include "platform/base/CString.h"
#include "platform/base/Object.h"

class Terminal;

class DColorScheme : public CObject {
public:
    static constexpr int kRows = 68;
    static constexpr int kNoEntry = 68;

    // Category bits of the rows (what the dialog groups by).
    enum : int {
        MaskForeground = 0x1,
        MaskBlockBackground = 0x2,
        MaskText = 0x4,
        MaskScale = 0x8,
        MaskButton = 0x10,
        MaskFill = 0x20,
        MaskNeedle = 0x40,
        MaskGrid = 0x80,
        MaskObjectBackground = 0x100,
        MaskCursorAndGroups = 0x1000,
    };

    // The defaults: each entry the colour a fresh object of its row's kind
    // has (graphic objects with the current project's default colours),
    // the trend plots those of a fresh trend; NumberOfColors the display's
    // colour count on a colour terminal, else 0. A row whose kind this
    // program cannot create keeps 0.
    DColorScheme();

    static int GetCount() { return kRows; }
    // Any index 0 to 68; another index answers entry 68.
    const DFColor& GetColor(int index) const;
    // False for an index outside 0 to 67 (nothing is stored then).
    bool SetColor(int index, const DFColor& color);
    bool SetColor(int index, int colorIndex) { return SetColor(index, DFColor(colorIndex)); }
    // The row's key in the scheme file; empty for no row.
    static CString GetEntryName(int index);
    // The row's display text; "Undefined" for no row.
    static CString GetEntryText(int index);
    // The row's category mask; 0 for no row.
    static int GetEntryMask(int index);
    // The row's object kind and colour key; 0 and null for no row.
    static int GetEntryKind(int index);
    static const char* GetEntryFieldKey(int index);
    // The first row of that object kind and colour key; 68 when none.
    static int FindEntry(int kind, const char* fieldKey);
    // Whether the terminal has the row's object at all: it has an encoder
    // for the kind, and for the second trend plot more than one curve per
    // trend, for plots three to six more than five.
    static bool IsEntryUsed(Terminal* terminal, int index);

    int GetNumberOfColors() const { return m_numberOfColors; }
    void SetNumberOfColors(int count) { m_numberOfColors = count; }
    static const char* GetNumberOfColorsKey() { return "NumberOfColors"; }
    // The one section of a scheme file.
    static const char* GetSectionName() { return "ColorScheme"; }

    // Reads the entries found in the file's section over the current ones
    // (a missing key keeps its entry); false when the file cannot be read.
    bool ReadFile(const char* path);
    // Writes NumberOfColors and every entry (other lines of the file stay);
    // false, with the file as it was, when any of it cannot be written.
    bool WriteFile(const char* path) const;

private:
    DFColor m_colors[kRows + 1];
    int m_numberOfColors = 0;
};

// The colour folder of a terminal model (created when missing): its path in
// folder and the path's length, 0 when it cannot be built. The library-path
// service of the dialog framework installs the builder; without one there
// is no folder.
using ColorFolderBuilder = int (*)(Terminal* model, CString& folder);
// Answers the previous builder.
ColorFolderBuilder SetColorFolderBuilder(ColorFolderBuilder builder);
int BuildColorFolder(Terminal* model, CString& folder);
