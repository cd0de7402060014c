// The printed documentation of a project: its options, its drawing header
// and page setup, and the print-out of the project's sections.

#include "docmodel/CVerifyPoint.h"
#include "platform/base/Profile.h"
#include "project/DDocHeader.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DZPPrinterSetup.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Str(const CString& text) { return std::string(text.c_str(), size_t(text.GetLength())); }

TEST(DocumentationOptionsTest, TheRootReadsTheStoredOptionsOverTheDefaults)
{
    WriteProfileInt("Settings", "PrintTo", 50);
    WriteProfileInt("Settings", "PrintCompact", 1);
    DMain root;
    const DocPrintOptions& o = root.GetPrintOptions();
    EXPECT_EQ(50, o.PrintTo);
    EXPECT_EQ(1, o.PrintCompact);
    EXPECT_EQ(1, o.PrintLeds) << "a missing key gives its default";
    EXPECT_EQ(0, o.Macros);
    EXPECT_EQ(nullptr, o.viewXRef);
    WriteProfileString("Settings", nullptr, nullptr);
}

TEST(DocHeaderTest, ResetKeepsTheLogoAndTextsHaveTheirLimits)
{
    DDocHeader header;
    for (const auto& text : header.m_Text)
        EXPECT_TRUE(text.GetString().IsEmpty());
    header.m_Text[0].SetText("first");
    header.m_Sign.SetText("EK");
    header.m_Logo.SetText("logo.png");
    header.Reset();
    EXPECT_TRUE(header.m_Text[0].GetString().IsEmpty());
    EXPECT_TRUE(header.m_Sign.GetString().IsEmpty());
    EXPECT_EQ("logo.png", Str(header.m_Logo.GetString()));

    struct Case {
        const DDataField* field;
        int longest;
    } cases[] = {{&header.m_Text[0], 16},
                 {&header.m_Text[11], 16},
                 {&header.m_Project, 30},
                 {&header.m_System, 13},
                 {&header.m_DrawNo, 19}};
    for (const Case& c : cases) {
        EXPECT_TRUE(c.field->IsValidText(std::string(size_t(c.longest), 'x').c_str())) << c.field->GetKeyword();
        EXPECT_FALSE(c.field->IsValidText(std::string(size_t(c.longest + 1), 'x').c_str())) << c.field->GetKeyword();
    }
}

TEST(PrinterSetupTest, ResetRestoresTheDefaults)
{
    DZPPrinterSetup setup;
    setup.m_HeaderSize.SetValue(DZPPrinterSetup::SizeSmall);
    setup.m_HeaderLocation.SetValue(DZPPrinterSetup::LocationNone);
    setup.m_BoldPromptGraphics.SetValue(0);
    setup.Reset();
    EXPECT_EQ(DZPPrinterSetup::SizeLarge, setup.m_HeaderSize.GetValue());
    EXPECT_EQ(DZPPrinterSetup::LocationBottom, setup.m_HeaderLocation.GetValue());
    EXPECT_EQ(1, setup.m_BoldPromptGraphics.GetValue());
    EXPECT_TRUE(setup.Verify(nullptr));
}

TEST(DocHeaderTest, ProjectsDifferingInTheirHeaderOnlyCompareEqualInADifferenceReport)
{
    TestProjectEnvironment env;
    auto a = env.NewProject();
    auto b = env.NewProject();
    a->CreateContents(0);
    b->CreateContents(0);
    b->GetDocHeader()->m_Text[3].SetText("other");
    b->GetDocHeader()->m_Project.SetText("Dryer");
    EXPECT_FALSE(a->Compare(*b)) << "a plain comparison sees the header";

    StartVerifyList();
    SetVerifyDiffReport(1);
    EXPECT_TRUE(a->Compare(*b));
    EXPECT_EQ(0, GetVerifyPointCount(GetVerifyList()));
    SetVerifyDiffReport(0);
    EndVerifyList();

    b->GetPrinterSetup()->m_HeaderSize.SetValue(DZPPrinterSetup::SizeSmall);
    SetVerifyDiffReport(1);
    EXPECT_FALSE(a->Compare(*b)) << "the page setup is compared";
    SetVerifyDiffReport(0);

    DProject copy;
    copy.CreateContents(0);
    copy.Assign(*b);
    EXPECT_EQ("other", Str(copy.GetDocHeader()->m_Text[3].GetString()));
    EXPECT_EQ(DZPPrinterSetup::SizeSmall, copy.GetPrinterSetup()->m_HeaderSize.GetValue());
}

} // namespace
