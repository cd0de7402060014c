#pragma once
// The K700 line from firmware 2.00 on and the models that branch off it: the
// K710, K610, K615, K410, K900, K900VT, K910 and K910WEMO generations. Each
// class is its place in the model chain with its identity; the behaviour of
// each line is added to its class.

#include "terminals/K700Models.h"
#include "terminals/TerminalRegistry.h"

class VOXK700_200 : public VOXK700_120z {
public:
    VOXK700_200() = default;
    ~VOXK700_200() override = default;
    int GetModelId() const override { return 31; }
    CString GetVersionText() const override { return "K700 V2.00"; }
};

class VOXK700_400 : public VOXK700_200 {
public:
    VOXK700_400() = default;
    ~VOXK700_400() override = default;
    int GetModelId() const override { return 32; }
    CString GetVersionText() const override { return "K700 V4.00"; }
};

class VOXK700_500 : public VOXK700_400 {
public:
    VOXK700_500() = default;
    ~VOXK700_500() override = default;
    int GetModelId() const override { return 45; }
    CString GetVersionText() const override { return "K700 V5.00"; }
};

class VOXK700_600 : public VOXK700_500 {
public:
    VOXK700_600() = default;
    ~VOXK700_600() override = default;
    int GetModelId() const override { return 56; }
    CString GetVersionText() const override { return "K700 V6.00"; }
};

class VOXK700_610 : public VOXK700_600 {
public:
    VOXK700_610() = default;
    ~VOXK700_610() override = default;
    int GetModelId() const override { return 69; }
    CString GetVersionText() const override { return "K700 V6.10"; }
};

class VOXK710_200 : public VOXK700_200 {
public:
    VOXK710_200() = default;
    ~VOXK710_200() override = default;
    int GetModelId() const override { return 35; }
    CString GetModelName() const override { return "K710"; }
    CString GetVersionText() const override { return "K710 V2.00"; }
};

class VOXK710_400 : public VOXK710_200 {
public:
    VOXK710_400() = default;
    ~VOXK710_400() override = default;
    int GetModelId() const override { return 36; }
    CString GetVersionText() const override { return "K710 V4.00"; }
};

class VOXK710_500 : public VOXK710_400 {
public:
    VOXK710_500() = default;
    ~VOXK710_500() override = default;
    int GetModelId() const override { return 46; }
    CString GetVersionText() const override { return "K710 V5.00"; }
};

class VOXK710_600 : public VOXK710_500 {
public:
    VOXK710_600() = default;
    ~VOXK710_600() override = default;
    int GetModelId() const override { return 57; }
    CString GetVersionText() const override { return "K710 V6.00"; }
};

class VOXK610_600 : public VOXK710_600 {
public:
    VOXK610_600() = default;
    ~VOXK610_600() override = default;
    int GetModelId() const override { return 23; }
    CString GetModelName() const override { return TerminalRegistry::GetNameById(GetModelId()); }
    CString GetVersionText() const override { return "K610 V6.00"; }
};

class VOXK610PORTRAIT_600 : public VOXK610_600 {
public:
    VOXK610PORTRAIT_600() = default;
    ~VOXK610PORTRAIT_600() override = default;
    int GetModelId() const override { return 24; }
    CString GetVersionText() const override { return "K610 V6.00"; }
};

class VOXK610PORTRAIT_610 : public VOXK610PORTRAIT_600 {
public:
    VOXK610PORTRAIT_610() = default;
    ~VOXK610PORTRAIT_610() override = default;
    int GetModelId() const override { return 66; }
    CString GetVersionText() const override { return "K610 V6.10"; }
};

class VOXK610_610 : public VOXK610_600 {
public:
    VOXK610_610() = default;
    ~VOXK610_610() override = default;
    int GetModelId() const override { return 65; }
    CString GetVersionText() const override { return "K610 V6.10"; }
};

class VOXK615_600 : public VOXK610_600 {
public:
    VOXK615_600() = default;
    ~VOXK615_600() override = default;
    int GetModelId() const override { return 25; }
    CString GetVersionText() const override { return "K615 V6.00"; }
};

class VOXK615PORTRAIT_600 : public VOXK615_600 {
public:
    VOXK615PORTRAIT_600() = default;
    ~VOXK615PORTRAIT_600() override = default;
    int GetModelId() const override { return 26; }
    CString GetVersionText() const override { return "K615 V6.00"; }
};

class VOXK615PORTRAIT_610 : public VOXK615PORTRAIT_600 {
public:
    VOXK615PORTRAIT_610() = default;
    ~VOXK615PORTRAIT_610() override = default;
    int GetModelId() const override { return 68; }
    CString GetVersionText() const override { return "K615 V6.10"; }
};

class VOXK615_610 : public VOXK615_600 {
public:
    VOXK615_610() = default;
    ~VOXK615_610() override = default;
    int GetModelId() const override { return 67; }
    CString GetVersionText() const override { return "K615 V6.10"; }
};

class VOXK615_620 : public VOXK615_610 {
public:
    VOXK615_620() = default;
    ~VOXK615_620() override = default;
    // No behaviour of its own: it stands in the chain as the base of the
    // K410 models.
};

class VOXK410_620 : public VOXK615_620 {
public:
    VOXK410_620() = default;
    ~VOXK410_620() override = default;
    int GetModelId() const override { return 19; }
    CString GetVersionText() const override { return "K410 V6.20"; }
};

class VOXK410PORTRAIT_620 : public VOXK410_620 {
public:
    VOXK410PORTRAIT_620() = default;
    ~VOXK410PORTRAIT_620() override = default;
    int GetModelId() const override { return 20; }
    CString GetVersionText() const override { return "K410 V6.20"; }
};

class VOXK710_610 : public VOXK710_600 {
public:
    VOXK710_610() = default;
    ~VOXK710_610() override = default;
    int GetModelId() const override { return 70; }
    CString GetVersionText() const override { return "K710 V6.10"; }
};

class VOXK900_100 : public VOXK700_200 {
public:
    VOXK900_100() = default;
    ~VOXK900_100() override = default;
    int GetModelId() const override { return 37; }
    CString GetModelName() const override { return "K900"; }
    CString GetVersionText() const override { return "K900 V1.00"; }
};

class VOXK900_400 : public VOXK900_100 {
public:
    VOXK900_400() = default;
    ~VOXK900_400() override = default;
    int GetModelId() const override { return 38; }
    CString GetVersionText() const override { return "K900 V4.00"; }
};

class VOXK900_410 : public VOXK900_400 {
public:
    VOXK900_410() = default;
    ~VOXK900_410() override = default;
    int GetModelId() const override { return 39; }
    CString GetVersionText() const override { return "K900 V4.10"; }
};

class VOXK900_500 : public VOXK900_410 {
public:
    VOXK900_500() = default;
    ~VOXK900_500() override = default;
    int GetModelId() const override { return 47; }
    CString GetVersionText() const override { return "K900 V5.00"; }
};

class VOXK900_600 : public VOXK900_500 {
public:
    VOXK900_600() = default;
    ~VOXK900_600() override = default;
    int GetModelId() const override { return 58; }
    CString GetVersionText() const override { return "K900 V6.00"; }
};

class VOXK900_610 : public VOXK900_600 {
public:
    VOXK900_610() = default;
    ~VOXK900_610() override = default;
    int GetModelId() const override { return 71; }
    CString GetVersionText() const override { return "K900 V6.10"; }
};

class VOXK900_VT : public VOXK900_400 {
public:
    VOXK900_VT() = default;
    ~VOXK900_VT() override = default;
    int GetModelId() const override { return 42; }
    CString GetVersionText() const override { return "K900VT"; }
};

class VOXK900_VT_500 : public VOXK900_VT {
public:
    VOXK900_VT_500() = default;
    ~VOXK900_VT_500() override = default;
    int GetModelId() const override { return 49; }
    CString GetVersionText() const override { return "K900VT V5.00"; }
};

class VOXK900_VT_600 : public VOXK900_VT_500 {
public:
    VOXK900_VT_600() = default;
    ~VOXK900_VT_600() override = default;
    int GetModelId() const override { return 59; }
    CString GetVersionText() const override { return "K900VT V6.00"; }
};

class VOXK900_VT_610 : public VOXK900_VT_600 {
public:
    VOXK900_VT_610() = default;
    ~VOXK900_VT_610() override = default;
    int GetModelId() const override { return 73; }
    CString GetVersionText() const override { return "K900VT V6.10"; }
};

class VOXK910_400 : public VOXK900_400 {
public:
    VOXK910_400() = default;
    ~VOXK910_400() override = default;
    int GetModelId() const override { return 40; }
    CString GetModelName() const override { return "K910"; }
    CString GetVersionText() const override { return "K910 V4.00"; }
};

class VOXK910_500 : public VOXK910_400 {
public:
    VOXK910_500() = default;
    ~VOXK910_500() override = default;
    int GetModelId() const override { return 48; }
    CString GetVersionText() const override { return "K910 V5.00"; }
};

class VOXK910_600 : public VOXK910_500 {
public:
    VOXK910_600() = default;
    ~VOXK910_600() override = default;
    int GetModelId() const override { return 60; }
    CString GetVersionText() const override { return "K910 V6.00"; }
};

class VOXK910WEMO_600 : public VOXK910_600 {
public:
    VOXK910WEMO_600() = default;
    ~VOXK910WEMO_600() override = default;
    int GetModelId() const override { return 61; }
    CString GetVersionText() const override { return "K910/WEMO V6.00"; }
};

class VOXK910WEMO_610 : public VOXK910WEMO_600 {
public:
    VOXK910WEMO_610() = default;
    ~VOXK910WEMO_610() override = default;
    int GetModelId() const override { return 74; }
    CString GetVersionText() const override { return "K910WEMO V6.10"; }
};

class VOXK910_610 : public VOXK910_600 {
public:
    VOXK910_610() = default;
    ~VOXK910_610() override = default;
    int GetModelId() const override { return 72; }
    CString GetVersionText() const override { return "K910 V6.10"; }
};
