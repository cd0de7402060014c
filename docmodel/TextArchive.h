#pragma once
// The one reader and writer of the project text file: nested sections
// ("[Keyword]", "    [[Child]]" ...) of key lines ("Key=Value").
//
// Writing goes to a temporary file beside the target, a megabyte at a time,
// and Close only then replaces the target with it, so a failed or aborted
// save leaves the previous file as it was (OpenMemory keeps all output in
// memory). Reading streams the file through a buffer of a few hundred
// kilobytes (a line longer than that grows it) and splits each line on the
// first question asked about it. Lines of any length are written and read
// whole.
//
// A value never breaks the line form: the writer puts a blank in place of
// every carriage return and line feed of a key or value, so no value can cut
// a line or forge a key line or section header of its own. Texts that may
// hold line breaks escape them before they get here (DFMultiString).

#include "platform/base/CString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CFile;

class TextArchive {
public:
    TextArchive();
    ~TextArchive();
    TextArchive(const TextArchive&) = delete;
    TextArchive& operator=(const TextArchive&) = delete;

    // Opens the file for reading (read piece by piece as the lines are
    // asked for; the file stays open until Close) or for writing. A failure throws CFileException with its cause.
    // Returns 1. A file written with ownerOnly is readable by its owner alone.
    int Open(const char* path, bool forReading, bool ownerOnly = false);
    // Reading from a text in memory (object clipboard, tests).
    int OpenText(std::string text);
    // Writing into memory only; GetWrittenText answers the output.
    int OpenMemory();
    const std::string& GetWrittenText() const { return out_; }

    // Writing: hands the output to the file and closes it; a write failure
    // throws CFileException and leaves the previous file in place.
    void Close();
    // Abandons the file without writing; the previous file stays.
    void Abort();

    bool IsOpen() const { return mode_ != Mode::closed; }
    bool IsReading() const { return mode_ == Mode::reading; }
    bool IsWriting() const { return mode_ == Mode::writing; }
    const CString& GetPath() const { return path_; }

    // ----- writing (each returns 1)
    // A line as it stands (header lines, kept sections): no blanking.
    int WriteLine(const char* text);
    // The line's bytes as they are, a zero byte among them included.
    int WriteLine(std::string_view text);
    int WriteIndentedLine(int count, const char* text);
    int WriteEmptyLine();
    int WriteSection(const char* keyword);
    int WriteValue(const char* key, const char* text, int index = -1);
    int WriteString(const char* key, const char* text, int index = -1) { return WriteValue(key, text, index); }
    // The whole text, zero bytes included: a value read is written back as
    // it was read.
    int WriteValue(const char* key, const CString& text, int index = -1);
    int WriteString(const char* key, const CString& text, int index = -1) { return WriteValue(key, text, index); }
    int WriteInt(const char* key, int value, int index = -1);
    int WriteUInt(const char* key, unsigned value, int index = -1);
    int WriteLong(const char* key, long value, int index = -1);
    int WriteULong(const char* key, unsigned long value, int index = -1);
    int WriteDouble(const char* key, double value, int index = -1);
    int WriteWideString(const char* key, const CStringW& text, int index = -1);
    int IsWriteStopped() const { return 0; }
    // While a list is given, the key of every key line written is added to
    // it, as a reader splits the line; answers the list given before.
    std::vector<std::string>* SetWrittenKeys(std::vector<std::string>* keys)
    {
        std::vector<std::string>* previous = writtenKeys_;
        writtenKeys_ = keys;
        return previous;
    }

    // ----- levels
    void EnterLevel() { ++level_; }
    void LeaveLevel()
    {
        if (level_ > 0)
            --level_;
    }
    int GetLevel() const { return level_; }

    // ----- reading the current line
    int NextLine();
    int IsEof() const { return eof_ ? 1 : 0; }
    // The text ended inside its last line: no line feed after it (the
    // files this program writes end every line with one), and the line is
    // not blank. The start of that line, for a message.
    bool EndsInsideLine() const { return endsInsideLine_; }
    const std::string& GetCutLine() const { return cutLine_; }
    // The line that closes a whole file, given before the reading starts.
    // The end of the file is judged here, once, from its last bytes: the
    // file is closed when its last line that is not blank is that line,
    // whatever blanks, tabs, carriage returns and empty lines follow it,
    // with or without a line feed after it. The reading then ends before
    // that line: no part sees it, and no line read pays for the check.
    //
    // The line standing before that end too (blanks after it at most), the
    // text goes on after it: no part sees that line, and the lines after it
    // up to the next section header are no part's either; they are kept as
    // they stand (GetLinesKeptAfterClosingLine). The reading goes on with
    // that header. The first line after it that is not blank is told
    // (GetTextAfterClosingLine).
    void ExpectClosingLine(std::string_view line);
    bool EndsWithClosingLine() const { return closed_; }
    // Whether the reading has passed a closing line that is not the end.
    bool PassedClosingLine() const { return closingSeen_; }
    // The first line that is not blank after a closing line that goes on,
    // without its leading blanks, up to 40 characters; empty when the
    // reading met no such closing line.
    const std::string& GetTextAfterClosingLine() const { return afterClosing_; }
    // Keeps the current line and every line after it as they stand, as
    // those after the closing line are (what follows the part that read
    // the file), and ends the reading.
    void KeepRest();
    // The lines kept, joined by line feeds, as the file holds them, from
    // the first that is not blank (lines that are all blank are none).
    // Where the file ends with the closing line, they end with it too;
    // otherwise the blank lines at the file's end are no part of them.
    std::string GetLinesKeptAfterClosingLine() const;
    // The file's last line that is not blank, when a line feed ends it
    // (without a carriage return before that line feed); the blank and
    // empty lines after it are no part of the file's end. Empty when the
    // file ends inside that line, or holds no such line. Known once
    // ExpectClosingLine has judged the end.
    const std::string& GetLastLine() const { return lastLine_; }
    int IsSection()
    {
        parse();
        return isSection_ ? 1 : 0;
    }
    CString GetSectionName();
    // The same in place, valid until the next line.
    std::string_view GetSectionNameView();
    int GetSectionDepth()
    {
        parse();
        return isSection_ ? depth_ : 0;
    }
    int IsSubSection()
    {
        parse();
        return isSection_ && depth_ > level_ ? 1 : 0;
    }
    int IsEmptyLine()
    {
        parse();
        return !isSection_ && !hasKey_ && line_.empty() ? 1 : 0;
    }
    void SkipSection();
    // Copies the key; 0 when the line has no key or it does not fit with
    // its terminating zero.
    int GetKey(char* buffer, int size);
    CString GetKeyText();
    // The key equals name (index -1), name + "_" + index, or for index 0
    // also the bare name. Exact letter case.
    int IsKey(const char* name, int index = -1);
    // The same for the key name + suffix ("IO" and "_Name"), without
    // building that text.
    int IsKey(std::string_view name, std::string_view suffix, int index);
    std::string GetLine() const { return std::string(line_); }
    // The key of a key line split for a table lookup: the whole key and,
    // when it ends in an index suffix ("_<digits>"), the part before it
    // (empty otherwise), each with its hash (HashKey). Null for a line
    // without a key. Made once per line.
    struct KeyParts {
        std::string_view key, stem;
        uint32_t keyHash = 0, stemHash = 0;
    };
    const KeyParts* GetKeyParts()
    {
        parse();
        return hasKey_ ? &keyParts_ : nullptr;
    }
    static uint32_t HashKey(std::string_view key);
    // The answer IsKey(name, index) gives for a name whose key table found
    // it equal to the line's whole key (whole) or to the part before its
    // index suffix (not whole): the index decides alone.
    int IsKeyOfIndex(bool whole, int index) const
    {
        if (whole)
            return index <= 0 ? 1 : 0;
        const std::string_view key = keyParts_.key;
        return index >= 0 && isIndexSuffix(key.substr(keyParts_.stem.size() + 1), index) ? 1 : 0;
    }
    // The reader tells the field it offers the line to whether the line is
    // the field's own, where its key table matched the field's one key
    // already: the field's own question (IsMyLine) then takes the answer
    // instead of comparing the key again. Held until the next line.
    void TellOwnLine(const void* field, int arrayIndex, int answer)
    {
        told_ = field;
        toldIndex_ = arrayIndex;
        toldAnswer_ = answer;
    }
    bool ToldOwnLine(const void* field, int arrayIndex, int& answer) const
    {
        if (told_ != field || toldIndex_ != arrayIndex)
            return false;
        answer = toldAnswer_;
        return true;
    }
    // The current line as the file holds it: everything up to its line
    // feed, without a carriage return directly before that line feed (a
    // lone carriage return inside the line stays, where GetLine ends).
    std::string_view GetRawLine() const;

    // Sections that a reader kept without reading them (KeptSections).
    void NoteKeptSection() { ++kept_; }
    int GetKeptSectionCount() const { return kept_; }
    // The value part of a key line; the empty text for other lines.
    CString GetValueText();
    // The same in place, valid until the next line.
    std::string_view GetValueView();

    // Value readers: 0 and nothing stored when the line has no value.
    int ReadInt(int& value);
    int ReadUInt16(unsigned& value);
    int ReadLong(long& value);
    int ReadULong(unsigned long& value);
    int ReadDouble(double& value);
    int ReadChars(char* buffer, int size);
    int ReadString(CString& text);
    // The value in place, as a C text (up to a zero byte it may hold),
    // valid until the next line; null for a line without a key.
    const char* GetValueChars() { return hasValue() ? line_.data() + valueBegin_ : nullptr; }
    int ReadWideString(CStringW& text);

private:
    enum class Mode { closed, reading, writing };
    // Splits the current line once; every question about the line asks
    // first (several times a line), so the check stays inline.
    void parse()
    {
        if (!parsed_)
            parseLine();
    }
    void parseLine();
    static bool isIndexSuffix(std::string_view text, int index);
    bool hasValue()
    {
        parse();
        return hasKey_;
    }
    // Appends to the output; a file takes each full megabyte of it.
    void put(const char* data, size_t n)
    {
        out_.append(data, n);
        if (file_ && out_.size() >= kWritePiece)
            flushOutput();
    }
    void flushOutput();
    static constexpr size_t kWritePiece = size_t(1) << 20;
    int writeValue(const char* key, std::string_view text, int index);
    void indent(int count);
    void freeAll();
    // Reading: moves the unread rest to the front of the buffer and appends
    // the file's next piece; false at the end of the file.
    bool fill();
    // Reads the next line, without a look at the closing line.
    int readLine();
    void keepAfterClosing(std::string_view line);
    // Judges the end from the file's last bytes (tail, at file offset
    // base; base 0 holds the whole file): false when tail does not reach
    // back far enough to tell.
    bool judgeEnd(std::string_view tail, uint64_t base, std::string_view closing);

    Mode mode_ = Mode::closed;
    CString path_;
    std::unique_ptr<CFile> file_;
    std::string out_;               // writing: what the file has not taken yet
    std::unique_ptr<CFile> source_; // reading a file
    std::string in_;                // reading: the file's piece at hand, or the whole text
    size_t inEnd_ = 0;              // the end of what in_ holds of the file (in_ may be longer)
    size_t inStart_ = 0;            // the file position of in_'s first character
    size_t cursor_ = 0;
    bool inHasCr_ = true;              // in_ may hold a carriage return
    size_t rawBegin_ = 0, rawEnd_ = 0; // the current line in in_
    int kept_ = 0;
    int level_ = 0;
    // The current line: a view into in_ whose end the reader marks with a
    // zero (where the line feed or the carriage return stood), so the value
    // readers can hand its value on as a C text; lineCopy_ holds a line cut
    // short by a lone carriage return, which in_ must keep.
    std::string_view line_ = kNoLine;
    std::string lineCopy_;
    static constexpr std::string_view kNoLine{""};
    bool eof_ = false;
    bool endsInsideLine_ = false;
    std::string cutLine_;
    bool closed_ = false;
    std::string lastLine_;
    // Reading a file: where the reading ends (the closing line's start).
    uint64_t sourceEnd_ = UINT64_MAX;
    // The closing line, watched for among the lines read, and what follows
    // it where it stands before the end.
    std::string closing_;
    std::string afterClosing_;
    std::string keptAfterClosing_;
    std::string blanksAfterClosing_; // blank lines after them, not kept yet
    bool closingSeen_ = false;
    // Writing: where the keys of the key lines go (SetWrittenKeys).
    std::vector<std::string>* writtenKeys_ = nullptr;

    bool parsed_ = false;
    bool isSection_ = false;
    int depth_ = 0;
    size_t nameBegin_ = 0, nameEnd_ = 0;
    bool hasKey_ = false;
    size_t keyBegin_ = 0, keyEnd_ = 0, valueBegin_ = 0;
    KeyParts keyParts_;
    const void* told_ = nullptr;
    int toldIndex_ = 0;
    int toldAnswer_ = 0;
};
