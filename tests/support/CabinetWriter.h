#pragma once
// A small writer of cabinet archives for tests: one folder of stored
// (uncompressed) data, with names, lengths and header flags as the test
// gives them, so that a test can make the damaged and hostile cabinets that
// no archiver writes.

#include <cstdint>
#include <string>
#include <vector>

struct CabinetWriterEntry {
    std::string name;
    std::string data;
    // The length the entry claims; -1: the data's.
    int64_t claimedLength = -1;
};

struct CabinetWriterOptions {
    // The header's flags (1: a previous cabinet, 2: a next one).
    uint16_t flags = 0;
};

// The bytes of the cabinet.
std::string WriteCabinet(const std::vector<CabinetWriterEntry>& entries,
                         const CabinetWriterOptions& options = CabinetWriterOptions());
