// The picture file dialog: its preview follows the selection (skipping the
// one right after a folder change), shows the picture in the current
// display's colours fitted into its square, and the shell's bitmap icon is
// put back as it was when the dialog goes.
#include "platform/base/Registry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "render/DibUtilities.h"
#include "terminals/Hardware.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CPreviewFileDialog.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kIconKey = "Paint.Picture\\DefaultIcon";

class PreviewFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        terminal_.SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 16, 0, 320, 240, 16, 0, 0));
        const TColorRGB c = terminal_.GetDisplay()->GetPaletteColor(12);
        colour_ = RGB(c.red, c.green, c.blue);
    }

    // A 24-bit bitmap file of one colour.
    std::string WritePicture(const char* name, int width, int height)
    {
        Dib dib = Dib::Create(width, height, 24);
        uint8_t* bits = dib.GetBits();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = bits + uint64_t(y) * dib.GetStride() + uint64_t(x) * 3;
                p[0] = GetBValue(colour_);
                p[1] = GetGValue(colour_);
                p[2] = GetRValue(colour_);
            }
        const std::string path = folder_.Path(name);
        EXPECT_EQ(SaveDibFile(dib, path.c_str()), 0);
        return path;
    }

    // Whether the grabbed pixel is the picture's colour.
    bool IsPicture(const QImage& image, int x, int y) const
    {
        const QRgb p = image.pixel(x, y);
        return RGB(BYTE(qRed(p)), BYTE(qGreen(p)), BYTE(qBlue(p))) == colour_;
    }

    static CButton* PreviewCheck(CDialog& d)
    {
        return dynamic_cast<CButton*>(d.GetDlgItem(CPreviewFileDialog::IDC_PREVIEW_CHECK));
    }

    Current<TestTerminal> terminal_;
    ScratchFolder folder_{"preview-dialog"};
    ScriptedDialogs script_;
    COLORREF colour_ = 0;
};

TEST(PreviewFitTest, APictureKeepsItsProportionsCentredInTheBox)
{
    struct Case {
        int width, height, box;
        CRect fit;
    };
    const Case cases[] = {
        {199, 99, 98, {0, 25, 98, 73}}, // a 200 x 100 picture: 98 x 48, 25 below the top
        {49, 99, 98, {25, 0, 73, 98}},  // a tall one: as high as the box
        {49, 29, 98, {24, 34, 73, 63}}, // a small one keeps its size
        {60, 60, 98, {19, 19, 79, 79}}, // a square one
        {0, 0, 98, {49, 49, 49, 49}},   // nothing to fit, and no division by zero
        {-5, 40, 98, {49, 29, 49, 69}}, // a negative width counts as none
    };
    CPreviewFileDialog dialog(TRUE);
    for (const Case& c : cases)
        EXPECT_EQ(dialog.FitRect(c.width, c.height, c.box, c.box), c.fit) << c.width << "x" << c.height;
}

TEST_F(PreviewFileDialogTest, TheSelectedPictureShowsInTheDisplaysColoursAndAFolderChangeSkipsOneSelection)
{
    const std::string wide = WritePicture("wide.bmp", 200, 100);
    const std::string damaged = folder_.Path("damaged.bmp");
    ScratchFolder::Spit(damaged, "BM\x10\x00\x00\x00garbage that is no bitmap");
    script_.Expect(AFX_IDD_FILEOPEN, IDCANCEL, [&](CDialog& d) {
        auto& dialog = static_cast<CPreviewFileDialog&>(d);
        // The check box and the frame stand below the template's marker
        // (0, 0, 140, 4).
        CButton* check = PreviewCheck(d);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->GetWindowText(), CString("Preview"));
        EXPECT_EQ(check->GetCheck(), int(BST_CHECKED));
        CRect r;
        check->GetWindowRect(r);
        d.ScreenToClient(r);
        EXPECT_EQ(r, CRect(40, 19, 140, 39));
        EXPECT_EQ(dialog.GetPreviewFrame(), CRect(15, 49, 117, 151));
        EXPECT_EQ(dialog.GetInformationArea(), CRect(15, 49, 117, 186));
        EXPECT_TRUE(dialog.GetPreviewPicture().IsNull());

        dialog.SetFileNameText(wide.c_str());
        const Dib& picture = dialog.GetPreviewPicture();
        ASSERT_FALSE(picture.IsNull());
        EXPECT_EQ(picture.GetWidth(), 200);
        EXPECT_EQ(picture.GetHeight(), 100);
        EXPECT_EQ(picture.GetBitCount(), 4);
        EXPECT_EQ(GetDibPixel(picture, 0, 0), 12);

        // Painted: the 3-D frame, and the picture fitted into the box
        // inside it (17, 51)-(115, 149): 98 x 48 pixels, 25 below its top.
        const QImage image = GrabWindow(&d);
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        EXPECT_EQ(image.pixel(15, 49), qRgb(GetRValue(shadow), GetGValue(shadow), GetBValue(shadow)));
        const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
        EXPECT_EQ(image.pixel(116, 150), qRgb(GetRValue(light), GetGValue(light), GetBValue(light)));
        EXPECT_TRUE(IsPicture(image, 17, 76));
        EXPECT_TRUE(IsPicture(image, 114, 123));
        EXPECT_FALSE(IsPicture(image, 17, 75));
        EXPECT_FALSE(IsPicture(image, 114, 124));
        EXPECT_FALSE(IsPicture(image, 115, 100));

        // A folder change empties the preview; the selection change that
        // follows it is not the user's and loads nothing, the next one does.
        dialog.ChangeFolder(folder_.Path("").c_str());
        EXPECT_TRUE(dialog.GetPreviewPicture().IsNull());
        dialog.SetFileNameText("wide.bmp");
        EXPECT_TRUE(dialog.GetPreviewPicture().IsNull());
        dialog.SetFileNameText("wide.bmp");
        EXPECT_FALSE(dialog.GetPreviewPicture().IsNull());

        // A damaged or missing file gives an empty preview.
        for (const char* name : {"damaged.bmp", "missing.bmp"}) {
            dialog.SetFileNameText(name);
            EXPECT_TRUE(dialog.GetPreviewPicture().IsNull()) << name;
        }
        EXPECT_FALSE(GrabWindow(&d).isNull());
    });
    CPreviewFileDialog dialog(TRUE, "bmp", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Bitmaps|*.bmp||");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(script_.Shown(), std::vector<UINT>{AFX_IDD_FILEOPEN});
}

TEST_F(PreviewFileDialogTest, UncheckingPreviewStopsLoadingUntilItIsCheckedAndTheSelectionChanges)
{
    const std::string wide = WritePicture("wide.bmp", 200, 100);
    script_.Expect(AFX_IDD_FILEOPEN, IDCANCEL, [&](CDialog& d) {
        auto& dialog = static_cast<CPreviewFileDialog&>(d);
        dialog.SetFileNameText(wide.c_str());
        ASSERT_FALSE(dialog.GetPreviewPicture().IsNull());
        PreviewCheck(d)->Click();
        EXPECT_EQ(dialog.IsPreviewOn(), 0);
        dialog.SetFileNameText(wide.c_str());
        EXPECT_TRUE(dialog.GetPreviewPicture().IsNull());
        // Switched off, the preview draws neither a picture nor size lines.
        EXPECT_FALSE(IsPicture(GrabWindow(&d), 60, 100));

        PreviewCheck(d)->Click();
        EXPECT_EQ(dialog.IsPreviewOn(), 1);
        EXPECT_TRUE(dialog.GetPreviewPicture().IsNull());
        dialog.SetFileNameText(wide.c_str());
        EXPECT_FALSE(dialog.GetPreviewPicture().IsNull());
    });
    CPreviewFileDialog dialog(TRUE);
    dialog.DoModal();
}

TEST_F(PreviewFileDialogTest, APictureOnePixelWideOrHighShowsAtItsOwnSize)
{
    // Box (17, 51)-(115, 149): a 1 x 50 picture stands at x 65, y 75..124;
    // a 300 x 1 one is squeezed to the box's width on row 99.
    const std::string thin = WritePicture("thin.bmp", 1, 50);
    const std::string flat = WritePicture("flat.bmp", 300, 1);
    const std::string dot = WritePicture("dot.bmp", 1, 1);
    script_.Expect(AFX_IDD_FILEOPEN, IDCANCEL, [&](CDialog& d) {
        auto& dialog = static_cast<CPreviewFileDialog&>(d);
        dialog.SetFileNameText(thin.c_str());
        QImage image = GrabWindow(&d);
        EXPECT_TRUE(IsPicture(image, 65, 75));
        EXPECT_TRUE(IsPicture(image, 65, 124));
        EXPECT_FALSE(IsPicture(image, 65, 74));
        EXPECT_FALSE(IsPicture(image, 66, 100));

        dialog.SetFileNameText(flat.c_str());
        image = GrabWindow(&d);
        EXPECT_TRUE(IsPicture(image, 17, 99));
        EXPECT_TRUE(IsPicture(image, 114, 99));
        EXPECT_FALSE(IsPicture(image, 60, 100));

        dialog.SetFileNameText(dot.c_str());
        image = GrabWindow(&d);
        EXPECT_TRUE(IsPicture(image, 65, 99));
        EXPECT_FALSE(IsPicture(image, 66, 99));
    });
    CPreviewFileDialog dialog(TRUE);
    dialog.DoModal();
}

TEST(PreviewIconTest, TheShellsBitmapIconIsPutBackAsItWasWhenTheDialogGoes)
{
    struct Case {
        const char* name;
        bool key;
        bool value;
        std::string icon;
    };
    const Case cases[] = {
        {"an icon", true, true, "C:\\icons\\paint.ico,0"},
        {"a long icon path", true, true, std::string(300, 'p') + ".ico"},
        {"no default value", true, false, ""},
        {"no key", false, false, ""},
    };
    for (const Case& c : cases) {
        CRegKey classes;
        ASSERT_TRUE(classes.Create(HKEY_CLASSES_ROOT, ""));
        classes.RecurseDeleteKey("Paint.Picture");
        CRegKey key;
        if (c.key) {
            ASSERT_TRUE(key.Create(HKEY_CLASSES_ROOT, kIconKey));
        }
        if (c.value) {
            ASSERT_TRUE(key.SetStringValue(nullptr, c.icon.c_str()));
        }
        {
            CPreviewFileDialog dialog(TRUE);
            CString during;
            CRegKey open;
            EXPECT_EQ(open.Open(HKEY_CLASSES_ROOT, kIconKey), c.key) << c.name;
            if (c.key) {
                EXPECT_TRUE(open.QueryStringValue(nullptr, during)) << c.name;
                EXPECT_EQ(during, CString("%1")) << c.name;
            }
        }
        CRegKey after;
        EXPECT_EQ(after.Open(HKEY_CLASSES_ROOT, kIconKey), c.key) << c.name;
        CString value;
        EXPECT_EQ(after.QueryStringValue(nullptr, value), c.value) << c.name;
        EXPECT_EQ(value, CString(c.icon.c_str())) << c.name;
    }
}

} // namespace
