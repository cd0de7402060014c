/*
 * Adds the terminal's three fixed overheads to 1201 or 1601 bytes chosen by datatype; terminal is
 * dereferenced before the switch, so it must not be null.
 */
#include "encoders/SampleStorage.h"

#include "terminals/Terminal.h"

int SampleBlockBytes(Terminal* terminal, uint32_t datatype)
{
    const int overheads = terminal->GetFixedSizeC() + terminal->GetFixedSizeB() + terminal->GetFixedSizeA();
    switch (datatype) {
    case 2:
    case 4:
    case 8:
    case 1024:
    case 4096:
        return overheads + 1201;
    case 16:
    case 32:
    case 64:
    case 128:
    case 256:
    case 2048:
    case 8192:
    case 16384:
    case 32768:
        return overheads + 1601;
    default:
        return 0;
    }
}
