#include "screenobjects/DGrDigFill.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrFill.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/content.h"

IMPLEMENT_SERIAL(DGrDigFill, DGrDynFixSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrDigFill, DGrDynFixSize)
REGISTER_OBJECT_FACTORY(DGrDigFill, kKindGrDigFill);

namespace {

using grDigFillAsk = EncoderAsks<&GetCurrentDigFillEncoder>;

} // namespace

// ----- fields

int DGrDigFill::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrDigFill*>(object);
    return PickField(ref, index,
                     {&o->m_IO, &o->m_Pattern, &o->m_Man, &o->m_OffColor, &o->m_OnColor, &o->m_SecurityLevel});
}

const FieldAsk DGrDigFill::AskIO = grDigFillAsk::Listed<&TOGrDigFill::ValidateIO>();
const FieldAsk DGrDigFill::AskPattern =
    grDigFillAsk::Row<&TOGrDigFill::IsPatternSupported, &TOGrDigFill::ValidatePattern>();
const FieldAsk DGrDigFill::AskMan = grDigFillAsk::Listed<>();
const FieldAsk DGrDigFill::AskOffColor =
    grDigFillAsk::Row<&TOGrDigFill::IsOffColorSupported, &TOGrDigFill::ValidateOffColor>();
const FieldAsk DGrDigFill::AskOnColor =
    grDigFillAsk::Row<&TOGrDigFill::IsOnColorSupported, &TOGrDigFill::ValidateOnColor>();

// ----- the digital fill

DGrDigFill::DGrDigFill() { ApplyDefaults(); }

DGrDigFill::DGrDigFill(int x, int y) : DGrDynFixSize(x, y) { ApplyDefaults(); }

void DGrDigFill::ApplyDefaults()
{
    ByEncoder<&GetCurrentDigFillEncoder, &TOGrDigFill::InitDefaults>(this);
    // Whatever the encoder set, a new fill takes the project's pattern and
    // is one pixel.
    if (DProject* p = GetProject())
        m_Pattern.CopyFrom(p->m_Pattern);
    m_xSize.SetValue(1);
    m_ySize.SetValue(1);
}

DEFINE_ADDRESSED_KIND_CHECKS(DGrDigFill, DGrObject, GetCurrentDigFillEncoder, TOGrDigFill::Validate)

bool DGrDigFill::IntersectsRect(const DRect& r) const { return PointSquareIntersects(r); }

bool DGrDigFill::IntersectsRect(int left, int top, int right, int bottom) const
{
    return IntersectsRect(DRect(left, top, right, bottom));
}

bool DGrDigFill::HitTest(int x, int y) const { return HitsPointSquare(x, y); }

bool DGrDigFill::GetHandle(int index, int& cursorKind, DPoint& position) const
{
    return GetPointSquareHandle(index, cursorKind, position);
}

void DGrDigFill::Draw() { ByEncoder<&GetCurrentDigFillEncoder, &TOGrDigFill::Draw>(this); }

int DGrDigFill::GetPattern(DFPattern& out) const
{
    out.SetValue(m_Pattern.GetValue());
    return 1;
}

int DGrDigFill::SetPattern(const DFPattern& pattern)
{
    m_Pattern.SetValue(pattern.GetValue());
    SetModified(1);
    return 1;
}

void DGrDigFill::GetDrawRect(DRect& out) const
{
    if (!ByEncoder<&GetCurrentDigFillEncoder, &TOGrDigFill::GetDrawRect>(this, out))
        out = DRect(GetX() - 2, GetY() - 2, GetX() + 2, GetY() + 2);
}

int DGrDigFill::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_DIGITAL_FILL, m_IO.FormatWithController(0),
                        m_Man.GetValue() ? LoadResString(IDS_MAN).c_str() : "", "");
    if (!PrintHeading(formatter, IDS_DIGITAL_FILL) || !PrintIOFieldById(formatter, IDS_FILL_DIGITAL_SIGNAL, m_IO, ""))
        return 0;
    if (m_Pattern.IsSupportedByTerminal() && !formatter->PrintDataFieldById(IDS_FILL_PATTERN, &m_Pattern))
        return 0;
    if (!PrintYesNoLineById(formatter, IDS_FILL_MANEUVERABLE, m_Man.GetValue()))
        return 0;
    if (m_SecurityLevel.IsSupportedByTerminal() &&
        !formatter->PrintDataFieldById(IDS_FILL_SECURITY_LEVEL, &m_SecurityLevel))
        return 0;
    return 1;
}
