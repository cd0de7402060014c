#pragma once
// A controller named by its driver: the driver library's file title, the
// internal name of one of its protocols and the internal name of one of that
// protocol's controller models. Selections of older projects name combined
// drivers that were split into one driver per protocol; constructing or
// assigning a selection maps those names to the current ones. The legacy
// driver table describes the drivers and controller models of older projects.

#include "platform/base/CString.h"

#include <cstdint>

class PLCDriver;

class DriverSelection {
public:
    DriverSelection() = default;
    DriverSelection(const char* driver, const char* protocol, const char* model);
    DriverSelection(const DriverSelection& other);
    DriverSelection& operator=(const DriverSelection& other);

    // Equality compares all three names exactly.
    bool operator==(const DriverSelection& other) const;
    bool operator!=(const DriverSelection& other) const { return !(*this == other); }

    const CString& GetDriver() const { return driver_; }
    const CString& GetProtocol() const { return protocol_; }
    const CString& GetModel() const { return model_; }
    bool IsEmpty() const { return driver_.IsEmpty() && protocol_.IsEmpty() && model_.IsEmpty(); }

    // Replaces a combined driver of older projects by the driver of the
    // selection's protocol; protocol and model stay.
    void MapLegacyDriver();

    // The default selection for new projects ("General" settings of the
    // user: "DefaultPLCDriverName", "DefaultPLCProtocol", "DefaultPLCModel").
    void ReadDefault();
    void WriteDefault() const;

    // False when a name is empty; otherwise whether the selection opens.
    bool IsAvailable() const;

    // Look-ups in the legacy driver table (0 or "" when not there).
    int GetLegacyModelId() const;
    uint16_t GetLegacyModelVariant() const;
    CString GetLegacyModelText() const;
    CString GetLegacyModelTableName() const;
    int IsLegacyC24() const;
    int IsLegacyProfibus() const;

private:
    CString driver_;
    CString protocol_;
    CString model_;
};

// The id of the first legacy model any of whose names equals the name
// (without regard to case); 0 when none. An empty name finds nothing.
int FindLegacyModelId(const char* name);
// The first name of the first legacy model with that id; "" when none.
CString GetLegacyModelName(int id);
// The current selection for a legacy model: over the records with these C24
// and DP flags, the first model with the id and variant (number or text).
// An empty selection when none.
DriverSelection FindLegacySelection(int id, uint16_t variant, int c24, int dp);
DriverSelection FindLegacySelectionByText(int id, const char* variantText, int c24, int dp);
