// The name file reader: a file of any bytes read in each format with any
// separator and columns into a name list. What a plain file gave is
// written out again and read back, and must come back unchanged.
//
// Input: a byte each for the separator, the format, the name, address and
// comment columns and the OEM conversion; the rest is the file.

#include "docmodel/DelimitedTextFile.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "fuzz/FuzzSupport.h"
#include "platform/base/Exceptions.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> nameFileRows(const DIONamingContainer& list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetNameCount(); ++i) {
        CString address, name, comment;
        list.GetNameEntry(i, address, name, comment);
        rows.push_back(name.str() + '\n' + address.str() + '\n' + comment.str());
    }
    return rows;
}

void nameFileRead(const std::string& path, char separator, int format, const int columns[3], bool oem,
                  DIONamingContainer& list)
{
    DelimitedTextFile file;
    if (!file.OpenRead(path.c_str()))
        return;
    char detected = 0;
    file.DetectSeparator(detected);
    file.SetSeparator(separator);
    file.SetColumns(columns[0], columns[1], columns[2]);
    if (oem)
        file.SetOem();
    file.ImportNames(list, format);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    FuzzInput in(data, size);
    const char separators[4] = {'\t', ';', ',', ' '};
    const char separator = separators[in.Byte() % 4];
    const int format = in.Byte() % 3;
    const int columns[3] = {1 + in.Byte() % 10, 1 + in.Byte() % 10, in.Byte() % 11};
    const bool oem = in.Byte() & 1;
    const std::string text = in.Rest();
    const std::string path = FuzzWriteFile("names.txt", reinterpret_cast<const uint8_t*>(text.data()), text.size());

    DIONamingContainer list(1);
    try {
        nameFileRead(path, separator, format, columns, oem, list);
        // The conversion between the code pages need not come back to the
        // same bytes, nor can columns that share a place.
        if (format != DelimitedTextFile::NAMES_PLAIN || oem || columns[0] == columns[1] || columns[2] == columns[0] ||
            columns[2] == columns[1])
            return 0;
        const std::string out = FuzzFolder() + "/export.txt";
        DelimitedTextFile file;
        if (!file.OpenWrite(out.c_str()))
            return 0;
        file.SetSeparator(separator);
        file.SetColumns(columns[0], columns[1], columns[2]);
        if (!file.ExportNames("PNF", "1.0", list) || !file.Close())
            return 0;
        DIONamingContainer back(1);
        nameFileRead(out, separator, format, columns, oem, back);
        // Without a comment column the comments stay behind.
        std::vector<std::string> expected = nameFileRows(list);
        if (columns[2] == 0)
            for (std::string& row : expected)
                row = row.substr(0, row.rfind('\n') + 1);
        if (nameFileRows(back) != expected)
            std::abort();
    } catch (const CException&) {
        // A refusal by exception is a clear error.
    }
    return 0;
}
