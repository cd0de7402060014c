#pragma once
// Installing the files of a cabinet archive (the published Windows cabinet
// format) into target folders, all or nothing.
//
// Every entry name is checked before anything is written: an empty name,
// one with a drive ("C:x"), "/", "\", "..", or a control character is
// refused, and so is a cabinet that continues in another one (a spanned
// set), one with too many entries or too many unpacked bytes. The files are
// unpacked into a temporary folder made inside each target folder (files
// created new, links never followed), then renamed over the targets; when
// anything fails, the files already replaced get their old contents back
// and the temporary folders go.

#include "platform/base/CString.h"

#include <cstdint>
#include <functional>

struct CabinetLimits {
    unsigned maxEntries = 1000;
    uint64_t maxUnpackedBytes = uint64_t(256) << 20;
};

// The folder for an entry (by its name); an empty folder refuses the entry.
using CabinetPlacement = std::function<CString(const CString& name)>;
// Told the target path of each file before it is unpacked.
using CabinetProgress = std::function<void(const CString& target)>;

// Unpacks and installs the cabinet. On failure answers false with the
// reason in error, and every target is as before.
bool InstallCabinet(const char* cabinetPath, const CabinetPlacement& placement, const CabinetProgress& progress,
                    CString& error, const CabinetLimits& limits = CabinetLimits());

// Whether a cabinet entry name may name a file of a target folder.
bool IsSafeCabinetEntryName(const char* name);
