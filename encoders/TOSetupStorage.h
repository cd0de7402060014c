#pragma once
// The encoders of the terminal's storage settings: the data buffer of the
// early models (sent in a "DL" record of its own), the recipe directories
// of the 600 generation (the fields of the "RS" record) and the disk
// settings (carried by the terminal setup record).

#include "docmodel/ErrorCodes.h"
#include "encoders/TOSetupObject.h"

class DFSize;
class DIOValue;
class DSetupDataBuffert;
class DSetupDisk;
class DSetupRecipeSignals;
class DString;
class DUnsigned;

// The data buffer; the base is the VOX90 family's.
class TOSetupDataBuffert : public TOSetupOf<DSetupDataBuffert> {
public:
    using TOSetupOf::TOSetupOf;

    // Sends the "DL" record (state 14) and waits for its acknowledgement:
    // 1 when acknowledged; 0 with state 38 (37 after a stop) when the
    // record did not fit, the send failed or the terminal refused.
    int Write(TransferMessage* message, DBase* object) override;
    // Reads a received "DL" record; a field the record lacks keeps its
    // setting.
    int Read(TransferMessage* message, DBase* object) override;
    // The read register is never used.
    int IsFieldApplicable(const DDataField* field) override;
    // Twice the size plus the buffer's own overhead; 0 without a buffer.
    int GetSize(const DBase* object) override;
    int CheckField(const DDataField* candidate) override;
    // The control register, the read register where the model has one,
    // then the size.
    int VerifyObject(DSetupDataBuffert& buffer, DDataField*& offending) override;
    // No registers, no buffer.
    void SetObjectDefaults(DSetupDataBuffert& buffer) override;

    virtual int HasIORead() { return 0; }
    // A word address, or empty.
    int CheckIOControl(const DIOValue& io) { return ValidateWordIO(io); }
    // Not checked (kErrAccepted).
    int CheckIORead(const DIOValue&) { return kErrAccepted; }
    // kErrValueTooLarge above half of GetMaxSize.
    int CheckSize(const DFSize& size);
    // The project memory, counted as at most 65535 bytes.
    virtual unsigned long GetMaxSize();
    // What the buffer adds to its doubled size in terminal memory.
    virtual int GetSizeOverhead() { return 5; }
    virtual int BeforeWrite(TransferMessage*, DBase*) { return 1; }
    virtual int BeforeRead(TransferMessage*, DBase*) { return 1; }
};

// VOX12: the whole project memory; a larger overhead.
class TOSetupDataBuffert_12 : public TOSetupDataBuffert {
public:
    using TOSetupDataBuffert::TOSetupDataBuffert;
    unsigned long GetMaxSize() override;
    int GetSizeOverhead() override { return 33; }
};

// The recipe directories; the base (no model makes it) has none.
class TOSetupRecipeSignals : public TOSetupOf<DSetupRecipeSignals> {
public:
    using TOSetupOf::TOSetupOf;

    // The fields of the "RS" record that the caller has begun: the flag,
    // then the names of the model's directories. 0 when one did not fit
    // (nothing is appended after it).
    int Write(TransferMessage* message, DBase* object) override { return EncodeFields(message, object); }
    // A field the record lacks keeps its setting.
    int Read(TransferMessage* message, DBase* object) override { return DecodeFields(message, object); }
    int IsFieldApplicable(const DDataField* field) override;
    // 6 for no object; more with the flag set and for each named directory.
    int GetSize(const DBase* object) override;
    int CheckField(const DDataField* candidate) override;
    // The project's recipe registers, the flag, then the first directory.
    int VerifyObject(DSetupRecipeSignals& recipes, DDataField*& offending) override;
    // Flag off, "DEFAULT" in the first directory, the others empty.
    void SetObjectDefaults(DSetupRecipeSignals& recipes) override;

    virtual int HasDirectories() { return 0; }
    virtual int HasEnableDirectories() { return 0; }
    // At most 8 characters (kErrStringTooLong) of letters, digits and "_" (kErrInvalidCharacter).
    int CheckDirectoryName(const DString& name);
    int CheckEnableDirectories() { return 0; }
    int EncodeFields(TransferMessage* message, DBase* object);
    int DecodeFields(TransferMessage* message, DBase* object);
    virtual int GetMaxDirectories() { return 32; }
};

// The 600 generation: recipe directories.
class TOSetupRecipeSignals_K700_600 : public TOSetupRecipeSignals {
public:
    using TOSetupRecipeSignals::TOSetupRecipeSignals;
    int HasDirectories() override { return 1; }
    int HasEnableDirectories() override { return 1; }
};

// The K100 to K200 600 generation: eight directories.
class TOSetupRecipeSignals_K100_600 : public TOSetupRecipeSignals_K700_600 {
public:
    using TOSetupRecipeSignals_K700_600::TOSetupRecipeSignals_K700_600;
    int GetMaxDirectories() override { return 8; }
};

// The disk; the base takes any size.
class TOSetupDisk : public WithoutRecord<TOSetupOf<DSetupDisk>> {
public:
    using WithoutRecord::WithoutRecord;

    int CheckField(const DDataField* candidate) override;
    // The size, the extension, then the separator.
    int VerifyObject(DSetupDisk& disk, DDataField*& offending) override;
    // 128, "SKV" and ';'.
    void SetObjectDefaults(DSetupDisk& disk) override;

    // Any size (the field holds 16 bits).
    virtual int CheckSize(const DFSize&) { return 0; }
    int CheckExtension(const DString&) { return 0; }
    int CheckSeparator(const DUnsigned&) { return 0; }
};

// VOXK300_100: 128 to 2048.
class TOSetupDisk_K300 : public TOSetupDisk {
public:
    using TOSetupDisk::TOSetupDisk;
    int CheckSize(const DFSize& size) override;
};
