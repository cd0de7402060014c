/*
 * Validates the width and table number of a library text against the terminal, the index signal
 * and the project's library.
 */
#include "encoders/LibraryTextChecks.h"

#include "docmodel/DDataField.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "project/DMain.h"
#include "project/DTextLibrary.h"
#include "project/SetupLookups.h"
#include "terminals/Terminal.h"

#include <cstdint>

int LibraryTextMaxPositions(Terminal* terminal)
{
    return terminal && terminal->GetSetupMultiLanguageEncoder() ? 150 : 40;
}

int CheckLibraryTextPositions(const DUnsigned& positions, int most)
{
    const int value = positions.GetValue();
    if (value < 0 || value > most)
        return kErrValueOutOfRange;
    if (value == 0) {
        const DIOValue* signal = GetLibraryIndexSignal();
        // Width 0 is refused only while the index signal is supported and set; otherwise it
        // passes.
        if (signal && signal->IsSupportedByTerminal() && !signal->IsEmpty())
            return kErrZeroPositions;
    }
    return 0;
}

int CheckLibraryTableNumber(const DUnsigned& number)
{
    DTextLibrary* library = GetTextLibrary();
    // A negative index means the table was not found; without a library the number passes.
    return library && library->IndexOfTable(uint32_t(number.GetValue())) < 0 ? kErrUndefinedMessageLibrary : 0;
}
