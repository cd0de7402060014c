// The text blocks of the older project format: a "[TextBlock]" section of
// header keys, the block's own function keys ("TxtFKeys"), one section per
// dynamic object (each with the handle by which the rows name it) and the
// "Text" rows, closed by a line "\e". A row holds the block's static text,
// escaped, and "#" with a five-digit handle where an object stands. The
// block is laid out from the rows once everything is read.

#include "project/DTextBlock.h"

#include "docmodel/KeywordTable.h"
#include "docmodel/TextLineStream.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/Globals.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxDateTime.h"
#include "screenobjects/DTxDigital.h"
#include "screenobjects/DTxJump.h"
#include "screenobjects/DTxStatic.h"
#include "strings/content.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Keyword {
    KW_TEXTBLOCK,
    KW_BLOCKNO,
    KW_BLOCKNAME,
    KW_DISPLAYIO,
    KW_PRINTERIO,
    KW_BLOCKTYPE,
    KW_DUMMYFIELD,
    KW_COMPLIO,
    KW_COMPLIORESET,
    KW_STATUSWORD,
    KW_PASSWORD,
    KW_TXTFKEYS,
    KW_TEXT,
    KW_ANALOG,
    KW_BARGRAPH,
    KW_DIGITAL,
    KW_JUMP,
    KW_CHOICE,
    KW_ASCIINUM,
    KW_DATETIME,
    KW_STRING,
};

// No display has more rows or columns than this: text that would reach
// further is not laid out.
constexpr int64_t kLastCell = 65535;

// A decimal integer as the older program wrote it (blanks, a sign,
// digits); false when it does not fit [low, high]. No digits give 0.
bool parseNumber(const char* text, int64_t low, int64_t high, int& number)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = value * 10 + (*text - '0');
        if (value > std::max(high, -low))
            return false;
    }
    if (negative)
        value = -value;
    if (value < low || value > high)
        return false;
    number = int(value);
    return true;
}

// "\r" is the line break, "\\" a backslash; a backslash before anything
// else (or at the end) vanishes.
std::string unescape(const std::string& part)
{
    std::string out;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] != '\\') {
            out += part[i];
            continue;
        }
        if (++i == part.size())
            break;
        out += part[i] == 'r' ? '\x0D' : part[i];
    }
    return out;
}

bool onlyBlanks(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

} // namespace

struct DTextBlock::Importer {
    Importer(DTextBlock& b, TextLineStream& stream, std::vector<CString>* out) : block(b), in(stream), notes(out) {}

    DTextBlock& block;
    TextLineStream& in;
    std::vector<CString>* notes;
    struct Reference {
        int handle;
        std::unique_ptr<DTxObject> object;
    };
    std::vector<std::string> rows;
    std::vector<Reference> references;
    int unplaced = 0; // objects read without a handle or past the limit
    bool more = true;

    void Note(const CString& text)
    {
        if (notes)
            notes->push_back(text);
    }

    int BlockNo() const { return int(block.GetNo()); }

    // A header number: one that does not fit keeps the field's value.
    template <class Field>
    void TakeNumber(Field& field, int64_t high)
    {
        int value = 0;
        if (parseNumber(in.GetValue(), 0, high, value))
            field.SetValue(value);
        else
            Note(
                CFormat(LoadResString(IDS_IMPORT_VALUE_DOES_NOT_FIT), in.GetLineNumber(), in.GetKey().c_str()).c_str());
    }

    void HeaderKey(int id)
    {
        CString ignored;
        switch (id) {
        case KW_BLOCKNO:
            TakeNumber(block.m_No, 65535);
            break;
        case KW_BLOCKNAME:
            block.m_Name.SetText(in.GetValue());
            break;
        case KW_DISPLAYIO:
            block.m_IODisplay.AssignText(ignored, in.GetValue());
            break;
        case KW_PRINTERIO:
            block.m_IOPrinter.AssignText(ignored, in.GetValue());
            break;
        case KW_BLOCKTYPE:
            TakeNumber(block.m_BlockWidth, kLastCell);
            break;
        case KW_COMPLIO:
            block.m_IOPrCompl.AssignText(ignored, in.GetValue());
            break;
        case KW_COMPLIORESET:
            block.m_PrComplIOReset.SetValue(in.GetValueBool() != 0 ? 1 : 0);
            break;
        case KW_STATUSWORD:
            TakeNumber(block.m_StatusWord, 65535);
            break;
        case KW_PASSWORD:
            block.m_Password.SetText(in.GetValue());
            break;
        default:
            break; // "DummyField", unknown keys and section names as keys
        }
    }

    void ReadKeys()
    {
        more = in.ReadEntry();
        if (!more)
            return;
        for (;;) {
            DKey key;
            if (!key.ReadLegacy(in))
                break;
            if (DKeyContainer* keys = block.GetLocalKeys())
                if (DKey* stored = keys->FindOrCreate(key.GetNo()))
                    stored->CopyFrom(&key);
        }
        more = !in.IsAtEnd();
    }

    // The rows up to "\e"; then the line after it, whole.
    void ReadRows(int depth)
    {
        while ((more = in.ReadEntry()) && !in.IsKey("Text")) {
        }
        if (!more)
            return;
        const int64_t indent = 2 * int64_t(depth) - 2;
        bool closed = false;
        while ((more = in.ReadLine())) {
            std::string line(in.GetValue().c_str());
            size_t skip = 0;
            while (int64_t(skip) < indent && skip < line.size() && (line[skip] == ' ' || line[skip] == '\t'))
                ++skip;
            line.erase(0, skip);
            if (line == "\\e") {
                closed = true;
                break;
            }
            rows.push_back(std::move(line));
        }
        if (!closed)
            Note(CFormat(LoadResString(IDS_IMPORT_ROWS_UNENDED), BlockNo()).c_str());
        else
            more = in.ReadLine();
    }

    template <class Kind>
    void ReadObject()
    {
        auto object = std::make_unique<Kind>();
        int handle = 0;
        more = object->ReadBlockImport(in, handle);
        // No model holds this many objects in a block: further ones are read
        // and left out rather than kept in memory.
        if (handle == 0 || references.size() >= size_t(kLastCell)) {
            ++unplaced;
            return;
        }
        object->UpdateSize();
        references.push_back({handle, std::move(object)});
    }

    void SkipSection()
    {
        while ((more = in.ReadEntry()) && !in.IsSection()) {
        }
    }

    // The line that ends the block's reading: a section at the block's own
    // depth or above is the next part of the file; anything else is told.
    void EndAt(int depth)
    {
        if (in.IsSection() && in.GetDepth() <= depth)
            return;
        const int brackets = std::min(in.GetDepth(), 16);
        const CString line =
            in.IsSection() ? CString('[', brackets) + in.GetSection() + CString(']', brackets) : in.GetValue();
        Note(CFormat(LoadResString(IDS_IMPORT_LINE_ENDS_BLOCK), in.GetLineNumber(), line.c_str(), BlockNo()).c_str());
    }

    // The end cell of a run of cells from (row, col), false past the last
    // cell a block can hold.
    static bool Advance(unsigned width, int64_t& row, int64_t& col, int64_t cells)
    {
        if (width > 0) {
            const int64_t at = row * width + col + cells;
            row = at / width;
            col = at % width;
        } else {
            col += cells;
        }
        return row <= kLastCell && col <= kLastCell;
    }

    bool PlaceString(const std::string& part, int64_t& row, int64_t& col)
    {
        const unsigned width = block.GetBlockWidth();
        const std::string text = unescape(part);
        int64_t endRow = row, endCol = col;
        bool fits = true;
        if (width > 0) {
            fits = Advance(width, endRow, endCol, int64_t(text.size()));
        } else {
            for (char c : text) {
                if (c == '\x0D') {
                    ++endRow;
                    endCol = 0;
                } else {
                    ++endCol;
                }
            }
            fits = endRow <= kLastCell && endCol <= kLastCell;
        }
        if (!fits)
            return false;
        if (!onlyBlanks(part) && !text.empty())
            block.AddTail(new DTxStaticString(text.c_str(), unsigned(row), unsigned(col)));
        row = endRow;
        col = endCol;
        return true;
    }

    bool PlaceObject(int handle, int64_t& row, int64_t& col)
    {
        for (auto it = references.begin(); it != references.end(); ++it) {
            if (it->handle != handle)
                continue;
            std::unique_ptr<DTxObject> object = std::move(it->object);
            references.erase(it);
            int64_t endRow = row, endCol = col;
            if (!Advance(block.GetBlockWidth(), endRow, endCol, int64_t(object->GetLength())))
                return false;
            object->SetRow(unsigned(row));
            object->SetCol(unsigned(col));
            block.AddTail(object.release());
            row = endRow;
            col = endCol;
            return true;
        }
        Note(CFormat(LoadResString(IDS_IMPORT_UNKNOWN_HANDLE), BlockNo(), handle).c_str());
        return true;
    }

    void BuildRows()
    {
        int64_t row = 0, col = 0;
        for (const std::string& text : rows) {
            size_t at = 0;
            while (at < text.size()) {
                const size_t hash = std::min(text.find('#', at), text.size());
                if (hash > at && !PlaceString(text.substr(at, hash - at), row, col))
                    return TooFar();
                at = hash;
                if (at == text.size())
                    break;
                int handle = 0;
                size_t digits = 0;
                for (++at; digits < 5 && at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
                     ++at, ++digits)
                    handle = handle * 10 + (text[at] - '0');
                if (!PlaceObject(handle, row, col))
                    return TooFar();
            }
        }
    }

    void TooFar() { Note(CFormat(LoadResString(IDS_IMPORT_TEXT_TOO_FAR), BlockNo()).c_str()); }

    void DropUnused()
    {
        const int unused = unplaced + int(references.size());
        references.clear();
        if (unused > 0)
            Note(CFormat(LoadResString(IDS_IMPORT_UNUSED_OBJECTS), BlockNo(), unused).c_str());
    }
};

bool DTextBlock::ImportOldFormat(TextLineStream& in, std::vector<CString>* notes)
{
    if (!in.IsSection() || in.GetSection().CompareNoCase("TextBlock") != 0)
        return true;
    KeywordTable keywords{{"TextBlock", KW_TEXTBLOCK},
                          {"BlockNo", KW_BLOCKNO},
                          {"BlockName", KW_BLOCKNAME},
                          {"DisplayIO", KW_DISPLAYIO},
                          {"PrinterIO", KW_PRINTERIO},
                          {"BlockType", KW_BLOCKTYPE},
                          {"DummyField", KW_DUMMYFIELD},
                          {"ComplIO", KW_COMPLIO},
                          {"ComplIOReset", KW_COMPLIORESET},
                          {"StatusWord", KW_STATUSWORD},
                          {"Password", KW_PASSWORD},
                          {"TxtFKeys", KW_TXTFKEYS},
                          {"Text", KW_TEXT},
                          {"Analog", KW_ANALOG},
                          {"Bar graph", KW_BARGRAPH},
                          {"Digital", KW_DIGITAL},
                          {"Jump", KW_JUMP},
                          {"Choice", KW_CHOICE},
                          {"ASCIINum", KW_ASCIINUM},
                          {"Date/Time", KW_DATETIME},
                          {"String", KW_STRING}};
    const int depth = in.GetDepth();
    Importer importer(*this, in, notes);
    auto isSystemBlock = [&]() {
        Terminal* terminal = GetTerminal();
        return terminal && terminal->IsSystemBlockNo(int(GetNo())) != 0;
    };
    importer.more = in.ReadEntry();
    while (importer.more && in.GetDepth() >= depth) {
        if (in.HasKey()) {
            importer.HeaderKey(keywords.Find(in.GetKey()));
            importer.more = in.ReadEntry();
            continue;
        }
        if (!in.IsSection()) {
            if (!in.IsBlank()) {
                importer.EndAt(depth);
                break;
            }
            importer.more = in.ReadEntry();
            continue;
        }
        const int id = keywords.Find(in.GetSection());
        switch (id) {
        case KW_TXTFKEYS:
            importer.ReadKeys();
            continue;
        case KW_TEXT:
            importer.ReadRows(depth);
            // A system block keeps its header and keys; its rows are no
            // objects of its own.
            if (isSystemBlock())
                return true;
            continue;
        case KW_ANALOG:
            importer.ReadObject<DTxAnaNumeric>();
            continue;
        case KW_BARGRAPH:
            importer.ReadObject<DTxAnaBar>();
            continue;
        case KW_DIGITAL:
            importer.ReadObject<DTxDigText>();
            continue;
        case KW_JUMP:
            importer.ReadObject<DTxJump>();
            continue;
        case KW_CHOICE:
            importer.ReadObject<DTxMultipleChoice>();
            continue;
        case KW_DATETIME:
            importer.ReadObject<DTxDateTime>();
            continue;
        case KW_STRING:
            importer.ReadObject<DTxText>();
            continue;
        case KW_ASCIINUM:
            importer.SkipSection();
            continue;
        default:
            break;
        }
        importer.EndAt(depth);
        break;
    }
    importer.BuildRows();
    importer.DropUnused();
    if (!isSystemBlock())
        AdjustAllText(1);
    return importer.more;
}
