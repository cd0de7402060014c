#include "docmodel/TextArchive.h"

#include "docmodel/ProgressReporter.h"
#include "docmodel/RuntimeNumbers.h"
#include "platform/base/CLocale.h"
#include "platform/base/File.h"
#include "platform/base/ScopeGuard.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace {

// FNV-1a: keys are short, and every key line is hashed.
constexpr uint32_t kTextArchiveHashSeed = 2166136261u;
constexpr uint32_t textArchiveHashStep(uint32_t hash, char c) { return (hash ^ uint8_t(c)) * 16777619u; }

// "TRUE" in any letter case, the whole text.
bool textArchiveIsTrue(const char* text)
{
    for (const char c : {'t', 'r', 'u', 'e'})
        if ((*text++ | 0x20) != c)
            return false;
    return *text == 0;
}

} // namespace

TextArchive::TextArchive() = default;

TextArchive::~TextArchive()
{
    // Destruction without Close must not replace the target with a file
    // that may be incomplete; a save that got this far without an error
    // closes explicitly.
    if (mode_ == Mode::writing && file_)
        Abort();
    else
        freeAll();
}

int TextArchive::Open(const char* path, bool forReading, bool ownerOnly)
{
    freeAll();
    path_ = path ? path : "";
    level_ = 0;
    eof_ = false;
    endsInsideLine_ = false;
    cutLine_.clear();
    closed_ = false;
    lastLine_.clear();
    sourceEnd_ = UINT64_MAX;
    closing_.clear();
    afterClosing_.clear();
    keptAfterClosing_.clear();
    blanksAfterClosing_.clear();
    closingSeen_ = false;
    line_ = kNoLine;
    parsed_ = false;
    kept_ = 0;
    rawBegin_ = rawEnd_ = 0;
    if (forReading) {
        source_ = std::make_unique<CFile>(path_, CFile::modeRead | CFile::shareDenyWrite);
        in_.clear();
        inEnd_ = 0;
        inStart_ = 0;
        cursor_ = 0;
        mode_ = Mode::reading;
    } else {
        auto file = std::make_unique<CFile>();
        CFileException error;
        const unsigned flags =
            CFile::modeCreate | CFile::modeWrite | (ownerOnly ? static_cast<unsigned>(CFile::modeOwnerOnly) : 0u);
        if (!file->Open(path_, flags, &error)) {
            if (error.m_strFileName.IsEmpty())
                error.m_strFileName = path_;
            throw error;
        }
        file_ = std::move(file);
        out_.clear();
        out_.reserve(kWritePiece + 64 * 1024);
        mode_ = Mode::writing;
    }
    return 1;
}

int TextArchive::OpenText(std::string text)
{
    freeAll();
    path_.Empty();
    in_ = std::move(text);
    inEnd_ = in_.size();
    inHasCr_ = in_.find('\r') != std::string::npos;
    inStart_ = 0;
    cursor_ = 0;
    rawBegin_ = rawEnd_ = 0;
    kept_ = 0;
    level_ = 0;
    eof_ = false;
    endsInsideLine_ = false;
    cutLine_.clear();
    closed_ = false;
    lastLine_.clear();
    sourceEnd_ = UINT64_MAX;
    closing_.clear();
    afterClosing_.clear();
    keptAfterClosing_.clear();
    blanksAfterClosing_.clear();
    closingSeen_ = false;
    line_ = kNoLine;
    parsed_ = false;
    mode_ = Mode::reading;
    return 1;
}

int TextArchive::OpenMemory()
{
    freeAll();
    path_.Empty();
    out_.clear();
    level_ = 0;
    mode_ = Mode::writing;
    return 1;
}

void TextArchive::Close()
{
    if (mode_ == Mode::writing && file_) {
        OnScopeFailure discard([this] {
            file_->Abort();
            out_.clear();
            freeAll();
        });
        flushOutput();
        file_->Close();
        out_.clear();
        out_.shrink_to_fit();
    }
    // The output of OpenMemory stays readable after Close.
    freeAll();
}

void TextArchive::Abort()
{
    if (file_) {
        file_->Abort();
        out_.clear();
    }
    freeAll();
}

void TextArchive::freeAll()
{
    file_.reset();
    source_.reset();
    in_.clear();
    in_.shrink_to_fit();
    inEnd_ = 0;
    line_ = kNoLine;
    cursor_ = 0;
    mode_ = Mode::closed;
}

// ----- writing

void TextArchive::flushOutput()
{
    if (!file_ || out_.empty())
        return;
    file_->Write(out_.data(), static_cast<unsigned>(out_.size()));
    out_.clear();
}

void TextArchive::indent(int count)
{
    for (int i = 0; i < count; ++i)
        put("    ", 4);
}

int TextArchive::WriteLine(const char* text)
{
    if (text)
        put(text, std::strlen(text));
    put("\n", 1);
    return 1;
}

int TextArchive::WriteLine(std::string_view text)
{
    put(text.data(), text.size());
    put("\n", 1);
    return 1;
}

int TextArchive::WriteIndentedLine(int count, const char* text)
{
    indent(count);
    return WriteLine(text);
}

int TextArchive::WriteEmptyLine()
{
    put("\n", 1);
    return 1;
}

int TextArchive::WriteSection(const char* keyword)
{
    std::string header(size_t(level_ + 1), '[');
    header += keyword ? keyword : "";
    header.append(size_t(level_ + 1), ']');
    return WriteIndentedLine(level_, header.c_str());
}

namespace {

// The decimal form of an integer ("%d", "%u", "%ld", "%lu" alike), ended
// by a zero.
template <class Integer>
const char* textArchiveDecimal(char (&buffer)[24], Integer value)
{
    *std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr = 0;
    return buffer;
}

} // namespace

int TextArchive::WriteValue(const char* key, const char* text, int index)
{
    return writeValue(key, text ? std::string_view(text) : std::string_view(), index);
}

int TextArchive::WriteValue(const char* key, const CString& text, int index)
{
    return writeValue(key, text.view(), index);
}

int TextArchive::writeValue(const char* key, std::string_view text, int index)
{
    indent(level_);
    // The line is built in place at the end of the output.
    const size_t start = out_.size();
    if (key)
        out_ += key;
    if (index >= 0) {
        char digits[24];
        out_ += '_';
        out_ += textArchiveDecimal(digits, index);
    }
    out_ += '=';
    out_ += text;
    // The last guard of the line form: a line break inside a value would
    // end the line and start a line of the value's choosing.
    for (size_t i = start; i < out_.size(); ++i)
        if (out_[i] == '\r' || out_[i] == '\n')
            out_[i] = ' ';
    if (writtenKeys_) {
        const std::string_view line(out_.data() + start, out_.size() - start);
        const size_t begin = std::min(line.find_first_not_of(" \t"), line.size());
        writtenKeys_->emplace_back(line.substr(begin, line.find_first_of(" \t=", begin) - begin));
    }
    put("\n", 1);
    return 1;
}

int TextArchive::WriteInt(const char* key, int value, int index)
{
    char digits[24];
    return WriteValue(key, textArchiveDecimal(digits, value), index);
}

int TextArchive::WriteUInt(const char* key, unsigned value, int index)
{
    char digits[24];
    return WriteValue(key, textArchiveDecimal(digits, value), index);
}

int TextArchive::WriteLong(const char* key, long value, int index)
{
    char digits[24];
    return WriteValue(key, textArchiveDecimal(digits, value), index);
}

int TextArchive::WriteULong(const char* key, unsigned long value, int index)
{
    char digits[24];
    return WriteValue(key, textArchiveDecimal(digits, value), index);
}

int TextArchive::WriteDouble(const char* key, double value, int index)
{
    return WriteValue(key, CFormat("%G", value).c_str(), index);
}

int TextArchive::WriteWideString(const char* key, const CStringW& text, int index)
{
    std::string value;
    value.reserve(size_t(text.GetLength()) * 5);
    for (char16_t unit : text.str())
        value += CFormat("%04X ", unsigned(unit));
    return WriteValue(key, value.c_str(), index);
}

// ----- reading

namespace {

// The piece of the file a read appends to the buffer.
constexpr size_t kTextArchivePiece = 256 * 1024;

} // namespace

bool TextArchive::fill()
{
    if (!source_)
        return false;
    // The unread rest moves to the front; the buffer keeps its size, so a
    // piece is read into it without clearing the room first.
    const size_t held = inEnd_ - cursor_;
    std::memmove(in_.data(), in_.data() + cursor_, held);
    inStart_ += cursor_;
    cursor_ = 0;
    if (in_.size() < held + kTextArchivePiece)
        in_.resize(held + kTextArchivePiece);
    // The reading ends before the closing line.
    const uint64_t at = inStart_ + held;
    const size_t piece = at >= sourceEnd_ ? 0 : size_t(std::min<uint64_t>(kTextArchivePiece, sourceEnd_ - at));
    const unsigned got = piece ? source_->Read(in_.data() + held, unsigned(piece)) : 0;
    inEnd_ = held + got;
    inHasCr_ = std::memchr(in_.data(), '\r', inEnd_) != nullptr;
    if (got == 0)
        source_.reset();
    return got > 0;
}

int TextArchive::readLine()
{
    parsed_ = false;
    told_ = nullptr;
    line_ = kNoLine;
    rawBegin_ = rawEnd_ = 0;
    if (mode_ != Mode::reading || eof_) {
        eof_ = true;
        return 0;
    }
    // The line is whole once its line feed is in the buffer (or the file
    // has ended).
    const auto findLineFeed = [this](size_t from) {
        const void* at = from < inEnd_ ? std::memchr(in_.data() + from, '\n', inEnd_ - from) : nullptr;
        return at ? size_t(static_cast<const char*>(at) - in_.data()) : std::string::npos;
    };
    size_t lf = findLineFeed(cursor_);
    while (lf == std::string::npos) {
        // Only the piece appended is searched again.
        const size_t searched = inEnd_ - cursor_;
        if (!fill())
            break;
        lf = findLineFeed(searched);
    }
    if (cursor_ >= inEnd_) {
        eof_ = true;
        return 0;
    }
    // The line ends at its line feed, or at a carriage return before it.
    const size_t stop = lf == std::string::npos ? inEnd_ : lf;
    // A buffer without carriage returns (the files this program writes)
    // spares each line the search for one.
    const void* cr = inHasCr_ ? std::memchr(in_.data() + cursor_, '\r', stop - cursor_) : nullptr;
    const size_t end = cr ? size_t(static_cast<const char*>(cr) - in_.data()) : stop;
    // Move on past the next line feed: a CR LF pair ends one line.
    rawBegin_ = cursor_;
    rawEnd_ = lf == std::string::npos ? inEnd_ : lf;
    if (rawEnd_ > rawBegin_ && in_[rawEnd_ - 1] == '\r')
        --rawEnd_;
    // The line is read in place, without a copy: the character after it is
    // the line feed or the carriage return that ends it, which no later
    // read looks at, and becomes its terminating zero (the last line of
    // the buffer, too: the room after it is not the file's). A lone
    // carriage return inside the line stays in the raw line: that line is
    // copied.
    if (end == rawEnd_) {
        if (end < in_.size())
            in_[end] = '\0';
        line_ = std::string_view(in_.data() + cursor_, end - cursor_);
    } else {
        lineCopy_.assign(in_, cursor_, end - cursor_);
        line_ = lineCopy_;
    }
    cursor_ = lf == std::string::npos ? inEnd_ : lf + 1;
    // The last line without its line feed: the file may be cut short
    // there, unless the line is blank (as editors leave one).
    if (lf == std::string::npos && line_.find_first_not_of(" \t\r") != std::string_view::npos) {
        endsInsideLine_ = true;
        cutLine_.assign(line_.substr(0, 40));
    }
    if (closingSeen_ && afterClosing_.empty())
        if (const size_t text = line_.find_first_not_of(" \t\r"); text != std::string_view::npos)
            afterClosing_.assign(line_.substr(text, 40));
    // A cancelled load ends here with a file exception.
    if (ProgressReporter* progress = GetCurrentProgress())
        progress->SetPosCheckCancel(inStart_ + cursor_);
    return 1;
}

int TextArchive::NextLine()
{
    // The current line goes to a part: the blank lines before it are no
    // lines kept.
    if (!eof_)
        blanksAfterClosing_.clear();
    if (!readLine())
        return 0;
    // A closing line that is not the end: the text goes on after it. The
    // key lines of the part that stood open end there; the lines up to the
    // next section header are no part's, and are kept as they stand. The
    // reading goes on with that header, as it would before any.
    if (closing_.empty() || line_.size() < closing_.size() || line_[0] != closing_[0] ||
        line_.compare(0, closing_.size(), closing_) != 0 ||
        line_.find_first_not_of(" \t", closing_.size()) != std::string_view::npos)
        return 1;
    closing_.clear();
    closingSeen_ = true;
    while (readLine()) {
        if (IsSection())
            return 1;
        keepAfterClosing(GetRawLine());
    }
    return 0;
}

void TextArchive::keepAfterClosing(std::string_view line)
{
    // Blank lines wait for the next line kept: those before a section that
    // a part reads are that section's separator, which its part writes.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
        if (!keptAfterClosing_.empty()) {
            blanksAfterClosing_.append(line);
            blanksAfterClosing_ += '\n';
        }
        return;
    }
    keptAfterClosing_ += blanksAfterClosing_;
    blanksAfterClosing_.clear();
    keptAfterClosing_.append(line);
    keptAfterClosing_ += '\n';
}

void TextArchive::KeepRest()
{
    if (mode_ != Mode::reading || eof_)
        return;
    do
        keepAfterClosing(GetRawLine());
    while (readLine());
}

std::string TextArchive::GetLinesKeptAfterClosingLine() const
{
    if (keptAfterClosing_.empty())
        return std::string();
    // A file that ends with the closing line ends so again, the lines
    // before it as they stood; blank lines at any other end are none.
    if (closed_)
        return keptAfterClosing_ + blanksAfterClosing_ + lastLine_;
    return keptAfterClosing_.substr(0, keptAfterClosing_.size() - 1);
}

void TextArchive::ExpectClosingLine(std::string_view line)
{
    closed_ = false;
    lastLine_.clear();
    closing_.clear();
    afterClosing_.clear();
    keptAfterClosing_.clear();
    blanksAfterClosing_.clear();
    closingSeen_ = false;
    if (mode_ != Mode::reading)
        return;
    // The lines read are watched for it: one before the end is no end of
    // the reading's own.
    closing_.assign(line);
    if (!source_) {
        // A text in memory: the reading stops at its closing line.
        if (judgeEnd(std::string_view(in_.data(), inEnd_), 0, line) && closed_)
            inEnd_ = size_t(sourceEnd_);
        return;
    }
    // A file: its last bytes, more of them only while they do not tell.
    // The reading goes on where it stood.
    const uint64_t position = source_->GetPosition();
    const uint64_t size = source_->GetLength();
    std::string tail;
    for (uint64_t window = std::min<uint64_t>(size, 4096);; window = std::min<uint64_t>(size, window * 8)) {
        tail.resize(size_t(window));
        source_->Seek(int64_t(size - window), CFile::begin);
        size_t got = 0;
        while (got < tail.size()) {
            const unsigned n = source_->Read(tail.data() + got, unsigned(tail.size() - got));
            if (n == 0)
                break;
            got += n;
        }
        tail.resize(got);
        if (judgeEnd(tail, size - window, line) || window == size || got < window)
            break;
    }
    source_->Seek(int64_t(position), CFile::begin);
}

bool TextArchive::judgeEnd(std::string_view tail, uint64_t base, std::string_view closing)
{
    const bool whole = base == 0;
    // The last line that is not blank ends where the last character that is
    // not a blank, a tab, a carriage return or a line feed stands; blank and
    // empty lines after it are no part of it.
    const size_t last = tail.find_last_not_of(" \t\r\n");
    if (last == std::string_view::npos && !whole)
        return false;
    // That line, when a line feed ends it.
    lastLine_.clear();
    if (const size_t lf = last == std::string_view::npos ? last : tail.find('\n', last); lf != std::string_view::npos) {
        const size_t begin = tail.rfind('\n', last);
        if (begin == std::string_view::npos && !whole)
            return false;
        const size_t from = begin == std::string_view::npos ? 0 : begin + 1;
        const size_t end = lf > from && tail[lf - 1] == '\r' ? lf - 1 : lf;
        lastLine_.assign(tail.substr(from, end - from));
    }
    // The closing line when that line ends where the line does and begins
    // it.
    closed_ = false;
    if (closing.empty())
        return true;
    if (last == std::string_view::npos || last + 1 < closing.size())
        return whole;
    const size_t start = last + 1 - closing.size();
    if (start == 0 && !whole)
        return false;
    closed_ = tail.compare(start, closing.size(), closing) == 0 && (start == 0 || tail[start - 1] == '\n');
    if (closed_)
        sourceEnd_ = base + start;
    return true;
}

void TextArchive::parseLine()
{
    parsed_ = true;
    isSection_ = false;
    hasKey_ = false;
    depth_ = 0;
    nameBegin_ = nameEnd_ = keyBegin_ = keyEnd_ = valueBegin_ = 0;

    // Plain loops: this runs for every line of a load.
    const std::string_view s = line_;
    const char* const p = s.data();
    const size_t n = s.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0;
    // The indent of a level is four blanks: eight at a time first.
    constexpr uint64_t kEightBlanks = 0x2020202020202020ull;
    for (uint64_t word; i + sizeof word <= n; i += sizeof word) {
        std::memcpy(&word, p + i, sizeof word);
        if (word != kEightBlanks)
            break;
    }
    // and the odd level's four.
    if (uint32_t word; i + sizeof word <= n && (std::memcpy(&word, p + i, sizeof word), word == uint32_t(kEightBlanks)))
        i += sizeof word;
    while (i < n && blank(p[i]))
        ++i;
    if (i == n)
        return;
    if (s[i] == '[') {
        isSection_ = true;
        size_t b = i;
        while (b < s.size() && s[b] == '[')
            ++b;
        depth_ = int(b - i);
        nameBegin_ = b;
        size_t close = s.find(']', b);
        nameEnd_ = close == std::string_view::npos ? s.size() : close;
        return;
    }
    keyBegin_ = i;
    // The key's hash as HashKey makes it, and that of the part before its
    // last underscore, taken on the way.
    uint32_t hash = kTextArchiveHashSeed, beforeUnderscore = 0;
    size_t underscore = 0;
    size_t k = i;
    for (; k < n && !blank(p[k]) && p[k] != '='; ++k) {
        if (p[k] == '_') {
            underscore = k;
            beforeUnderscore = hash;
        }
        hash = textArchiveHashStep(hash, p[k]);
    }
    keyEnd_ = k;
    size_t j = k;
    while (j < n && blank(p[j]))
        ++j;
    if (j == n || p[j] != '=')
        return;
    ++j;
    while (j < n && p[j] == '\t')
        ++j;
    valueBegin_ = j;
    hasKey_ = true;
    const std::string_view key(p + keyBegin_, keyEnd_ - keyBegin_);
    keyParts_.key = key;
    keyParts_.keyHash = hash;
    keyParts_.stem = {};
    keyParts_.stemHash = 0;
    // An index suffix: digits after the last underscore, with a key part
    // before it.
    if (underscore > keyBegin_ && underscore + 1 < keyEnd_) {
        bool digits = true;
        for (size_t d = underscore + 1; d < keyEnd_ && digits; ++d)
            digits = p[d] >= '0' && p[d] <= '9';
        if (digits) {
            keyParts_.stem = std::string_view(p + keyBegin_, underscore - keyBegin_);
            keyParts_.stemHash = beforeUnderscore;
        }
    }
}

uint32_t TextArchive::HashKey(std::string_view key)
{
    uint32_t h = kTextArchiveHashSeed;
    for (char c : key)
        h = textArchiveHashStep(h, c);
    return h;
}

std::string_view TextArchive::GetRawLine() const
{
    if (mode_ != Mode::reading || rawEnd_ > inEnd_)
        return std::string_view(line_);
    return std::string_view(in_).substr(rawBegin_, rawEnd_ - rawBegin_);
}

CString TextArchive::GetSectionName() { return CString(GetSectionNameView()); }

std::string_view TextArchive::GetSectionNameView()
{
    parse();
    if (!isSection_)
        return {};
    return line_.substr(nameBegin_, nameEnd_ - nameBegin_);
}

void TextArchive::SkipSection()
{
    while (NextLine()) {
        if (IsSection() && GetSectionDepth() <= level_ + 1)
            return;
    }
}

int TextArchive::GetKey(char* buffer, int size)
{
    if (!hasValue())
        return 0;
    size_t n = keyEnd_ - keyBegin_;
    if (!buffer || size <= 0 || n + 1 > size_t(size))
        return 0;
    std::memcpy(buffer, line_.data() + keyBegin_, n);
    buffer[n] = 0;
    return 1;
}

CString TextArchive::GetKeyText()
{
    if (!hasValue())
        return CString();
    return CString(line_.substr(keyBegin_, keyEnd_ - keyBegin_));
}

CString TextArchive::GetValueText() { return CString(GetValueView()); }

std::string_view TextArchive::GetValueView()
{
    if (!hasValue())
        return {};
    return line_.substr(valueBegin_);
}

int TextArchive::IsKey(const char* name, int index)
{
    if (!name || !hasValue())
        return 0;
    std::string_view key(line_.data() + keyBegin_, keyEnd_ - keyBegin_);
    // The name is walked along the key once (no length of it first): a
    // field asks this of most lines it is offered.
    size_t same = 0;
    while (same < key.size() && name[same] && name[same] == key[same])
        ++same;
    if (name[same])
        return 0; // the key differs from the name, or ends inside it
    if (same == key.size())
        return index <= 0 ? 1 : 0;
    if (index < 0 || key.size() <= same + 1 || key[same] != '_')
        return 0;
    return isIndexSuffix(key.substr(same + 1), index) ? 1 : 0;
}

int TextArchive::IsKey(std::string_view name, std::string_view suffix, int index)
{
    if (!hasValue())
        return 0;
    std::string_view key(line_.data() + keyBegin_, keyEnd_ - keyBegin_);
    // The lengths first: most keys a field is asked about are not its own.
    const size_t stem = name.size() + suffix.size();
    if (key.size() == stem) {
        if (index > 0)
            return 0;
    } else if (index < 0 || key.size() < stem + 2 || key[stem] != '_') {
        return 0;
    }
    if (key.substr(0, name.size()) != name || key.substr(name.size(), suffix.size()) != suffix)
        return 0;
    return key.size() == stem || isIndexSuffix(key.substr(stem + 1), index) ? 1 : 0;
}

// The text is the index in decimal digits, written without printf: this
// runs for most key lines of a load.
bool TextArchive::isIndexSuffix(std::string_view text, int index)
{
    if (index < 0) {
        char digits[16];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, index);
        return error == std::errc() && text == std::string_view(digits, size_t(end - digits));
    }
    // The index's decimal digits against the text's, from the last one
    // back (no text of them made): the whole text, no leading zero.
    auto rest = uint32_t(index);
    size_t at = text.size();
    do {
        if (at == 0 || text[--at] != char('0' + rest % 10))
            return false;
        rest /= 10;
    } while (rest != 0);
    return at == 0;
}

int TextArchive::ReadInt(int& value)
{
    if (!hasValue())
        return 0;
    value = RtAtoi(line_.data() + valueBegin_);
    return 1;
}

int TextArchive::ReadUInt16(unsigned& value)
{
    if (!hasValue())
        return 0;
    const char* text = line_.data() + valueBegin_;
    int32_t v = RtAtol(text);
    if (v == 0)
        value = textArchiveIsTrue(text) ? 1 : 0;
    else if (v < 0 || v > 65535)
        value = 0;
    else
        value = unsigned(v);
    return 1;
}

int TextArchive::ReadLong(long& value)
{
    if (!hasValue())
        return 0;
    value = RtAtol(line_.data() + valueBegin_);
    return 1;
}

int TextArchive::ReadULong(unsigned long& value)
{
    if (!hasValue())
        return 0;
    uint32_t v;
    if (!RtScanULong(line_.data() + valueBegin_, v))
        return 0;
    value = v;
    return 1;
}

int TextArchive::ReadDouble(double& value)
{
    if (!hasValue())
        return 0;
    value = RtAtof(line_.data() + valueBegin_);
    return 1;
}

int TextArchive::ReadChars(char* buffer, int size)
{
    if (!hasValue() || !buffer || size <= 0)
        return 0;
    size_t n = line_.size() - valueBegin_;
    if (n > size_t(size - 1))
        n = size_t(size - 1);
    std::memcpy(buffer, line_.data() + valueBegin_, n);
    buffer[n] = 0;
    return 1;
}

int TextArchive::ReadString(CString& text)
{
    if (!hasValue())
        return 0;
    // Into the text's own room: a text read line after line keeps it.
    text.str().assign(line_.substr(valueBegin_));
    return 1;
}

int TextArchive::ReadWideString(CStringW& text)
{
    if (!hasValue())
        return 0;
    // "%04X" scanned repeatedly, one code unit every five characters.
    size_t pos = valueBegin_;
    while (pos < line_.size()) {
        size_t p = pos;
        while (p < line_.size() && (line_[p] == ' ' || line_[p] == '\t'))
            ++p;
        unsigned unit = 0;
        int digits = 0;
        for (; p < line_.size() && digits < 4 && std::isxdigit(static_cast<unsigned char>(line_[p])); ++p, ++digits) {
            char c = line_[p];
            unit = (unit << 4) | unsigned(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        if (digits == 0)
            break;
        text += char16_t(unit);
        pos += 5;
    }
    return 1;
}
