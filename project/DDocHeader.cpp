/*
 * Stores the texts of the documentation header and draws them as a ruled box at the bottom of a
 * printed page. One enumerator names the stored fields, and copying, comparing, text files and the
 * binary archive run on it together with their base class step. Drawing works on a grid of 76
 * character units by line heights, picks the large or the small box, and fills it with texts from
 * the object, the project and the shell. The logo is fitted into the left cell of the large box.
 */
#include "project/DDocHeader.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/PictureFile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/ShellServices.h"
#include "strings/documentation.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(DDocHeader, DBase, 0)
REGISTER_OBJECT_FACTORY(DDocHeader, kKindDocHeader);

// Indexes 0 to 11 are the free texts; from 12 on they run through the named fields, so 12 is the
// drawing number and 22 the logo. A field added to the class has to be listed here too, or it is
// neither copied, compared nor saved.
int DDocHeader::EnumFields(DBase* object, int index, FieldRef& ref)
{
    if (IsVerifyDiffReportOn() || index < 0)
        return 0;
    auto* h = static_cast<DDocHeader*>(object);
    if (index < kFreeTexts)
        return PickField(ref, 0, {&h->m_Text[index]});
    return PickField(ref, index - kFreeTexts,
                     {&h->m_DrawNo, &h->m_Date, &h->m_RevDate, &h->m_RevNo, &h->m_Sign, &h->m_PLCProgram, &h->m_Project,
                      &h->m_System, &h->m_Type, &h->m_Page, &h->m_Logo});
}

FieldEnumerator DDocHeader::GetFieldEnumerator(short level) const
{
    // Level 0 is this class, a higher level goes to the base one step lower, and a negative level
    // has no enumerator.
    return level == 0 ? &DDocHeader::EnumFields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
}

void DDocHeader::CopyFrom(const DBase* source)
{
    DBase::CopyFrom(source);
    CopyFieldsWith(this, source, &DDocHeader::EnumFields);
}

int DDocHeader::IsEqual(const DBase* other)
{
    int result = DBase::IsEqual(other);
    // With the difference report on, an object of the same type goes through the field step even
    // after the base part differed; the trailing result keeps that earlier failure.
    if (result || (IsVerifyDiffReportOn() && IsSameType(other)))
        result = CompareFieldsWith(this, other, &DDocHeader::EnumFields) && result;
    return ReportVerifyFailure(result);
}

int DDocHeader::WriteFields(TextArchive& ar)
{
    return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, &DDocHeader::EnumFields);
}

int DDocHeader::ReadField(TextArchive& ar)
{
    // The header's own fields are tried first, and the base gets what they do not take.
    return ReadFieldWith(ar, this, &DDocHeader::EnumFields) || DBase::ReadField(ar);
}

void DDocHeader::Serialize(CArchive& ar)
{
    DBase::Serialize(ar);
    SerializeFieldsWith(ar, this, &DDocHeader::EnumFields);
}

void DDocHeader::Reset()
{
    DBase::Reset();
    for (TextField& t : m_Text)
        t.SetText("");
    for (TextField* t :
         {&m_DrawNo, &m_Date, &m_RevDate, &m_RevNo, &m_Sign, &m_PLCProgram, &m_Project, &m_System, &m_Type, &m_Page})
        t->SetText("");
}

// ----- the header box

void DDocHeader::DrawHeader(CPrintFormatter* f)
{
    if (!f)
        return;
    const CPrintRect& body = f->GetBodyRect();
    const CPrintRect& page = f->GetDrawRect();
    const int bodyWidth = body.right - body.left;
    const int fitted = f->IsHeaderFitted();
    // Fitted, a body 1000 wide gives u = 13, a box of 988 and a left edge moved in by 6. Otherwise
    // u is the width of a "0" and the box starts at the body's left edge, however wide it becomes.
    // The lower limit of 1 keeps the columns apart on a very narrow body.
    const int u = std::max(1, fitted ? bodyWidth / kBoxUnits : f->GetTextWidth("0"));
    const int L = f->GetLineHeight();
    const int left = fitted ? body.left + (bodyWidth - kBoxUnits * u) / 2 : body.left;
    const int right = left + kBoxUnits * u;
    const int margin = std::max(1, u / 2);
    // The first page carries the large box while its body has room left.
    const bool large = f->GetPageNo() == 1 && f->GetCursorRect().top < body.bottom;
    const int lines = large ? 8 : 2;
    const int top = page.bottom - lines * L;
    const int bottom = page.bottom;
    auto x = [&](int units) { return left + units * u; };
    auto textY = [&](int line) { return top + (fitted ? L / 2 : L) + line * L; };
    // A text starts a margin right of its column line and is cut at the
    // next one. Cuts fall between characters (a letter of a file name that
    // the code page lacks is held as several bytes), and a text is measured
    // from its start only as far as the room takes it: the device's work
    // grows with the width of the cell, not with a long path's length.
    auto fits = [&](const CString& s, int room) { return f->GetTextWidth(s.c_str()) <= room; };
    // The longest start of s that fits.
    auto fittedStart = [&](const CString& s, int room) -> CString {
        const std::vector<int> starts = FileNameCharacterStarts(s.view());
        const int count = int(starts.size());
        // starts[n] is the offset at which character n begins, so cutting there keeps n whole
        // characters. With offsets 0, 1, 3 (a two-byte letter in the middle), head(2) keeps 3
        // bytes. For n equal to count there is no such offset and the whole text is taken.
        auto head = [&](int n) -> CString { return n < count ? CString(s.Left(starts[size_t(n)])) : s; };
        return head(CPrintFormatter::LargestFitting(count, [&](int n) { return fits(head(n), room); }));
    };
    auto text = [&](int units, int endUnits, int line, const CString& s) {
        // A margin is kept on both sides: with u = 13 and a margin of 6, the cell from 0 to 21 is
        // 273 wide and leaves 261.
        const int room = x(endUnits) - x(units) - 2 * margin;
        f->PutText(CPrintFormatter::FONT_BODY, x(units) + margin, textY(line), fittedStart(s, room).c_str());
    };

    // A path too long for its cell loses its beginning, never the file
    // name: "Project: ...plant/dryer line.zpa".
    const CString path = GetShellServices().GetActiveDocumentPath();
    const CString projectLabel = LoadResString(IDS_PROJECT_LABEL) + " ";
    auto projectText = [&](int units, int endUnits, int line) {
        const int room = x(endUnits) - x(units) - 2 * margin;
        CString shown = projectLabel + path;
        const std::vector<int> starts = FileNameCharacterStarts(path.view());
        const int count = int(starts.size());
        // The label with the full path is tried first. Shortening drops at least one character and
        // keeps at least one, so the path needs two or more.
        if (count > 1 && fittedStart(shown, room).GetLength() < shown.GetLength()) {
            // The last n characters after the dots; one at least.
            auto tail = [&](int n) { return projectLabel + "..." + path.Mid(starts[size_t(count - n)]); };
            const int kept = CPrintFormatter::LargestFitting(count - 1, [&](int n) { return fits(tail(n), room); });
            // The minimum of one also keeps the offset lookup in tail inside its list. If even
            // that is too wide, text() cuts the end.
            shown = tail(std::max(kept, 1));
        }
        text(units, endUnits, line, shown);
    };
    CString terminalName, driver;
    // Without a project both names stay empty and their cells are drawn blank.
    if (DProject* project = GetProject())
        project->GetDriverDescription(terminalName, driver, 1);
    CString pageText;
    // The total is raised to the current page where the count lags behind: page 3 with a count of
    // 2 prints as 3/3.
    pageText.Format("%s%d/%d", LoadResString(IDS_PAGE_LABEL).c_str(), f->GetPageNo(),
                    std::max(f->GetPageNo(), f->GetPageCount()));

    f->PutFrame({left, top, right, bottom});
    if (!large) {
        for (int units : {24, 36, 65})
            f->PutLine(x(units), top, x(units), bottom);
        projectText(1, 24, 0);
        text(24, 36, 0, terminalName);
        text(36, 65, 0, driver);
        text(65, 76, 0, pageText);
        return;
    }
    for (int units : {21, 36})
        f->PutLine(x(units), top, x(units), bottom);
    f->PutLine(x(65), top + 4 * L, x(65), bottom);
    f->PutLine(x(36), top + 2 * L, right, top + 2 * L);
    f->PutLine(x(36), top + 4 * L, right, top + 4 * L);
    f->PutLine(x(21), top + 6 * L, right, top + 6 * L);

    // The logo shares its cell with the first seven free texts and is put down before them.
    if (f->IsDrawingImages() && !m_Logo.GetString().IsEmpty())
        DrawLogo(f, left, top, x(21), bottom);
    for (int i = 0; i < 7; ++i)
        text(0, 21, i, m_Text[i].GetString());
    for (int i = 0; i < 5; ++i)
        text(21, 36, i, m_Text[7 + i].GetString());
    text(21, 36, 6, m_DrawNo.GetString());
    projectText(36, 76, 0);
    text(36, 76, 2, LoadResString(IDS_CONTROLLER_PROGRAM_LABEL) + " " + m_PLCProgram.GetString());
    text(36, 65, 4, terminalName);
    text(65, 76, 4, m_Sign.GetString());
    text(36, 65, 6, driver);
    text(65, 76, 6, pageText);
}

void DDocHeader::DrawLogo(CPrintFormatter* f, int left, int top, int right, int bottom)
{
    Dib picture;
    // A logo that cannot be loaded is left out, and the rest of the header is still drawn.
    if (ImagingLoadFile(m_Logo.GetString().c_str(), picture) != IMAGING_SUCCESS || !picture)
        return;
    const int w = picture.GetWidth();
    // A bitmap stored top-down can have a negative height, so the size is taken without its sign.
    const int h = std::abs(picture.GetHeight());
    // One millimetre and a pixel inside the cell on every side.
    const int inset = int(f->GetPixelsPerInchX() * 0.03937007874015748) + 1;
    const int cellW = right - left - 2 * inset;
    const int cellH = bottom - top - 2 * inset;
    if (w <= 0 || h <= 0 || cellW <= 0 || cellH <= 0)
        return;
    // The smaller ratio keeps the proportions and fits both sides. A 400 by 100 picture in a 200
    // by 100 cell gets 0.5, becomes 200 by 50 and is centred 25 down. Small pictures are enlarged
    // the same way.
    const double scale = std::min(double(cellW) / w, double(cellH) / h);
    const int drawW = int(w * scale);
    const int drawH = int(h * scale);
    const int x0 = left + inset + (cellW - drawW) / 2;
    const int y0 = top + inset + (cellH - drawH) / 2;
    f->PutPicture(picture, {x0, y0, x0 + drawW, y0 + drawH});
}
