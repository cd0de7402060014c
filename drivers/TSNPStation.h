#pragma once
// TSNP station prefixes. An I/O address text may name the station through
// which its controller is reached: the station number and '>' in front of
// the address in the driver's own syntax ("3>D100"). No prefix, and station
// 0, mean the terminal's own controller connection; stations 1 to 16 are the
// servers of the TSNP client service in the terminal's network settings.

#include "platform/base/CString.h"
#include "platform/base/Object.h"

// What the station checks read of the current project. The project installs
// its view of its settings; with none installed there is no project.
class TSNPSettings {
public:
    virtual ~TSNPSettings() = default;
    // A project is open and has network services.
    virtual bool HasNetServices() const = 0;
    // The network services hold a TSNP client service.
    virtual bool HasTSNPClient() const = 0;
    virtual bool IsTSNPClientEnabled() const = 0;
    // The client's server entry "TSNPServer_<station>" (1 to 16).
    virtual CString GetServerEntry(int station) const = 0;
    // The project's "DefaultTSNPStation" (0 = none).
    virtual int GetDefaultStation() const = 0;
    // The port selection gives controller 1 ("PLCPort") or controller 2
    // ("PLC2Port") no port ("None").
    virtual bool IsControllerPortNone(int controller) const = 0;
};

// Installs the settings view (null: no project); answers the old one.
TSNPSettings* SetTSNPSettings(TSNPSettings* settings);

// True when the text contains '>': station gets the text before the first
// '>' and address the text after it. Without '>' address gets the whole
// text. Either output may be null.
bool SplitStationPrefix(const char* text, CString* address, CString* station);

bool GetDefaultTSNPStation(int& station);
bool IsValidTSNPStation(int station, int controller);
bool IsValidTSNPStationText(const char* station, int controller);
bool AddStationPrefix(const char* station, const char* address, CString& result, int controller);

class CTSNPStation : public CObject {
public:
    bool GetDefaultStationText(CString& text);
    bool AddDefaultStationPrefix(const char* address, CString& result, int controller);
};
