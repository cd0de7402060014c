/*
 * Implements a column of equal key positions whose geometry belongs to the terminal's key-box
 * encoder while there is one, and to the stored rectangle of the base class otherwise. Height,
 * rectangle and position centres all derive from the number of positions and the encoder's row
 * height. When the terminal changes to one without key boxes, RemoveUnsupported uses the stored
 * geometry to build touch keys, or falls back to the general clean-up of unsupported objects and
 * fields.
 */
#include "screenobjects/DGrKeyBox.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrKeys.h"
#include "platform/base/Archive.h"
#include "project/DFunc.h"
#include "project/Globals.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrTouchKey.h"
#include "screenobjects/EncoderCheck.h"
#include "terminals/Terminal.h"

IMPLEMENT_SERIAL(DGrKeyBox, DGrDynFreeSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrKeyBox, DGrDynFreeSize)
REGISTER_OBJECT_FACTORY(DGrKeyBox, kKindGrKeyBox);

int DGrKeyBox::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrKeyBox*>(object);
    return PickField(ref, index, {&o->m_BgColor, &o->m_Positions});
}

namespace {

using grKeyBoxAsk = EncoderAsks<&GetCurrentGrKeyBoxEncoder>;

// A key box has a background colour on a colour display.
int keyBoxColorSupported(const DDataField*)
{
    Terminal* t = GetTerminal();
    return t && GetCurrentGrKeyBoxEncoder() && t->IsColor() ? 1 : 0;
}

} // namespace

const FieldAsk DGrKeyBox::AskBgColor = grKeyBoxAsk::Row<&keyBoxColorSupported, &TOGrKeyBox::ValidateBgColor>();
const FieldAsk DGrKeyBox::AskPositions = grKeyBoxAsk::Listed<&TOGrKeyBox::ValidatePositions>().AndOwn();

DGrKeyBox::DGrKeyBox() { ByEncoder<&GetCurrentGrKeyBoxEncoder, &TOGrKeyBox::ResetDefaults>(this); }

int DGrKeyBox::IsSupportedByTerminal() const { return GetCurrentGrKeyBoxEncoder() ? 1 : 0; }

int DGrKeyBox::Verify(void*)
{
    return LogCheckResult(CheckedByEncoder<&GetCurrentGrKeyBoxEncoder, &TOGrKeyBox::Verify>(this)) ? 1 : 0;
}

int DGrKeyBox::RemoveUnsupported(int apply)
{
    Terminal* t = GetTerminal();
    // The conversion needs all of these: a request to apply, a parent to take the replacement, no
    // key-box encoder and a touch-key encoder. A dry run with apply 0 skips it and reaches the
    // general handling below.
    if (apply && GetParent() && !GetCurrentGrKeyBoxEncoder() && t && t->GetEncoder(kKindGrTouchKey)) {
        // A touch key per position, as wide as the box and a position high,
        // top to bottom. In a block they stand second, third ... first in
        // the box's place; in a group each goes to the group's front.
        const int positions = m_Positions.GetValue();
        // There is no key-box encoder in this branch, so GetHeight returns the stored height and
        // not positions times row height.
        const unsigned height = unsigned(GetHeight());
        auto replacement = std::make_unique<DReplacement>();
        replacement->toGroupFront = true;
        std::vector<std::unique_ptr<DBase>> keys;
        // With no positions the loop body never runs, which also keeps the divisions by positions
        // away from zero.
        for (int i = 0; i < positions; ++i) {
            auto key = std::make_unique<DGrTouchKey>();
            key->SetX(GetX());
            // Multiplying before dividing keeps the rounding from adding up. A height of 200 with
            // 3 positions gives offsets 0, 66 and 133 and keys 66 high, where adding up the
            // rounded height would put the third key at 132.
            key->SetY(int(unsigned(i) * height / unsigned(positions)) + GetY());
            key->SetWidth(GetWidth());
            key->SetHeight(int(height / unsigned(positions)));
            key->m_BgColor.SetValue(m_BgColor.GetValue());
            keys.push_back(std::move(key));
        }
        if (GetGroup()) {
            replacement->objects = std::move(keys);
        } else if (!keys.empty()) {
            for (size_t i = 1; i < keys.size(); ++i)
                replacement->objects.push_back(std::move(keys[i]));
            replacement->objects.push_back(std::move(keys[0]));
        }
        LeaveReplacement(std::move(replacement));
        return 1;
    }
    // A box without a parent has nowhere to leave a replacement, so it reports a change and leaves
    // its fields as they are.
    if (apply && !GetParent() && !IsSupportedByTerminal())
        return 1;
    // The base result is stored first so that the field reset runs whatever it says; either one
    // makes the answer 1.
    const int changed = DGrObject::RemoveUnsupported(apply);
    return ResetUnsupportedFields(apply, this, &DGrKeyBox::EnumFields) || changed ? 1 : 0;
}

int DGrKeyBox::GetHeight() const
{
    TOGrKeyBox* e = GetCurrentGrKeyBoxEncoder();
    return e ? m_Positions.GetValue() * e->GetRowHeight() : DGrDynFreeSize::GetHeight();
}

void DGrKeyBox::GetRect(DRect& out) const
{
    if (!ByEncoder<&GetCurrentGrKeyBoxEncoder, &TOGrKeyBox::GetRect>(this, out))
        DGrDynFreeSize::GetRect(out);
}

void DGrKeyBox::SetRect(const DRect& r)
{
    // Without an encoder the helper yields false and the rectangle is stored as given. An
    // encoder's fit has to store through StoreRect, since calling SetRect on the box would come
    // straight back here.
    if (!ByEncoder<&GetCurrentGrKeyBoxEncoder, &TOGrKeyBox::FitRect>(this, r))
        StoreRect(r);
}

int DGrKeyBox::GetPositionHeight() const
{
    return AnsweredByEncoder<&GetCurrentGrKeyBoxEncoder, &TOGrKeyBox::GetRowHeight>(0);
}

int DGrKeyBox::GetPositionCenter(int n, DPoint& out) const
{
    // Without a row height, out is left untouched, so callers must test the result before using
    // the point.
    const int h = GetPositionHeight();
    if (h <= 0)
        return 0;
    out.x = GetX() + GetWidth() / 2;
    // With a row height of 40 and the box at y 100, position 2 has its centre at 80 + 100 + 20 =
    // 200. The index is not compared with the number of positions; that is up to the caller.
    out.y = n * h + GetY() + h / 2;
    return 1;
}

void DGrKeyBox::Draw() { ByEncoder<&GetCurrentGrKeyBoxEncoder, &TOGrKeyBox::Draw>(this); }
