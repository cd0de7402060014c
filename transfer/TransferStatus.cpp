#include "transfer/TransferStatus.h"

#include "docmodel/EditionTexts.h"
#include "platform/base/ResourceStrings.h"

namespace {

// String ids of states 0..44 (0 where the state has no table entry).
const unsigned kStatusIds[45] = {
    13000, 13030, 13031, 13032, 13001, 13002, 13003, 13004, 13005, 13006, // 0-9
    13007, 13008, 13009, 13011, 13012, 13013, 13024, 13025, 13026, 13029, // 10-19
    13027, 13028, 13036, 13037, 13038, 13039, 13040, 21170, 21195, 21197, // 20-29
    12013, 0,     985,   13015, 13016, 13017, 13018, 13019, 13020, 13021, // 30-39
    13022, 13023, 13033, 13034, 13035,                                    // 40-44
};

} // namespace

CString FormatTransferStatus(int state)
{
    if (state < 0 || state > 44)
        return "???";
    if (state == 31) // the key-panel network name of the current terminal's series
        return GetEditionText(23);
    return LoadResString(kStatusIds[state]);
}
