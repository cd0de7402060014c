#pragma once
// The K700 line from firmware 2.00 on and the models that branch off it: the
// K710, K610, K615, K410, K900, K900VT, K910 and K910WEMO generations. Each
// class is its place in the model chain with its identity; the behaviour of
// each line is added to its class.

#include "terminals/K700Models.h"

class VOXK700_200 : public VOXK700_120z {
public:
    VOXK700_200() = default;
    ~VOXK700_200() override = default;
    TERMINAL_IDENTITY(31, "K700", "K700 V2.00")
};

class VOXK700_400 : public VOXK700_200 {
public:
    VOXK700_400() = default;
    ~VOXK700_400() override = default;
    TERMINAL_IDENTITY(32, "K700", "K700 V4.00")
};

class VOXK700_500 : public VOXK700_400 {
public:
    VOXK700_500() = default;
    ~VOXK700_500() override = default;
    TERMINAL_IDENTITY(45, "K700", "K700 V5.00")
};

class VOXK700_600 : public VOXK700_500 {
public:
    VOXK700_600() = default;
    ~VOXK700_600() override = default;
    TERMINAL_IDENTITY(56, "K700", "K700 V6.00")
};

class VOXK700_610 : public VOXK700_600 {
public:
    VOXK700_610() = default;
    ~VOXK700_610() override = default;
    TERMINAL_IDENTITY(69, "K700", "K700 V6.10")
};

class VOXK710_200 : public VOXK700_200 {
public:
    VOXK710_200() = default;
    ~VOXK710_200() override = default;
    TERMINAL_IDENTITY(35, "K710", "K710 V2.00")
};

class VOXK710_400 : public VOXK710_200 {
public:
    VOXK710_400() = default;
    ~VOXK710_400() override = default;
    TERMINAL_IDENTITY(36, "K710", "K710 V4.00")
};

class VOXK710_500 : public VOXK710_400 {
public:
    VOXK710_500() = default;
    ~VOXK710_500() override = default;
    TERMINAL_IDENTITY(46, "K710", "K710 V5.00")
};

class VOXK710_600 : public VOXK710_500 {
public:
    VOXK710_600() = default;
    ~VOXK710_600() override = default;
    TERMINAL_IDENTITY(57, "K710", "K710 V6.00")
};

class VOXK610_600 : public VOXK710_600 {
public:
    VOXK610_600() = default;
    ~VOXK610_600() override = default;
    TERMINAL_IDENTITY_REGISTRY_NAME(23, "K610 V6.00")
};

class VOXK610PORTRAIT_600 : public VOXK610_600 {
public:
    VOXK610PORTRAIT_600() = default;
    ~VOXK610PORTRAIT_600() override = default;
    TERMINAL_IDENTITY_REGISTRY_NAME(24, "K610 V6.00")
};

class VOXK610PORTRAIT_610 : public VOXK610PORTRAIT_600 {
public:
    VOXK610PORTRAIT_610() = default;
    ~VOXK610PORTRAIT_610() override = default;
    TERMINAL_IDENTITY_REGISTRY_NAME(66, "K610 V6.10")
};

class VOXK610_610 : public VOXK610_600 {
public:
    VOXK610_610() = default;
    ~VOXK610_610() override = default;
    TERMINAL_IDENTITY_REGISTRY_NAME(65, "K610 V6.10")
};

class VOXK615_600 : public VOXK610_600 {
public:
    VOXK615_600() = default;
    ~VOXK615_600() override = default;
    TERMINAL_IDENTITY_REGISTRY_NAME(25, "K615 V6.00")
};

class VOXK615PORTRAIT_600 : public VOXK615_600 {
public:
    VOXK615PORTRAIT_600() = default;
    ~VOXK615PORTRAIT_600() override = default;
    TERMINAL_IDENTITY_REGISTRY_NAME(26, "K615 V6.00")
};

class VOXK615PORTRAIT_610 : public VOXK615PORTRAIT_600 {
public:
    VOXK615PORTRAIT_610() = default;
    ~VOXK615PORTRAIT_610() override = default;
    TERMINAL_IDENTITY_REGISTRY_NAME(68, "K615 V6.10")
};

class VOXK615_610 : public VOXK615_600 {
public:
    VOXK615_610() = default;
    ~VOXK615_610() override = default;
    TERMINAL_IDENTITY_REGISTRY_NAME(67, "K615 V6.10")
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
    TERMINAL_IDENTITY_REGISTRY_NAME(19, "K410 V6.20")
};

class VOXK410PORTRAIT_620 : public VOXK410_620 {
public:
    VOXK410PORTRAIT_620() = default;
    ~VOXK410PORTRAIT_620() override = default;
    TERMINAL_IDENTITY_REGISTRY_NAME(20, "K410 V6.20")
};

class VOXK710_610 : public VOXK710_600 {
public:
    VOXK710_610() = default;
    ~VOXK710_610() override = default;
    TERMINAL_IDENTITY(70, "K710", "K710 V6.10")
};

class VOXK900_100 : public VOXK700_200 {
public:
    VOXK900_100() = default;
    ~VOXK900_100() override = default;
    TERMINAL_IDENTITY(37, "K900", "K900 V1.00")
};

class VOXK900_400 : public VOXK900_100 {
public:
    VOXK900_400() = default;
    ~VOXK900_400() override = default;
    TERMINAL_IDENTITY(38, "K900", "K900 V4.00")
};

class VOXK900_410 : public VOXK900_400 {
public:
    VOXK900_410() = default;
    ~VOXK900_410() override = default;
    TERMINAL_IDENTITY(39, "K900", "K900 V4.10")
};

class VOXK900_500 : public VOXK900_410 {
public:
    VOXK900_500() = default;
    ~VOXK900_500() override = default;
    TERMINAL_IDENTITY(47, "K900", "K900 V5.00")
};

class VOXK900_600 : public VOXK900_500 {
public:
    VOXK900_600() = default;
    ~VOXK900_600() override = default;
    TERMINAL_IDENTITY(58, "K900", "K900 V6.00")
};

class VOXK900_610 : public VOXK900_600 {
public:
    VOXK900_610() = default;
    ~VOXK900_610() override = default;
    TERMINAL_IDENTITY(71, "K900", "K900 V6.10")
};

class VOXK900_VT : public VOXK900_400 {
public:
    VOXK900_VT() = default;
    ~VOXK900_VT() override = default;
    TERMINAL_IDENTITY(42, "K900", "K900VT")
};

class VOXK900_VT_500 : public VOXK900_VT {
public:
    VOXK900_VT_500() = default;
    ~VOXK900_VT_500() override = default;
    TERMINAL_IDENTITY(49, "K900", "K900VT V5.00")
};

class VOXK900_VT_600 : public VOXK900_VT_500 {
public:
    VOXK900_VT_600() = default;
    ~VOXK900_VT_600() override = default;
    TERMINAL_IDENTITY(59, "K900", "K900VT V6.00")
};

class VOXK900_VT_610 : public VOXK900_VT_600 {
public:
    VOXK900_VT_610() = default;
    ~VOXK900_VT_610() override = default;
    TERMINAL_IDENTITY(73, "K900", "K900VT V6.10")
};

class VOXK910_400 : public VOXK900_400 {
public:
    VOXK910_400() = default;
    ~VOXK910_400() override = default;
    TERMINAL_IDENTITY(40, "K910", "K910 V4.00")
};

class VOXK910_500 : public VOXK910_400 {
public:
    VOXK910_500() = default;
    ~VOXK910_500() override = default;
    TERMINAL_IDENTITY(48, "K910", "K910 V5.00")
};

class VOXK910_600 : public VOXK910_500 {
public:
    VOXK910_600() = default;
    ~VOXK910_600() override = default;
    TERMINAL_IDENTITY(60, "K910", "K910 V6.00")
};

class VOXK910WEMO_600 : public VOXK910_600 {
public:
    VOXK910WEMO_600() = default;
    ~VOXK910WEMO_600() override = default;
    TERMINAL_IDENTITY(61, "K910", "K910/WEMO V6.00")
};

class VOXK910WEMO_610 : public VOXK910WEMO_600 {
public:
    VOXK910WEMO_610() = default;
    ~VOXK910WEMO_610() override = default;
    TERMINAL_IDENTITY(74, "K910", "K910WEMO V6.10")
};

class VOXK910_610 : public VOXK910_600 {
public:
    VOXK910_610() = default;
    ~VOXK910_610() override = default;
    TERMINAL_IDENTITY(72, "K910", "K910 V6.10")
};
