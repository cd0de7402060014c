/*
 * Splits, checks and builds I/O address texts that carry a station number and '>' in front. The
 * checks read the project through one installed settings pointer, which is not owned here and
 * which a state reset clears; while it is null there is no default station and no station is
 * valid. Splitting is plain text work and needs no settings. The default prefix takes the
 * project's station number as text and runs it through the same check as a typed station.
 */
#include "drivers/TSNPStation.h"

#include "platform/base/ProcessState.h"

#include <cstring>

namespace {

TSNPSettings* g_settings = nullptr;

constexpr int kLastStation = 16;

REGISTER_STATE_RESET("drivers.TSNPSettings", [] { g_settings = nullptr; });

// The leading decimal digits of a text as a number; -1 when the text does
// not begin with a digit. Large numbers are held at a value above every
// station.
int leadingNumber(const char* text)
{
    if (!text || *text < '0' || *text > '9')
        return -1;
    int n = 0;
    // Once n passes 100000 further digits are dropped, so n ends at 1000009 at most and cannot
    // overflow. Text after the digits is ignored: "3x" gives 3.
    for (; *text >= '0' && *text <= '9'; ++text)
        n = n > 100000 ? n : n * 10 + (*text - '0');
    return n;
}

} // namespace

TSNPSettings* SetTSNPSettings(TSNPSettings* settings)
{
    TSNPSettings* old = g_settings;
    g_settings = settings;
    return old;
}

bool SplitStationPrefix(const char* text, CString* address, CString* station)
{
    if (!text)
        text = "";
    const char* gt = std::strchr(text, '>');
    if (!gt) {
        if (address)
            *address = text;
        // Without a prefix station keeps whatever the caller had in it.
        return false;
    }
    if (station)
        *station = CString(text, static_cast<int>(gt - text));
    if (address)
        *address = gt + 1;
    return true;
}

bool GetDefaultTSNPStation(int& station)
{
    if (!g_settings || !g_settings->HasNetServices())
        return false;
    int n = g_settings->GetDefaultStation();
    if (n == 0 || !g_settings->HasTSNPClient() || !g_settings->IsTSNPClientEnabled())
        return false;
    // Written only on success. The upper limit is not checked here but in IsValidTSNPStation, when
    // a prefix is built.
    station = n;
    return true;
}

bool IsValidTSNPStation(int station, int controller)
{
    if (!g_settings || !g_settings->HasNetServices())
        return false;
    if (station > 0) {
        return g_settings->HasTSNPClient() && g_settings->IsTSNPClientEnabled() && station <= kLastStation &&
               !g_settings->GetServerEntry(station).IsEmpty();
    }
    if (station == 0)
        return !((controller == 1 || controller == 2) && g_settings->IsControllerPortNone(controller));
    return false;
}

bool IsValidTSNPStationText(const char* station, int controller)
{
    // Station 0 must be exactly "0": "00" also reads as 0 but fails the n > 0 test below.
    if (station && std::strcmp(station, "0") == 0)
        return IsValidTSNPStation(0, controller);
    int n = leadingNumber(station);
    return n > 0 && IsValidTSNPStation(n, controller);
}

bool AddStationPrefix(const char* station, const char* address, CString& result, int controller)
{
    if (!address || !*address || std::strchr(address, '>'))
        return false;
    if (!IsValidTSNPStationText(station, controller))
        return false;
    result = CString(station) + ">" + address;
    return true;
}

bool CTSNPStation::GetDefaultStationText(CString& text)
{
    int station = 0;
    if (!GetDefaultTSNPStation(station))
        return false;
    text.Format("%d", station);
    return true;
}

bool CTSNPStation::AddDefaultStationPrefix(const char* address, CString& result, int controller)
{
    CString station;
    if (!GetDefaultStationText(station))
        return false;
    return AddStationPrefix(station, address, result, controller);
}
