#pragma once
// The page setup of the printed project documentation: how large the
// drawing header is and where it stands, and whether prompts print bold.

#include "docmodel/DBase.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/ObjectKinds.h"

class DZPPrinterSetup : public DBase {
    DECLARE_SERIAL(DZPPrinterSetup)
    DECLARE_FIELD_LEVEL(DZPPrinterSetup, DBase)
public:
    static constexpr int KIND = kKindZPPrinterSetup;
    enum HeaderSize : int { SizeSmall = 1, SizeLarge = 2 };
    enum HeaderLocation : int { LocationTop = 1, LocationBottom = 2, LocationNone = 3 };

    class HeaderSizeField : public DEnumFamily {
    public:
        HeaderSizeField() : DEnumFamily(SizeLarge) {}
        const char* GetKeyword() const override { return "HeaderSize"; }

    protected:
        const EnumArray& GetTable() const override;
    };
    class HeaderLocationField : public DEnumFamily {
    public:
        HeaderLocationField() : DEnumFamily(LocationBottom) {}
        const char* GetKeyword() const override { return "HeaderLocation"; }

    protected:
        const EnumArray& GetTable() const override;
    };
    // Both prompt switches are filed under the same key, in field order.
    struct BoldPromptField : DBoolean {
        BoldPromptField() : DBoolean(true) {}
        const char* GetKeyword() const override { return "BoldPrompt"; }
    };

    DZPPrinterSetup() = default;

    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DZPPrinterSetup; }
    int Verify(void*) override { return 1; }
    void Reset() override;

    HeaderSizeField m_HeaderSize;
    HeaderLocationField m_HeaderLocation;
    BoldPromptField m_BoldPrompt;
    // The prompt switch of the printed graphics.
    BoldPromptField m_BoldPromptGraphics;
};
