#pragma once
// The 16×16 glyphs of the characters that a project's Unicode texts use.
// The bitmaps come from one glyph file beside the program ("unifont.dat":
// records of a little-endian UTF-16 code and 32 bitmap bytes, two bytes a
// row from the top, the leftmost pixel in the high bit), read once per run
// on the first request into one table that every project shares. Each
// project has a glyph store that says which characters it needs, how much
// terminal memory their bitmaps take, and sends them ("UC").

#include <array>
#include <cstdint>
#include <set>
#include <string>

class DProject;
class TransferMessage;

class DUnicodeCharacters {
public:
    static constexpr int kGlyphBytes = 32;
    static constexpr int kRecordBytes = 2 + kGlyphBytes;
    static constexpr const char* kGlyphFileName = "unifont.dat";
    using Glyph = std::array<uint8_t, kGlyphBytes>;

    explicit DUnicodeCharacters(DProject* project = nullptr) : m_project(project) {}
    virtual ~DUnicodeCharacters() = default;
    DUnicodeCharacters(const DUnicodeCharacters&) = delete;
    DUnicodeCharacters& operator=(const DUnicodeCharacters&) = delete;

    // The terminal memory the glyphs take, as last computed (0 before).
    virtual uint32_t GetSize() const { return m_size; }
    // (the model's two object overheads + 34) for each character needed;
    // 0 without a current terminal.
    virtual void ComputeSize();

    // The glyph of a code, or a filled square (32 bytes 0xFF) for a code
    // the glyph file lacks; answers 1. Loads the file on first use.
    static int GetGlyph(uint16_t code, uint8_t* glyph);
    static bool HasGlyph(uint16_t code);
    // Reads a glyph file into the table; a later record for a code wins. A
    // record cut short is reported and ends the reading; the records
    // before it stay. False when the file cannot be opened or was cut.
    static bool ReadGlyphFile(const std::string& path);
    // The program folder's glyph file, once per run.
    static void LoadGlyphFile();
    // Whether the glyph file was read (or tried) in this run.
    static bool IsGlyphFileLoaded();
    // Empties the table and forgets that it was loaded (for tests).
    static void ResetGlyphTable();
    static size_t GetGlyphCount();

    // Whether one of the project's user or system language tables 0 to 9
    // is a Unicode table.
    bool HasUnicodeLanguage() const;
    // Adds the codes the project's Unicode texts use (each UTF-16 unit),
    // and then, when there are any, 0x20 to 0xFE and 0x2518.
    void CollectCharacters(std::set<uint16_t>& codes) const;
    // The "UC" message: each needed code with its glyph as 64 hex digits,
    // between a start and an end mark. Nothing (true) when the model takes
    // no Unicode texts; false when a frame cannot be sent.
    int Download(TransferMessage* message);

    // The project's copy and comparison leave the store alone.
    void Assign(const DUnicodeCharacters&) {}
    int Compare(const DUnicodeCharacters&) const { return 1; }

private:
    DProject* Project() const;

    DProject* m_project;
    uint32_t m_size = 0;
};
