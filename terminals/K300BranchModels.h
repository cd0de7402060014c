#pragma once
// The K300 branch of the K-series: the K300, K200, K100, K150, K50 and K600
// models and the TALVEN 20 and 30 generations that lie between their
// firmware generations. Each class is its place in the model chain with its
// identity; the behaviour of each line is added to its class.

#include "terminals/K700Models.h"
#include "terminals/TerminalRegistry.h"

class VOXK300_100 : public VOXK700_120 {
public:
    VOXK300_100() = default;
    ~VOXK300_100() override = default;
    int GetModelId() const override { return 16; }
    CString GetModelName() const override { return "K300"; }
    CString GetVersionText() const override { return "K300 V1.00"; }
};

class VOXK200_100 : public VOXK300_100 {
public:
    VOXK200_100() = default;
    ~VOXK200_100() override = default;
    int GetModelId() const override { return 14; }
    CString GetModelName() const override { return "K200"; }
    CString GetVersionText() const override { return "K200 V1.00"; }
};

class TALVEN20_100 : public VOXK200_100 {
public:
    TALVEN20_100() = default;
    ~TALVEN20_100() override = default;
    int GetModelId() const override { return 89; }
    CString GetModelName() const override { return TerminalRegistry::GetNameById(GetModelId()); }
    CString GetVersionText() const override { return "TALVEN 20 V1.00"; }
};

class VOXK200_400 : public TALVEN20_100 {
public:
    VOXK200_400() = default;
    ~VOXK200_400() override = default;
    int GetModelId() const override { return 15; }
    CString GetModelName() const override { return "K200"; }
    CString GetVersionText() const override { return "K200 V4.00"; }
};

class VOXK100_400 : public VOXK200_400 {
public:
    VOXK100_400() = default;
    ~VOXK100_400() override = default;
    int GetModelId() const override { return 10; }
    CString GetModelName() const override { return "K100"; }
    CString GetVersionText() const override { return "K100 V4.00"; }
};

class VOXK100_600 : public VOXK100_400 {
public:
    VOXK100_600() = default;
    ~VOXK100_600() override = default;
    int GetModelId() const override { return 51; }
    CString GetVersionText() const override { return "K100 V6.00"; }
};

class VOXK150_400 : public VOXK100_400 {
public:
    VOXK150_400() = default;
    ~VOXK150_400() override = default;
    int GetModelId() const override { return 11; }
    CString GetModelName() const override { return "K150"; }
    CString GetVersionText() const override { return "K150 V4.00"; }
};

class VOXK150ET_410 : public VOXK150_400 {
public:
    VOXK150ET_410() = default;
    ~VOXK150ET_410() override = default;
    int GetModelId() const override { return 13; }
    CString GetModelName() const override { return "K150ET"; }
    CString GetVersionText() const override { return "K150 ET V4.10"; }
};

class VOXK150ET_600 : public VOXK150ET_410 {
public:
    VOXK150ET_600() = default;
    ~VOXK150ET_600() override = default;
    int GetModelId() const override { return 52; }
    CString GetVersionText() const override { return "K150 ET V6.00"; }
};

class VOXK150_600 : public VOXK150_400 {
public:
    VOXK150_600() = default;
    ~VOXK150_600() override = default;
    int GetModelId() const override { return 12; }
    CString GetVersionText() const override { return "K150 V6.00"; }
};

class VOXK50_100 : public VOXK100_400 {
public:
    VOXK50_100() = default;
    ~VOXK50_100() override = default;

    int GetModelId() const override { return 9; }
    CString GetModelName() const override { return "K50"; }
    CString GetVersionText() const override { return "K50 V1.00"; }

    // A text terminal with a fixed controller connection: no downloaded
    // driver, no system blocks and a reduced object set.
    CString GetDriverFamily() const override { return "K50 v1.0"; }
    int SkipsDriverDownload() const override { return 1; }
    int SupportsUpload() const override { return 0; }
    int CanSetTerminalClock() const override { return 0; }
    int CanStopDriverDownload() const override { return 0; }
    int SupportsPartialSend() const override { return 0; }
    int SupportsSpeedSwitch() const override { return 1; }
    int GetDefaultBaudRate() const override { return 9600; }
    long GetMemorySize() const override { return 16384; }
    long GetReservedMemory() const override { return 512; }
    int GetMaxBlocks() const override { return 50; }
    int GetMaxUserBlockNo() const override { return 49; }
    int IsSystemBlockNo(int) const override { return 0; }
    // Only the data-type masks 1, 2, 4, 8, 16 and 64.
    int IsDatatypeSupported(unsigned long mask) const override
    {
        return mask == 1 || mask == 2 || mask == 4 || mask == 8 || mask == 16 || mask == 64;
    }
    int SupportsExtendedTransfer() const override { return 0; }
    int OffersAutoSwitch() const override { return 1; }
    int HasObjectMemorySizes() const override { return 0; }
    int FillTextSystemBlockDefaults(DBlock*) override { return 0; }
    TDisplay* GetDisplay() override;
    TIndexFunction* GetIndexFunction() override { return nullptr; }
    TerminalPainter* GetPainter() override { return AcquirePainterOnce("K50", nullptr); }

    // Text objects only when the program setting "General"/"K50 Support
    // ASCII" reads exactly "YES" (read on every call).
    TObject* GetTxTextEncoder() override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK200_600 : public VOXK200_400 {
public:
    VOXK200_600() = default;
    ~VOXK200_600() override = default;
    int GetModelId() const override { return 53; }
    CString GetVersionText() const override { return "K200 V6.00"; }
};

class VOXK200_620 : public VOXK200_600 {
public:
    VOXK200_620() = default;
    ~VOXK200_620() override = default;
    int GetModelId() const override { return 75; }
    CString GetVersionText() const override { return "K200 V6.20"; }
};

class VOXK300_110 : public VOXK300_100 {
public:
    VOXK300_110() = default;
    ~VOXK300_110() override = default;
    int GetModelId() const override { return 17; }
    CString GetVersionText() const override { return "K300 V1.10"; }
};

class TALVEN30_100 : public VOXK300_110 {
public:
    TALVEN30_100() = default;
    ~TALVEN30_100() override = default;
    int GetModelId() const override { return 91; }
    CString GetModelName() const override { return TerminalRegistry::GetNameById(GetModelId()); }
    CString GetVersionText() const override { return "TALVEN 30 V1.00"; }
};

class VOXK300_400 : public TALVEN30_100 {
public:
    VOXK300_400() = default;
    ~VOXK300_400() override = default;
    int GetModelId() const override { return 18; }
    CString GetModelName() const override { return "K300"; }
    CString GetVersionText() const override { return "K300 V4.00"; }
};

class VOXK300_500 : public VOXK300_400 {
public:
    VOXK300_500() = default;
    ~VOXK300_500() override = default;
    int GetModelId() const override { return 43; }
    CString GetVersionText() const override { return "K300 V5.00"; }
};

class VOXK300_510 : public VOXK300_500 {
public:
    VOXK300_510() = default;
    ~VOXK300_510() override = default;
    int GetModelId() const override { return 50; }
    CString GetVersionText() const override { return "K300 V5.10"; }
};

class VOXK300_600 : public VOXK300_510 {
public:
    VOXK300_600() = default;
    ~VOXK300_600() override = default;
    int GetModelId() const override { return 54; }
    CString GetVersionText() const override { return "K300 V6.00"; }
};

class VOXK300_610 : public VOXK300_600 {
public:
    VOXK300_610() = default;
    ~VOXK300_610() override = default;
    int GetModelId() const override { return 62; }
    CString GetVersionText() const override { return "K300 V6.10"; }
};

class VOXK600_400 : public VOXK300_400 {
public:
    VOXK600_400() = default;
    ~VOXK600_400() override = default;
    int GetModelId() const override { return 21; }
    CString GetModelName() const override { return "K600"; }
    CString GetVersionText() const override { return "K600 V4.00"; }
};

class VOXK600_500 : public VOXK600_400 {
public:
    VOXK600_500() = default;
    ~VOXK600_500() override = default;
    int GetModelId() const override { return 44; }
    CString GetVersionText() const override { return "K600 V5.00"; }
};

class VOXK600_600 : public VOXK600_500 {
public:
    VOXK600_600() = default;
    ~VOXK600_600() override = default;
    int GetModelId() const override { return 55; }
    CString GetVersionText() const override { return "K600 V6.00"; }
};

class VOXK600T_600 : public VOXK600_600 {
public:
    VOXK600T_600() = default;
    ~VOXK600T_600() override = default;
    int GetModelId() const override { return 22; }
    CString GetVersionText() const override { return "K600T V6.00"; }
};

class VOXK600T_610 : public VOXK600T_600 {
public:
    VOXK600T_610() = default;
    ~VOXK600T_610() override = default;
    int GetModelId() const override { return 64; }
    CString GetVersionText() const override { return "K600T V6.10"; }
};

class VOXK600_610 : public VOXK600_600 {
public:
    VOXK600_610() = default;
    ~VOXK600_610() override = default;
    int GetModelId() const override { return 63; }
    CString GetVersionText() const override { return "K600 V6.10"; }
};
