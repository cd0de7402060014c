// The project text file reader: every question the loaders ask of a line
// (section, depth, key, each value reader with small and exact buffers),
// then the sections read into new objects of their kind and written back.

#include "docmodel/DBase.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "fuzz/FuzzSupport.h"
#include "platform/base/Exceptions.h"

#include <memory>
#include <string>
#include <vector>

namespace {

const int kProjectKind = GetTypeIdFromKeyword("Project");

void askEveryQuestion(TextArchive& ar)
{
    ar.IsSection();
    ar.GetSectionName();
    ar.GetSectionDepth();
    ar.IsSubSection();
    ar.IsEmptyLine();
    // Buffers of exactly their size on the heap, so that a write past
    // their end is seen.
    for (int size : {1, 4, 16}) {
        std::vector<char> key(static_cast<size_t>(size));
        ar.GetKey(key.data(), size);
        std::vector<char> chars(static_cast<size_t>(size));
        ar.ReadChars(chars.data(), size);
    }
    ar.GetKeyText();
    ar.IsKey("Parameter2");
    ar.IsKey("Text", 0);
    ar.IsKey("Text", 12);
    ar.GetValueText();
    int i;
    unsigned u;
    long l;
    unsigned long ul;
    double d;
    CString s;
    CStringW w;
    ar.ReadInt(i);
    ar.ReadUInt16(u);
    ar.ReadLong(l);
    ar.ReadULong(ul);
    ar.ReadDouble(d);
    ar.ReadString(s);
    ar.ReadWideString(w);
}

// Reads the top-level sections as the project loader reads its children:
// each into a new object of its keyword's kind, written back afterwards.
void readObjects(const std::string& text)
{
    TextArchive ar;
    ar.OpenText(text);
    ar.NextLine();
    while (!ar.IsEof()) {
        if (!ar.IsSection() || ar.GetSectionDepth() != 1) {
            ar.NextLine();
            continue;
        }
        // The project itself is read by the project file's own target.
        const int kind = GetTypeIdFromKeyword(ar.GetSectionName());
        std::unique_ptr<DBase> object(kind == kProjectKind ? nullptr : CreateObjectByTypeId(kind));
        ar.NextLine();
        if (!object)
            continue;
        const std::string before = ar.GetLine();
        ar.EnterLevel();
        const int read = object->ReadText(ar);
        ar.LeaveLevel();
        if (read) {
            TextArchive out;
            out.OpenMemory();
            object->WriteText(out);
            out.Close();
        }
        // A reader that stopped where it began has not moved the archive.
        if (!ar.IsEof() && !(ar.IsSection() && ar.GetSectionDepth() == 1) && ar.GetLine() == before)
            ar.NextLine();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    std::string text(reinterpret_cast<const char*>(data), size);
    TextArchive lines;
    lines.OpenText(text);
    while (lines.NextLine())
        askEveryQuestion(lines);
    try {
        readObjects(text);
    } catch (const CException&) {
        // A refusal by exception is a clear error.
    }
    return 0;
}
