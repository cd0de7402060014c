#pragma once
// One bitmap symbol of the project's symbol library. Graphic objects show
// symbols by name; the terminal receives the library's symbols with the
// project. A symbol holds its descriptive fields and its bitmap: an 8-bit
// device-independent bitmap in the colours of the current terminal's display
// (its colour table is the display's palette, its pixels are palette
// indexes). Whatever depends on the terminal model is asked of the model's
// symbol encoder (TOSymbol); a model without one has no symbols.
//
// In the project file the pixels follow the fields as hexadecimal key lines:
// on displays of 2 and 16 colours one row after the other ("Scanline7",
// "Sc7,30" ...), on 256-colour displays the stored pixel area in LZO1X-1
// chunks of 5000 bytes ("CS,0,812", "CC,0,30" ...). The reader drops every
// line that would reach outside the bitmap or its chunk.

#include "docmodel/DBase.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/Dib.h"

#include <memory>
#include <vector>

class TOSymbol;

class DSymbol : public DBase {
    DECLARE_SERIAL(DSymbol)
public:
    enum Source : int {
        SOURCE_NONE = 1,
        SOURCE_UNKNOWN,
        SOURCE_PROMMED,
        SOURCE_BITMAPFILE,
        SOURCE_CLIPBOARD,
        SOURCE_GRAPHBLOCK
    };
    // NbrOfColors values.
    enum Colors : int { COLORS_2 = 1, COLORS_16 = 2, COLORS_256 = 3 };
    // No mask colour.
    static constexpr int kNoMaskColor = 0xFFFF;

    struct NameField : DFName {
        // The model's maximum name length.
        int GetMaxLength() const override;
        int IsSupportedByTerminal() const override;
        // Also the model's name check (kErrInvalidCharacter).
        int IsValidText(const char* text) const override;
        // Upper-cased on models whose names are found without regard to case.
        int ReadText(TextArchive& ar, int arrayIndex) override;
        CString AssignText(const char* text) { return Assign(text); }
    };
    struct SourceField : DEnumFamily {
        SourceField() : DEnumFamily(SOURCE_NONE) {}
        const char* GetKeyword() const override { return "Source"; }

    protected:
        const EnumArray& GetTable() const override;
    };
    struct BlockNoField : DFBlockNo {};
    struct XPosField : DUnsigned {
        const char* GetKeyword() const override { return "x"; }
    };
    struct YPosField : DUnsigned {
        const char* GetKeyword() const override { return "y"; }
    };
    struct FilenameField : DString {
        const char* GetKeyword() const override { return "Filename"; }
    };
    struct XSizeField : DUnsigned {
        const char* GetKeyword() const override { return "xSize"; }
    };
    struct YSizeField : DUnsigned {
        const char* GetKeyword() const override { return "ySize"; }
    };
    struct DateCreatedField : DString {
        const char* GetKeyword() const override { return "DateCreated"; }
    };
    struct CommentField : DString {
        const char* GetKeyword() const override { return "Comment"; }
    };
    struct MaskColorField : DFColor {
        MaskColorField() : DFColor(kNoMaskColor) {}
        const char* GetKeyword() const override { return "MaskColor"; }
        int IsSupportedByTerminal() const override;
        // The model's mask-colour check.
        int IsInRange(int value) const override;
        // The highest index a mask colour may have: 1 for a 2-colour
        // symbol, 15 for 16 colours, the model's limit for 256.
        int GetMaxColorIndex() const;
        // Copies of the field keep their owner.
        MaskColorField(const MaskColorField& other) : DFColor(other) {}
        MaskColorField& operator=(const MaskColorField& other)
        {
            m_value = other.m_value;
            return *this;
        }
        DSymbol* m_owner = nullptr;
    };
    struct CategoryField : DString {
        const char* GetKeyword() const override { return "Category"; }
    };
    struct NbrOfColorsField : DEnumFamily {
        NbrOfColorsField() : DEnumFamily(COLORS_16) {}
        const char* GetKeyword() const override { return "NbrOfColors"; }
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;

    protected:
        const EnumArray& GetTable() const override;
    };
    struct LongNameField : DFName {
        const char* GetKeyword() const override { return "LongName"; }
        int GetMaxLength() const override;
        int IsSupportedByTerminal() const override;
        CString AssignText(const char* text) { return Assign(text); }
    };

    DSymbol();
    // Initialises like the default constructor; copies nothing (CopyFrom
    // copies).
    DSymbol(const DSymbol& other);
    ~DSymbol() override;

    // ----- document object operations
    void Serialize(CArchive& ar) override;
    void CopyFrom(const DBase* source) override;
    int IsSupportedByTerminal() const override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindSymbol; }
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadText(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DSymbol; }
    void GetTypeName(CString& text) const override;
    int RemoveUnsupported(int remove) override;
    // Not while the symbol-size switch is off.
    void ComputeSize() override;
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;

    // ----- names
    // The long name where the model uses long names and it is set, else
    // the name.
    virtual CString GetDisplayName() const;
    // The long name's limit where the model uses long names, else the
    // name's.
    virtual int GetMaxNameLength() const;
    // A valid name that neither the project's library nor the model's
    // built-in symbols hold, made from a text: the text sanitised and
    // upper-cased when it has at most 8 characters and is free, else its
    // first 7 - digits characters, "_" and a number from 1 up.
    virtual CString MakeUniqueName(const char* text) const;
    // The text with every character that is no name character turned "_".
    virtual CString SanitizeName(const char* text) const;

    // ----- the bitmap
    // Stores a converted copy of any bitmap (the caller's stays as it is):
    // cut to the display's size, mapped to its palette at 8 bits per pixel.
    // A null bitmap clears the symbol's. False (and the old bitmap kept)
    // when the bitmap cannot be cut or converted.
    virtual int SetBitmap(const Dib& dib);
    // Takes over a bitmap of the symbol's form: the display's palette
    // becomes its colour table, xSize and ySize its size, and the terminal
    // size is recomputed. A null or malformed bitmap leaves the symbol
    // without one (sizes 0).
    virtual void StoreBitmap(Dib dib);
    // Imports a picture file: 1 done, 2 refused (a compressed bitmap), 0
    // failed. The picture is cut to maxWidth x maxHeight (the display's
    // size); on colour displays it is mapped to the display's palette and
    // depth by nearest colour (nearestColor set) or error diffusion.
    virtual int LoadFromFile(const char* path, int maxWidth, int maxHeight, int nearestColor);
    // A new bitmap filled with the background colour (1 on displays of at
    // most 2 colours, else 15); false when memory is short.
    virtual int CreateBlankBitmap(int width, int height);
    virtual void ClearBitmap();
    // The mask colour; -1 when none is set or the display has 2 colours.
    virtual int GetMaskColor() const;
    // 2, 16 or 256 by NbrOfColors.
    virtual int GetColorCount() const;
    // NbrOfColors for a count (2, 256, else 16), then the bitmap converted.
    virtual void SetColorCount(int count);
    // Re-quantises the bitmap to a NbrOfColors value's depth (1, 4 or 8
    // bits) with the display's palette; answers the imaging kit's result.
    // Without a bitmap it sets NbrOfColors and answers 1.
    virtual int ChangeColorCount(int value);
    // One pixel, y from the top; outside the bitmap 0 and nothing.
    virtual int GetPixel(int x, int y) const;
    virtual void SetPixel(int x, int y, int color);
    // Writes the bitmap as a bitmap file; 1 when written, 0 when not.
    virtual int ExportBitmap(const char* path);
    virtual int IsDifferent(DSymbol* other) { return !IsEqual(other); }

    const Dib& GetBitmap() const { return m_bitmap; }
    bool HasBitmap() const { return !m_bitmap.IsNull(); }
    int GetStride() const { return m_stride; }

    // The transient mark of the library's usage count.
    int IsUsed() const { return m_used; }
    void SetUsed(int used) { m_used = used; }

    // The symbol encoder of the current terminal; null when it has none.
    static TOSymbol* GetSymbolEncoder();

    static int EnumFields(DBase* object, int index, FieldRef& ref);

    NameField m_Name;
    SourceField m_Source;
    BlockNoField m_BlockNo;
    XPosField m_XPos;
    YPosField m_YPos;
    FilenameField m_Filename;
    XSizeField m_XSize;
    YSizeField m_YSize;
    DateCreatedField m_DateCreated;
    CommentField m_Comment;
    MaskColorField m_MaskColor;
    CategoryField m_Category;
    NbrOfColorsField m_NbrOfColors;
    LongNameField m_LongName;

private:
    class ChunkReader;

    void Construct();
    int WriteRows(TextArchive& ar);
    int WriteChunks(TextArchive& ar);
    // A bitmap line of the project file; 0 when the key is no bitmap key.
    int ReadBitmapLine(TextArchive& ar);
    void ReadRow(unsigned row, uint64_t byteIndex, const char* value);
    void ReadChunk(bool start, unsigned chunk, unsigned number, const char* value);

    Dib m_bitmap;
    int m_stride = 0;
    int m_used = 0;
    std::unique_ptr<ChunkReader> m_chunks;
};
