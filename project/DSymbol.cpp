/*
 * Holds one bitmap symbol of a terminal project and converts, compares, stores, reads and prints
 * it. The current terminal supplies the display (size, colours, palette) and the symbol encoder
 * (name rules, size), so results depend on which terminal is set. A new DIB enters through
 * StoreBitmap, which keeps the size fields, stride and m_size in step with it. The binary archive
 * holds the DIB as one block. The project file holds it as rows below 256 display colours and as
 * compressed chunks from 256 on, after the fields, because the first bitmap line needs the X and Y
 * size.
 */
#include "project/DSymbol.h"

#include "docmodel/CachedCast.h"
#include "docmodel/CharacterChecks.h"
#include "docmodel/CommonServices.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/LzoBuffer.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOSymbol.h"
#include "platform/base/Archive.h"
#include "platform/base/CodePage.h"
#include "platform/base/HexDigit.h"
#include "platform/base/Imaging.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/PictureFile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "render/DibUtilities.h"
#include "strings/symbols.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

// MFC creates the object through the default constructor when an archive is loaded. The last
// argument is the schema number stored with the class; changing it makes MFC refuse archives
// written with the old one.
IMPLEMENT_SERIAL(DSymbol, DBase, 1)
REGISTER_OBJECT_FACTORY(DSymbol, kKindSymbol);

namespace {

EnumEntry g_sources[] = {
    {DSymbol::SOURCE_NONE, "None", "None", 11750, 0},
    {DSymbol::SOURCE_UNKNOWN, "Unknown", "Unknown", 11751, 0},
    {DSymbol::SOURCE_PROMMED, "Prommed", "Prommed", 11752, 0},
    {DSymbol::SOURCE_BITMAPFILE, "BitmapFile", "BitmapFile", 11753, 0},
    {DSymbol::SOURCE_CLIPBOARD, "ClipBoard", "ClipBoard", 11754, 0},
    {DSymbol::SOURCE_GRAPHBLOCK, "GraphBlock", "GraphBlock", 11755, 0},
};
EnumEntry g_colors[] = {
    {DSymbol::COLORS_2, "2", 11756},
    {DSymbol::COLORS_16, "16", 11757},
    {DSymbol::COLORS_256, "256", 11758},
};
// The entry count comes from the array itself, so a new row in the table needs no second change
// here.
const EnumArray g_sourceArray(g_sources, int(sizeof g_sources / sizeof g_sources[0]));
const EnumArray g_colorArray(g_colors, int(sizeof g_colors / sizeof g_colors[0]));

// Bytes of the project file's bitmap lines.
constexpr int kBytesPerLine = 30;
// The chunks of the compressed form, and the compressed-data buffer of the
// reader: a chunk's worst case.
constexpr uint32_t kChunkBytes = 5000;
// The sum is 5000 + 78 + 19 = 5097, as 5000 / 64 rounds down to 78. ReadChunk refuses a chunk that
// announces a longer compressed form.
constexpr uint32_t kChunkBuffer = kChunkBytes + kChunkBytes / 64 + 19;
// Characters of a value the reader takes: row lines, chunk lines.
constexpr size_t kRowValueChars = 199;
// Two characters make a byte, so the limits let 99 bytes of a row line and 127 of a chunk line
// through. The writers here put 30 bytes, or 60 characters, on a line.
constexpr size_t kChunkValueChars = 255;

TDisplay* CurrentDisplay()
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

// Gives 0 without a display. The row code and the fill code test for 2 or less, so they then act
// as for a two-colour display.
int DisplayColorCount()
{
    TDisplay* display = CurrentDisplay();
    return display ? display->GetColorCount() : 0;
}

// One entry per display colour, in index order, so that a pixel value can serve as the index.
// Without a display the result is empty and StoreBitmap leaves the DIB's colour table as it came.
std::vector<RGBQUAD> DisplayPalette()
{
    std::vector<RGBQUAD> palette;
    if (TDisplay* display = CurrentDisplay())
        for (int i = 0; i < display->GetColorCount(); ++i) {
            const TColorRGB c = display->GetPaletteColor(i);
            RGBQUAD q;
            q.rgbRed = c.red;
            q.rgbGreen = c.green;
            q.rgbBlue = c.blue;
            palette.push_back(q);
        }
    return palette;
}

// Turns an encoder's check code into yes or no. kErrAccepted is a code other than plain success
// that still lets the value pass.
int Accepted(int code) { return code == 0 || code == kErrAccepted ? 1 : 0; }

// Two upper-case hexadecimal digits per byte.
CString HexLine(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return CString(text.c_str());
}

// The bytes of a hexadecimal value (of at most limit characters), up to the
// first pair that is not one.
std::vector<uint8_t> HexBytes(const char* value, size_t limit)
{
    std::vector<uint8_t> bytes;
    // An odd last character is ignored: "3AF" yields the single byte 3A. A bad pair ends the
    // reading but keeps the bytes before it, so a damaged line still delivers its beginning.
    const size_t length = std::min(std::strlen(value), limit);
    for (size_t i = 0; i + 1 < length; i += 2) {
        const int high = HexDigitValue(value[i]), low = HexDigitValue(value[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes.push_back(uint8_t(high << 4 | low));
    }
    return bytes;
}

// Reads a decimal number at text; advances past it. False without a digit
// or beyond 32 bits.
bool ParseNumber(const char*& text, unsigned& value)
{
    if (*text < '0' || *text > '9')
        return false;
    // The sum is kept in 64 bits and checked after each digit, so it is caught just beyond 32 bits
    // and can't wrap round, however many digits follow.
    uint64_t v = 0;
    while (*text >= '0' && *text <= '9') {
        v = v * 10 + unsigned(*text++ - '0');
        if (v > 0xFFFFFFFFu)
            return false;
    }
    value = unsigned(v);
    return true;
}

// The key is prefix, a number, and (when second is asked for) a comma and
// a second number, and nothing else.
bool ParseKey(const char* key, const char* prefix, unsigned& first, unsigned* second)
{
    // A prefix must be followed directly by a digit, so "Scanline3" doesn't match the prefix "Sc",
    // while "Sc3,30" does and gives 3 and 30. The outputs may already have been written when the
    // result is false; callers must go by the result.
    const size_t n = std::strlen(prefix);
    if (std::strncmp(key, prefix, n) != 0)
        return false;
    const char* p = key + n;
    if (!ParseNumber(p, first))
        return false;
    if (second) {
        if (*p++ != ',' || !ParseNumber(p, *second))
            return false;
    }
    return *p == '\0';
}

} // namespace

// ----- the chunk reader of the compressed form

// What the reader keeps across the chunk lines of one symbol: the current
// chunk, its compressed length (0: stored bytes), the compressed data
// received so far.
class DSymbol::ChunkReader {
public:
    bool pending = false; // a compressed chunk is being collected
    unsigned chunk = 0;
    uint32_t length = 0;
    // Also the offset that the next continuation line has to carry. Any other offset shows that a
    // line is missing or repeated.
    uint32_t received = 0;
    // Used in the direction opposite to writing: compressed data is gathered in the output buffer
    // and Decompress leaves the plain bytes in the input buffer.
    std::unique_ptr<LzoBuffer> lzo;
    // The chunk's lines are dropped (it cannot be placed).
    bool dropped = false;

    // Ends the collecting and frees the buffers, but leaves chunk, length, received and dropped as
    // they are. ReadChunk sets those itself, according to why it stopped.
    void Drop()
    {
        pending = false;
        lzo.reset();
    }
};

// ----- fields

int DSymbol::NameField::GetMaxLength() const
{
    TOSymbol* e = GetSymbolEncoder();
    return e ? e->GetMaxNameLength(0) : 0;
}

int DSymbol::NameField::IsSupportedByTerminal() const
{
    TOSymbol* e = GetSymbolEncoder();
    return e && e->IsFieldApplicable(this);
}

int DSymbol::NameField::IsValidText(const char* text) const
{
    // The general rules for names come first, then those of the terminal's encoder. Without an
    // encoder the general rules alone decide.
    if (!DFName::IsValidText(text))
        return 0;
    TOSymbol* e = GetSymbolEncoder();
    return e ? SetErrorCode(e->CheckName(text)) : 1;
}

int DSymbol::NameField::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!DFName::ReadText(ar, arrayIndex))
        return 0;
    // Names are folded to upper case while reading when the encoder asks for it, so a name typed
    // in lower case in the project file arrives in the form the terminal uses.
    TOSymbol* e = GetSymbolEncoder();
    if (e && e->UpperCaseNames())
        MakeUpperOem();
    return 1;
}

const EnumArray& DSymbol::SourceField::GetTable() const { return g_sourceArray; }

int DSymbol::MaskColorField::IsSupportedByTerminal() const
{
    TOSymbol* e = GetSymbolEncoder();
    return e && e->HasMaskColor();
}

int DSymbol::MaskColorField::IsInRange(int value) const
{
    TOSymbol* e = GetSymbolEncoder();
    return e ? Accepted(e->CheckMaskColor(value)) : DFColor::IsInRange(value);
}

int DSymbol::MaskColorField::GetMaxColorIndex() const
{
    // The limit follows the owner's colour count: index 1 for 2 colours, 15 for 16, and for 256
    // whatever the encoder allows, or 255 without one. A field with no owner is treated as having
    // 16 colours.
    const int colors = m_owner ? m_owner->m_NbrOfColors.GetValue() : COLORS_16;
    if (colors == COLORS_2)
        return 1;
    if (colors == COLORS_256) {
        TOSymbol* e = GetSymbolEncoder();
        return e ? e->GetMaxColorIndex() : 255;
    }
    return 15;
}

int DSymbol::NbrOfColorsField::IsSupportedByTerminal() const
{
    TOSymbol* e = GetSymbolEncoder();
    return e && e->HasColorCount();
}

int DSymbol::NbrOfColorsField::IsAllowed(int value) const
{
    // A value must be in the enumeration and also pass the encoder, which can rule out colour
    // counts its terminal lacks.
    if (!DEnumFamily::IsAllowed(value))
        return 0;
    TOSymbol* e = GetSymbolEncoder();
    return e ? Accepted(e->CheckColorCount(value)) : 1;
}

const EnumArray& DSymbol::NbrOfColorsField::GetTable() const { return g_colorArray; }

int DSymbol::LongNameField::GetMaxLength() const
{
    TOSymbol* e = GetSymbolEncoder();
    return e ? e->GetMaxLongNameLength() : 0;
}

int DSymbol::LongNameField::IsSupportedByTerminal() const
{
    TOSymbol* e = GetSymbolEncoder();
    return e && e->HasLongName();
}

int DSymbol::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The caller must pass a DSymbol, as the cast isn't checked. The position in the list is the
    // index by which copying, comparing, storing and reading reach a field, so the binary form
    // depends on this order: inserting or moving an entry changes how existing archives are read.
    auto* s = static_cast<DSymbol*>(object);
    const int found = PickField(ref, index,
                                {&s->m_Name, &s->m_Source, &s->m_BlockNo, &s->m_XPos, &s->m_YPos, &s->m_Filename,
                                 &s->m_XSize, &s->m_YSize, &s->m_DateCreated, &s->m_Comment, &s->m_MaskColor,
                                 &s->m_Category, &s->m_NbrOfColors, &s->m_LongName});
    // The comparison with what a terminal sent back looks at what the
    // terminal keeps.
    if (found && IsVerifyDiffReport())
        ref.inCompare = ref.field == &s->m_Name || ref.field == &s->m_XSize || ref.field == &s->m_YSize ||
                        ref.field == &s->m_MaskColor;
    return found;
}

FieldEnumerator DSymbol::GetFieldEnumerator(short level) const
{
    // Level 0 gives the fields of this class, and each higher level goes one step up to the base
    // class. A negative level gives null.
    return level == 0 ? &DSymbol::EnumFields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
}

// ----- construction

TOSymbol* DSymbol::GetSymbolEncoder()
{
    // Null without a terminal. Callers have to test for it and fall back to a neutral answer, as a
    // symbol can exist without a terminal.
    Terminal* terminal = GetTerminal();
    return terminal ? CachedCast<TOSymbol>(terminal->GetSymbolEncoder()) : nullptr;
}

DSymbol::DSymbol() { Construct(); }

// Only the DBase part is taken from other. The symbol's own fields get the defaults and there is
// no bitmap; CopyFrom is what transfers those.
DSymbol::DSymbol(const DSymbol& other) : DBase(other) { Construct(); }

DSymbol::~DSymbol() = default;

void DSymbol::Construct()
{
    // The mask colour field reads the colour count through this pointer to find its highest index.
    // The encoder's defaults come last so that they prevail over the general ones set here.
    m_MaskColor.m_owner = this;
    m_Source.SetValue(SOURCE_NONE);
    m_NbrOfColors.SetValue(COLORS_16);
    m_MaskColor.SetValue(kNoMaskColor);
    if (TOSymbol* e = GetSymbolEncoder())
        e->SetDefaults(this);
}

int DSymbol::IsSupportedByTerminal() const { return GetSymbolEncoder() ? 1 : 0; }

void DSymbol::GetTypeName(CString& text) const
{
    DBase::GetTypeName(text);
    text += " ";
    text += m_Name.GetString();
}

// ----- copy, compare, check

void DSymbol::CopyFrom(const DBase* source)
{
    auto* other = CachedCast<const DSymbol>(source);
    if (!other || other == this)
        return;
    // The order matters. The fields go first because SetBitmap then replaces X and Y size with
    // those of the bitmap it really stored, which may have been cropped to the display. The size
    // goes last because StoreBitmap has just computed its own value for m_size.
    DBase::CopyFrom(source);
    DBase::CopyFieldsWith(this, source, &DSymbol::EnumFields);
    SetBitmap(other->m_bitmap);
    m_size = other->GetSize();
}

int DSymbol::IsEqual(const DBase* other)
{
    auto* o = CachedCast<const DSymbol>(other);
    int result = DBase::IsEqual(other);
    // For a verify report the fields are compared even when the base part already differs, so that
    // field differences are reported too. CompareFieldsWith therefore stands before "&& result";
    // swapping them would skip it.
    if (result || (IsVerifyDiffReport() && o))
        result = DBase::CompareFieldsWith(this, other, &DSymbol::EnumFields) && result;
    // An object of another class makes o null and the result 0 here, so the bitmap comparison
    // below is reached only with a valid o.
    result = ReportVerifyFailure(result && o && m_stride == o->m_stride);
    if (!result)
        return 0;
    // Without bitmaps there is nothing that could be equal.
    if (!CompareDibs(m_bitmap, o->m_bitmap))
        return ReportVerifyFailure(0, "Bitmap differs");
    return 1;
}

int DSymbol::Verify(void* context)
{
    (void)context;
    TOSymbol* e = GetSymbolEncoder();
    int result = 0;
    if (e) {
        DDataField* offending = nullptr;
        result = SetErrorCode(e->Validate(this, offending));
    }
    return LogCheckResult(result);
}

void DSymbol::ComputeSize()
{
    if (GetSymbolSizeSwitch())
        DBase::ComputeSize();
}

int DSymbol::RemoveUnsupported(int remove)
{
    TOSymbol* e = GetSymbolEncoder();
    if (remove && e) {
        // Passing the bitmap to SetBitmap brings it to the current display's size and palette.
        // Source and target are the same object, which works because SetBitmap builds the result
        // in a local DIB and moves it in at the end.
        if (HasBitmap())
            SetBitmap(m_bitmap);
        const CString before = m_Name.GetString();
        const int max = e->GetMaxNameLength(0);
        if (before.GetLength() > max)
            m_Name.SetText(before.Left(max));
        if (e->UpperCaseNames())
            m_Name.MakeUpperOem();
        // The symbol is marked as modified only when shortening or upper-casing really changed the
        // name.
        if (m_Name.GetString() != before)
            SetModified(1);
    }
    const int result = DBase::ResetUnsupportedFields(remove, this, &DSymbol::EnumFields);
    // Done after the unsupported fields have been reset: a terminal with long names gets the short
    // name as a starting value, and a long name that is already filled in stays.
    if (remove && m_LongName.IsSupportedByTerminal() && m_LongName.GetString().IsEmpty() &&
        !m_Name.GetString().IsEmpty())
        m_LongName.SetText(m_Name.GetString());
    return result;
}

// ----- names

CString DSymbol::GetDisplayName() const
{
    if (m_LongName.IsSupportedByTerminal() && !m_LongName.GetString().IsEmpty())
        return m_LongName.GetString();
    return m_Name.GetString();
}

int DSymbol::GetMaxNameLength() const
{
    TOSymbol* e = GetSymbolEncoder();
    if (!e)
        return 0;
    return m_LongName.IsSupportedByTerminal() ? e->GetMaxLongNameLength() : e->GetMaxNameLength(0);
}

CString DSymbol::SanitizeName(const char* text) const
{
    // Each unsuitable character is replaced by one underscore, so the length stays the same. Null
    // is treated as an empty text.
    std::string name(text ? text : "");
    for (char& c : name)
        if (!IsOemNameChar(static_cast<unsigned char>(c)))
            c = '_';
    return CString(name.c_str());
}

CString DSymbol::MakeUniqueName(const char* text) const
{
    DFName upper;
    upper.SetText(SanitizeName(text));
    upper.MakeUpperOem();
    const CString name = upper.GetString();
    DSymbolContainer* library = GetSymbolContainer();
    Terminal* terminal = GetTerminal();
    // A name is taken when the project's symbol library or the terminal's built-in symbols know
    // it. builtIn only receives the found entry and isn't used further.
    auto taken = [&](const char* candidate) {
        TBuiltInSymbol builtIn;
        return (library && library->FindSymbol(candidate)) ||
               (terminal && terminal->FindBuiltInSymbol(candidate, builtIn));
    };
    if (name.GetLength() <= 8 && !taken(name))
        return name;
    // The candidates never exceed 8 characters: "PUMPSTATION" gives "PUMPST_1" for 1 and
    // "PUMPS_12" for 12. The loop stops before 10000000 because a number of 7 digits with its
    // underscore already fills the 8 places. If every candidate is taken, the upper-case name is
    // returned as it is, so the caller can't rely on it being free.
    for (unsigned n = 1; n < 10000000; ++n) {
        const CString number = FormatString("%u", n);
        const CString candidate = name.Left(std::max(0, 7 - number.GetLength())) + "_" + number;
        if (!taken(candidate))
            return candidate;
    }
    return name;
}

// ----- the bitmap

void DSymbol::StoreBitmap(Dib dib)
{
    // A malformed DIB is handled like none at all: the old bitmap goes and sizes, stride and
    // m_size become 0. Replace m_bitmap through this method, or those values no longer describe
    // it.
    if (!dib.IsNull() && !dib.IsWellFormed())
        dib.Free();
    m_bitmap = std::move(dib);
    if (m_bitmap.IsNull()) {
        m_XSize.SetValue(0);
        m_YSize.SetValue(0);
        m_stride = 0;
        m_size = 0;
        return;
    }
    // The display's colours overwrite the start of the colour table. No pixel is converted here,
    // so the caller must pass pixels that already are indexes into the display palette.
    const std::vector<RGBQUAD> palette = DisplayPalette();
    for (size_t i = 0; i < palette.size(); ++i)
        m_bitmap.SetColor(uint32_t(i), palette[i]);
    m_XSize.SetValue(m_bitmap.GetWidth());
    m_YSize.SetValue(m_bitmap.GetHeight());
    m_stride = int(m_bitmap.GetStride());
    // The encoder gets the whole symbol, so its size is asked for only after the bitmap and the
    // size fields are in place.
    TOSymbol* e = GetSymbolEncoder();
    m_size = e ? e->GetSize(this) : 0;
}

int DSymbol::SetBitmap(const Dib& dib)
{
    // Null clears the bitmap and counts as success. When 0 is returned, the bitmap held so far is
    // untouched, because StoreBitmap is called only after cropping and conversion have succeeded.
    if (dib.IsNull()) {
        StoreBitmap(Dib());
        return 1;
    }
    TDisplay* display = CurrentDisplay();
    if (!display || !dib.IsWellFormed())
        return 0;
    // A picture larger than the display keeps its top-left part.
    Dib cut;
    const Dib* source = &dib;
    if (dib.GetWidth() > display->GetWidth() || dib.GetHeight() > display->GetHeight()) {
        // The corners passed to CropDib are inclusive, hence the -1: a picture 400 wide on a
        // display 320 wide keeps columns 0 to 319.
        cut = CropDib(dib, 0, 0, std::min(dib.GetWidth(), display->GetWidth()) - 1,
                      std::min(dib.GetHeight(), display->GetHeight()) - 1);
        if (cut.IsNull())
            return 0;
        source = &cut;
    }
    const std::vector<RGBQUAD> palette = DisplayPalette();
    Dib converted;
    if (ImagingColorResolution(*source, 8, palette.data(), int(palette.size()), IMAGING_USE_PALETTE, converted) !=
        IMAGING_SUCCESS)
        return 0;
    StoreBitmap(std::move(converted));
    return 1;
}

int DSymbol::LoadFromFile(const char* path, int maxWidth, int maxHeight, int nearestColor)
{
    Dib picture;
    // Returns 1 when the picture was taken, 0 on failure and 2 when its pixel data is compressed.
    // Above two display colours it is first reduced to the display palette, either to the nearest
    // colour or with error diffusion. SetBitmap later converts it again without diffusion, so the
    // choice has to take effect here.
    int result = ImagingLoadFile(path, picture);
    const int colors = DisplayColorCount();
    if (result == IMAGING_SUCCESS && colors > 2) {
        const std::vector<RGBQUAD> palette = DisplayPalette();
        const unsigned flags = nearestColor ? IMAGING_USE_PALETTE : IMAGING_USE_PALETTE | IMAGING_ERROR_DIFFUSION;
        Dib reduced;
        result =
            ImagingColorResolution(picture, colors == 16 ? 4 : 8, palette.data(), int(palette.size()), flags, reduced);
        picture = std::move(reduced);
    }
    if (result != IMAGING_SUCCESS)
        return 0;
    if (picture.GetCompression() != BI_RGB)
        return 2;
    if (maxWidth > 0 && maxHeight > 0 && (picture.GetWidth() > maxWidth || picture.GetHeight() > maxHeight)) {
        picture = CropDib(picture, 0, 0, std::min(picture.GetWidth(), maxWidth) - 1,
                          std::min(picture.GetHeight(), maxHeight) - 1);
        if (picture.IsNull())
            return 0;
    }
    // Set before SetBitmap, because StoreBitmap has the encoder compute the size from this symbol.
    // Source and file name follow only once the bitmap is in place.
    if (colors == 16)
        m_NbrOfColors.SetValue(COLORS_16);
    else if (colors == 256)
        m_NbrOfColors.SetValue(COLORS_256);
    if (!SetBitmap(picture))
        return 0;
    m_Source.SetValue(SOURCE_BITMAPFILE);
    m_Filename.SetText(path);
    return 1;
}

int DSymbol::CreateBlankBitmap(int width, int height)
{
    // An 8-bit bitmap whose colour table holds the display's colours.
    const int colors = std::max(1, std::min(256, DisplayColorCount()));
    Dib blank = Dib::Create(width, height, 8);
    if (blank.IsNull())
        return 0;
    // An 8-bit DIB starts with a table for 256 colours. For fewer, a DIB with a shorter table is
    // allocated and the header records its length in biClrUsed: 16 colours take 64 bytes instead
    // of 1024. The pixels needn't be copied, since the fill below sets them.
    if (colors < 256) {
        BITMAPINFOHEADER header = blank.GetInfoHeader();
        header.biClrUsed = DWORD(colors);
        Dib shorter = Dib::Allocate(size_t(Dib::kInfoHeaderSize + uint64_t(colors) * 4 + blank.GetPixelBytes()));
        if (shorter.IsNull())
            return 0;
        shorter.SetInfoHeader(header);
        blank = std::move(shorter);
    }
    // The fill is the highest index of a 2- or 16-colour palette, and 15 is also used with 256
    // colours. ClearBitmap uses the same rule, so a new bitmap and a cleared one look alike.
    FillDib(blank, DisplayColorCount() <= 2 ? 1 : 15);
    StoreBitmap(std::move(blank));
    return 1;
}

void DSymbol::ClearBitmap() { FillDib(m_bitmap, DisplayColorCount() <= 2 ? 1 : 15); }

int DSymbol::GetMaskColor() const
{
    // The value -1 means that no colour is masked. A two-colour display never masks, whatever the
    // field holds.
    const int mask = m_MaskColor.GetValue();
    return mask == kNoMaskColor || DisplayColorCount() == 2 ? -1 : mask;
}

int DSymbol::GetColorCount() const
{
    switch (m_NbrOfColors.GetValue()) {
    case COLORS_2:
        return 2;
    case COLORS_256:
        return 256;
    default:
        return 16;
    }
}

void DSymbol::SetColorCount(int count)
{
    // A count other than 2 or 256 becomes 16. The field is set first, so the encoder already sees
    // the new count when StoreBitmap asks it for the size.
    const int value = count == 2 ? COLORS_2 : count == 256 ? COLORS_256 : COLORS_16;
    m_NbrOfColors.SetValue(value);
    if (HasBitmap())
        ChangeColorCount(value);
}

int DSymbol::ChangeColorCount(int value)
{
    if (!HasBitmap()) {
        m_NbrOfColors.SetValue(value);
        return 1;
    }
    const int bits = value == COLORS_2 ? 1 : value == COLORS_256 ? 8 : 4;
    const std::vector<RGBQUAD> palette = DisplayPalette();
    Dib converted;
    const int result =
        ImagingColorResolution(m_bitmap, bits, palette.data(), int(palette.size()), IMAGING_USE_PALETTE, converted);
    // Bitmap and field change only when the conversion succeeds. With a bitmap the return value is
    // the code of ImagingColorResolution; without one it is 1.
    if (result == IMAGING_SUCCESS) {
        StoreBitmap(std::move(converted));
        m_NbrOfColors.SetValue(value);
    }
    return result;
}

int DSymbol::GetPixel(int x, int y) const { return GetDibPixel(m_bitmap, x, y); }

void DSymbol::SetPixel(int x, int y, int color) { SetDibPixel(m_bitmap, x, y, color); }

// SaveDibFile reports success as 0, which is turned into this class's 1 for success.
int DSymbol::ExportBitmap(const char* path) { return SaveDibFile(m_bitmap, path) == 0 ? 1 : 0; }

// ----- the binary form

void DSymbol::Serialize(CArchive& ar)
{
    DBase::Serialize(ar);
    DBase::SerializeFieldsWith(ar, this, &DSymbol::EnumFields);
    constexpr uint32_t kPiece = 32768;
    if (ar.IsStoring()) {
        // The block runs from the DIB's header through its colour table to the last pixel,
        // preceded by its length; 0 stands for no bitmap. It is written in pieces of 32768 bytes:
        // 70000 bytes go out as 32768, 32768 and 4464. The reader below must follow the same
        // layout.
        const uint64_t n = HasBitmap() ? m_bitmap.GetBitsOffset() + m_bitmap.GetPixelBytes() : 0;
        ar << DWORD(n);
        for (uint64_t done = 0; done < n; done += kPiece)
            ar.Write(m_bitmap.GetData() + done, UINT(std::min<uint64_t>(kPiece, n - done)));
        return;
    }
    DWORD n = 0;
    ar >> n;
    std::vector<uint8_t> bytes;
    // Read piece by piece: a damaged count runs into the end of the data
    // before it can ask for memory it does not describe.
    try {
        for (uint32_t done = 0; done < n; done += kPiece) {
            const uint32_t piece = std::min(kPiece, n - done);
            bytes.resize(size_t(done) + piece);
            ar.EnsureRead(bytes.data() + done, piece);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as an archive error, so that whoever loads the
        // document has one kind of exception to handle.
        AfxThrowArchiveException(CArchiveException::genericException, "");
    }
    // The sizes read with the fields are replaced by those of the DIB itself. A block that isn't a
    // well-formed DIB leaves the symbol without a bitmap.
    StoreBitmap(n ? Dib::FromBytes(std::move(bytes)) : Dib());
}

// ----- the project file

int DSymbol::WriteFields(TextArchive& ar)
{
    // Fields are written before the bitmap lines because ReadBitmapLine needs X and Y size at the
    // first of them.
    const int fields = DBase::WriteFields(ar) && DBase::WriteFieldsWith(ar, this, &DSymbol::EnumFields);
    if (!HasBitmap())
        return fields;
    // The display's colour count picks the form, not the bitmap's. ReadRow unpacks by the display
    // too, so rows must be read under a terminal with the same pixel packing.
    return DisplayColorCount() >= 256 ? WriteChunks(ar) : WriteRows(ar);
}

int DSymbol::WriteRows(TextArchive& ar)
{
    const int width = m_XSize.GetValue();
    const bool bits = DisplayColorCount() <= 2;
    // Eight pixels share a byte with two colours, otherwise two do, rounded up: a width of 100
    // needs 13 or 50 bytes. The 50 bytes of row 0 become "Scanline0" with 30 bytes and "Sc0,30"
    // with the other 20; the second number is a byte offset, not a pixel.
    const size_t rowBytes = bits ? size_t(width + 7) / 8 : size_t(width + 1) / 2;
    std::vector<uint8_t> row(rowBytes);
    int result = 1;
    for (int y = 0; y < m_YSize.GetValue() && result; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < width; ++x) {
            const int pixel = GetPixel(x, y);
            // The leftmost pixel takes the highest bits: x = 10 sets bit 0x20 of byte 1, and with
            // 16 colours an even x goes into the upper half of its byte. ReadRow unpacks in the
            // same order.
            if (bits)
                row[size_t(x) / 8] |= pixel ? uint8_t(0x80 >> (x % 8)) : 0;
            else
                row[size_t(x) / 2] |= uint8_t(x % 2 ? pixel & 0x0F : (pixel & 0x0F) << 4);
        }
        for (size_t at = 0; at < rowBytes; at += kBytesPerLine) {
            const CString key =
                at == 0 ? FormatString("Scanline%u", unsigned(y)) : FormatString("Sc%u,%u", unsigned(y), unsigned(at));
            result = ar.WriteValue(key, HexLine(row.data() + at, std::min<size_t>(kBytesPerLine, rowBytes - at)));
        }
    }
    return result;
}

int DSymbol::WriteChunks(TextArchive& ar)
{
    const uint8_t* area = m_bitmap.GetBits();
    const uint64_t total = m_bitmap.GetPixelBytes();
    LzoBuffer lzo(kChunkBytes);
    int result = 1;
    // The pixel area is cut into pieces of 5000 bytes as it lies in memory, with no regard to
    // rows. An area of 12000 bytes gives chunks 0 and 1 of 5000 and chunk 2 of 2000.
    for (uint64_t start = 0, chunk = 0; start < total && result; start += kChunkBytes, ++chunk) {
        const uint32_t length = uint32_t(std::min<uint64_t>(kChunkBytes, total - start));
        const uint8_t* data = area + start;
        uint32_t compressed = 0;
        if (lzo.GetInput()) {
            std::memcpy(lzo.GetInput(), data, length);
            // The compressed form is used only when it is shorter. Otherwise compressed is 0,
            // which tells the reader that the lines carry the plain bytes.
            if (lzo.Compress(length, compressed) && compressed < length)
                data = lzo.GetOutput();
            else
                compressed = 0;
        }
        const uint32_t count = compressed ? compressed : length;
        for (uint32_t at = 0; at < count || at == 0; at += kBytesPerLine) {
            // The first line of a chunk carries the compressed length, the following ones their
            // byte offset. A chunk compressed to 70 bytes gives "CS,0,70", "CC,0,30" and "CC,0,60"
            // with 30, 30 and 10 bytes.
            const CString key = at == 0 ? FormatString("CS,%u,%u", unsigned(chunk), unsigned(compressed))
                                        : FormatString("CC,%u,%u", unsigned(chunk), unsigned(at));
            result = ar.WriteValue(key, HexLine(data + at, std::min<uint32_t>(kBytesPerLine, count - at)));
        }
    }
    return result;
}

int DSymbol::ReadText(TextArchive& ar)
{
    // The chunk reader starts afresh with each symbol and is gone after it.
    m_chunks.reset();
    const int result = DBase::ReadText(ar);
    m_chunks.reset();
    return result;
}

int DSymbol::ReadField(TextArchive& ar)
{
    // Bitmap lines are tried first, since their keys contain numbers and match no field. What is
    // not one goes to this class's fields and then to the base class.
    if (ReadBitmapLine(ar))
        return 1;
    return DBase::ReadFieldWith(ar, this, &DSymbol::EnumFields) || DBase::ReadField(ar);
}

int DSymbol::ReadBitmapLine(TextArchive& ar)
{
    char key[20];
    if (!ar.GetKey(key, int(sizeof key)))
        return 0;
    unsigned a = 0, b = 0;
    enum { NONE, ROW, CHUNK_START, CHUNK_MORE, CHUNK_BAD } kind = NONE;
    // With "Scanline" b stays 0, so the line starts at the first byte of its row. A chunk key with
    // unreadable numbers is still recognised, so that it is swallowed and not offered to the
    // fields.
    if (ParseKey(key, "Scanline", a, nullptr))
        kind = ROW;
    else if (ParseKey(key, "Sc", a, &b))
        kind = ROW;
    else if (ParseKey(key, "CS,", a, &b))
        kind = CHUNK_START;
    else if (ParseKey(key, "CC,", a, &b))
        kind = CHUNK_MORE;
    else if (std::strncmp(key, "CC,", 3) == 0 || std::strncmp(key, "CS,", 3) == 0)
        kind = CHUNK_BAD;
    if (kind == NONE)
        return 0;
    // The lines are taken whatever they hold; one that finds no place in
    // the bitmap is dropped.
    if (kind == CHUNK_BAD)
        return 1;
    if (!HasBitmap()) {
        // Symbols are never larger than the display: a size beyond it is
        // damage, and no memory is spent on it.
        TDisplay* display = CurrentDisplay();
        // The blank bitmap is made once, at the first bitmap line, from the sizes read so far.
        // Later lines only fill it in, so pixels whose lines are missing keep the blank's colour.
        if (!display || m_XSize.GetValue() > display->GetWidth() || m_YSize.GetValue() > display->GetHeight() ||
            !CreateBlankBitmap(m_XSize.GetValue(), m_YSize.GetValue()))
            return 1;
    }
    const CString value = ar.GetValueText();
    if (kind == ROW)
        ReadRow(a, b, value);
    else
        ReadChunk(kind == CHUNK_START, a, b, value);
    return 1;
}

void DSymbol::ReadRow(unsigned row, uint64_t byteIndex, const char* value)
{
    const int width = m_bitmap.GetWidth();
    if (row >= unsigned(m_bitmap.GetHeight()))
        return;
    const int colors = DisplayColorCount();
    const int pixelsPerByte = colors <= 2 ? 8 : colors < 256 ? 2 : 1;
    // Turns the byte offset into a pixel column: "Sc0,30" starts at column 60 with 16 colours and
    // at column 240 with two. The product is formed in 64 bits, so a huge offset in the file can't
    // wrap round to a valid column.
    const uint64_t first = byteIndex * uint64_t(pixelsPerByte);
    if (first >= uint64_t(width))
        return;
    int x = int(first);
    for (uint8_t byte : HexBytes(value, kRowValueChars)) {
        // The last byte of a row may hold more pixels than the row has left; those beyond the
        // width are padding and are skipped.
        for (int i = 0; i < pixelsPerByte && x < width; ++i, ++x) {
            int pixel = byte;
            if (pixelsPerByte == 8)
                pixel = (byte >> (7 - i)) & 1;
            else if (pixelsPerByte == 2)
                pixel = i == 0 ? byte >> 4 : byte & 0x0F;
            SetPixel(x, int(row), pixel);
        }
        if (x >= width)
            break;
    }
}

void DSymbol::ReadChunk(bool start, unsigned chunk, unsigned number, const char* value)
{
    if (!m_chunks)
        m_chunks = std::make_unique<ChunkReader>();
    ChunkReader& r = *m_chunks;
    const uint64_t area = m_bitmap.GetPixelBytes();
    const uint64_t chunkStart = uint64_t(chunk) * kChunkBytes;
    uint32_t offset = 0;
    if (start) {
        // A chunk begins: whatever was pending is dropped.
        r.Drop();
        // A length of 0 announces stored bytes: nothing is pending and the data of this very line
        // goes straight to the bitmap at offset 0. Any other length opens a buffer to collect the
        // compressed data. If that buffer can't be had, the chunk is dropped.
        r.chunk = chunk;
        r.length = number;
        r.received = 0;
        r.dropped = chunkStart >= area || number > kChunkBuffer;
        if (!r.dropped && number != 0) {
            r.lzo = std::make_unique<LzoBuffer>(kChunkBytes);
            r.pending = r.lzo->GetOutput() != nullptr;
            r.dropped = !r.pending;
        }
    } else {
        offset = number;
        // Compressed data is usable only without gaps, so a continuation must name the same chunk
        // and begin exactly where the last line ended.
        if (r.pending && (chunk != r.chunk || offset != r.received)) {
            // The compressed data is broken: what follows is taken as the
            // chunk's own bytes.
            r.Drop();
            r.length = 0;
            r.dropped = false;
        } else if (chunk != r.chunk) {
            r.length = 0;
            r.dropped = false;
        }
        // Remembered so that further lines of the same chunk keep its dropped state, while a line
        // of another chunk starts afresh as stored bytes.
        r.chunk = chunk;
    }
    if (r.dropped || chunkStart >= area)
        return;
    const std::vector<uint8_t> bytes = HexBytes(value, kChunkValueChars);
    if (!r.pending) {
        // Stored bytes: at their offset in the chunk, never past the chunk
        // or the pixel area.
        if (offset >= kChunkBytes)
            return;
        const uint64_t at = chunkStart + offset;
        // The inner min keeps the unsigned subtraction from going below 0 when the offset lies
        // past the area. With an area of 12000, chunk 2 at offset 1980 starts at 11980 and has
        // room for 20 bytes, even if the line holds 30.
        const uint64_t room = std::min<uint64_t>(area - std::min(area, at), kChunkBytes - offset);
        const size_t n = size_t(std::min<uint64_t>(room, bytes.size()));
        if (n)
            std::memcpy(m_bitmap.GetBits() + at, bytes.data(), n);
        return;
    }
    if (offset >= r.length)
        return;
    // Bytes beyond the announced length are cut off, so the copy stays within the part of the
    // buffer that was checked against kChunkBuffer at the start line.
    const size_t n = std::min<size_t>(bytes.size(), r.length - offset);
    std::memcpy(r.lzo->GetOutput() + offset, bytes.data(), n);
    r.received += uint32_t(n);
    if (r.received < r.length)
        return;
    // The chunk is complete: it is taken only when it unpacks to exactly
    // the bytes it stands for (5000, the last chunk its rest).
    const uint32_t expected = uint32_t(std::min<uint64_t>(kChunkBytes, area - chunkStart));
    uint32_t unpacked = 0;
    if (r.lzo->Decompress(r.length, unpacked) && unpacked == expected)
        std::memcpy(m_bitmap.GetBits() + chunkStart, r.lzo->GetInput(), expected);
    r.Drop();
    // Set after Drop, which leaves it alone. Further lines for this chunk would otherwise count as
    // stored bytes and overwrite the pixels just unpacked.
    r.dropped = true;
}

// ----- documentation

int DSymbol::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && !formatter->IsCompact();
}

int DSymbol::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // Each printing step that fails ends the method with 0, so the items after it are not printed.
    if (!formatter || !formatter->PrintSeparator())
        return 0;
    if (HasBitmap() && !formatter->PrintBitmap(0, 0, 0, m_XSize.GetValue(), m_YSize.GetValue(), m_bitmap))
        return 0;
    if (!formatter->PrintSeparator() || !formatter->PrintBoldField(OemToAnsi(m_Name.GetString().view()), ""))
        return 0;
    const CString size = FormatString("%u, %u", unsigned(m_XSize.GetValue()), unsigned(m_YSize.GetValue()));
    if (!formatter->PrintFieldById(IDS_SIZE_X_Y, size))
        return 0;
    if (m_NbrOfColors.IsSupportedByTerminal() &&
        !formatter->PrintField(LoadResString(IDS_SYMBOL_NO) + " ", m_NbrOfColors.GetOemText()))
        return 0;
    // The file name part of the picture's path.
    std::string file = m_Filename.GetString().c_str();
    const size_t slash = file.find_last_of("/\\");
    if (slash != std::string::npos)
        file.erase(0, slash + 1);
    const size_t dot = file.rfind('.');
    if (dot != std::string::npos)
        file.erase(dot);
    return formatter->PrintFieldById(IDS_FILENAME, AnsiToOem(file)) &&
           formatter->PrintFieldById(IDS_COMMENT, m_Comment.GetString()) &&
           formatter->PrintFieldById(IDS_DATE_CREATED, m_DateCreated.GetString()) &&
           formatter->PrintFieldById(IDS_SOURCE, m_Source.GetOemText());
}
