/*
 * Works out how many characters a static text takes up and builds the next text of a numbered
 * series. The counts start from the text and its dynamics and are then cut by the encoder's limit
 * and, depending on frame or font, by the display width. A series step copies the latest object,
 * places the copy, then continues the number by the difference between the last two texts.
 * Defaults, checks and drawing go to the terminal's static text encoder.
 */
#include "screenobjects/DGrStaticText.h"

#include "docmodel/CommonServices.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrStaticText.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "project/DFunc.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DProp.h"
#include "project/Globals.h"
#include "screenobjects/EncoderCheck.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdint>
#include <memory>

IMPLEMENT_SERIAL(DGrStaticText, DGrDynText, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrStaticText, DGrDynText)
REGISTER_OBJECT_FACTORY(DGrStaticText, kKindGrStaticText);

namespace {

// Gives 0 without a terminal or display, which the callers must be able to divide and subtract
// from.
int displayWidth()
{
    Terminal* t = GetTerminal();
    TDisplay* d = t ? t->GetDisplay() : nullptr;
    return d ? d->GetWidth() : 0;
}

// A text split before its trailing number: the digits at its end, with a
// "-" just before them as the sign.
struct Numbered {
    CString prefix;
    CString number;
};

// "Pump 7" splits into "Pump " and "7", and "T-12" into "T" and "-12". "A-" has no digits at its
// end, so all of it is prefix.
Numbered splitNumber(const CString& text)
{
    int start = text.GetLength();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9')
        --start;
    if (start < text.GetLength() && start > 0 && text[start - 1] == '-')
        --start;
    return {text.Left(start), text.Mid(start)};
}

// The value of a number text; false when it does not fit in 32 bits.
bool readNumber(const CString& text, int64_t& value)
{
    const char* p = text.c_str();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // Expects only digits after the sign, as splitNumber delivers them. The loop lets 2147483648
    // through because its negative still fits; the last line rejects it without a sign. Leaving
    // early also keeps v from overflowing.
    int64_t v = 0;
    for (; *p; ++p) {
        v = v * 10 + (*p - '0');
        if (v > int64_t(INT32_MAX) + 1)
            return false;
    }
    value = negative ? -v : v;
    return value >= INT32_MIN && value <= INT32_MAX;
}

using grStaticTextAsk = EncoderAsks<&GetCurrentStaticTextEncoder>;

} // namespace

// ----- fields

int DGrStaticText::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrStaticText*>(object);
    return PickField(ref, index, {&o->m_Text, &o->m_TextColor, &o->m_Adjust, &o->m_Frame, &o->m_BgColor});
}

const FieldAsk DGrStaticText::AskTextColor =
    grStaticTextAsk::Row<&TOGrStaticText::IsTextColorSupported, &TOGrStaticText::CheckTextColor>();
const FieldAsk DGrStaticText::AskAdjust =
    grStaticTextAsk::Row<&TOGrStaticText::IsAdjustSupported, grStaticTextAsk::Unchecked>();
const FieldAsk DGrStaticText::AskFrame =
    grStaticTextAsk::Row<&TOGrStaticText::IsFrameSupported, &TOGrStaticText::CheckFrame>();
const FieldAsk DGrStaticText::AskBgColor =
    grStaticTextAsk::Row<&TOGrStaticText::IsBgColorSupported, &TOGrStaticText::CheckBgColor>();
const FieldAsk DGrStaticText::AskText = grStaticTextAsk::Listed<&TOGrStaticText::CheckText, &ValidAsText>().Longest(
    &grStaticTextAsk::Number<&TOGrStaticText::GetMaxTextLength>);

// Every alignment is accepted where the model has the encoder.

// ----- object

DGrStaticText::DGrStaticText() { ByEncoder<&GetCurrentStaticTextEncoder, &TOGrStaticText::SetDefaults>(this); }

DEFINE_CHECKED_KIND_CHECKS(DGrStaticText, DGrObject, GetCurrentStaticTextEncoder, TOGrStaticText::Verify)

void DGrStaticText::Draw() { ByEncoder<&GetCurrentStaticTextEncoder, &TOGrStaticText::Draw>(this); }

// ----- text geometry

int DGrStaticText::GetLongestPropertyText() const { return DGrDynText::GetLongestPropertyText({"TEXT"}); }

int DGrStaticText::GetCharCount() const
{
    // Without dynamics no property can replace the text, so only its own length counts.
    unsigned n = GetDynamics() ? unsigned(GetLongestPropertyText()) : 0u;
    const unsigned length = unsigned(m_Text.GetTextLength());
    if (length >= n)
        n = length;
    if (TOGrStaticText* e = GetCurrentStaticTextEncoder()) {
        const unsigned limit = unsigned(e->GetMaxTextLength());
        if (n >= limit)
            n = limit;
    }
    // A display 240 wide leaves room for 48 - 2 = 46 characters. At width 9 the sum is 1 - 2,
    // which wraps to a huge number.
    if (GetFrame() != 0) {
        // Unsigned as the terminal counts: a display too narrow for a frame
        // sets no limit.
        const unsigned room = unsigned(displayWidth() / 5) - 2u;
        if (n > room)
            n = room;
    }
    return int(n);
}

int DGrStaticText::GetAlignedCharCount() const { return m_Adjust.IsSupportedByTerminal() ? GetCharCount() : 0; }

int DGrStaticText::GetMaxTextLength() const
{
    TOGrStaticText* e = GetCurrentStaticTextEncoder();
    if (!e)
        return 0;
    const int limit = e->GetMaxTextLength();
    // A resizable font has no fixed cell to count with, and a cell width of 0 would divide by zero
    // below.
    if (m_Font.IsResizable() || m_Font.GetCellWidth() == 0)
        return limit;
    const int across = int(unsigned(displayWidth()) / m_Font.GetCellWidth());
    return across < limit ? across : limit;
}

// ----- series

DGrObject* DGrStaticText::CreateNextInSeries(DGrObject* previous, DGrObject* current, bool& reserved, bool& clamped)
{
    reserved = false;
    clamped = false;
    auto* before = dynamic_cast<DGrStaticText*>(previous);
    auto* last = dynamic_cast<DGrStaticText*>(current);
    // The type ids are compared too, because the casts alone would also accept a class derived
    // from this one.
    if (!before || !last || before->GetTypeId() != kKindGrStaticText || last->GetTypeId() != kKindGrStaticText)
        return nullptr;
    if (!CheckProjectMemory(GetProject(), before->GetSize()))
        return nullptr;
    // Owns the copy until the end, so each early return below deletes it.
    std::unique_ptr<DBase> createdBase(before->CreateSameType());
    auto* created = dynamic_cast<DGrStaticText*>(createdBase.get());
    if (!created)
        return nullptr;
    created->CopyFrom(last);

    // Runs before the texts are compared, so clamped may already be set when null is returned.
    PlaceNextInSeries(created, before, last, 1, clamped);

    const Numbered p = splitNumber(before->m_Text.GetText());
    const Numbered t = splitNumber(last->m_Text.GetText());
    if (p.prefix != t.prefix)
        return nullptr;
    CString number;
    // If either text lacks a number, the new text is the common prefix alone.
    if (!p.number.IsEmpty() && !t.number.IsEmpty()) {
        int64_t a = 0, b = 0;
        if (!readNumber(p.number, a) || !readNumber(t.number, b))
            return nullptr;
        // The last number plus the step between the two: 3 and 5 give 7, 10 and 8 give 6. In 64
        // bits this cannot overflow.
        number = CFormat("%lld", static_cast<long long>(2 * b - a)).c_str();
    }
    // A text shared through the message library gets an entry of its own,
    // so the new number does not rename the object it was copied from.
    const int keep = created->m_Text.GetLibIndex() == 0 || created->m_Text.GetLibIndex() != last->m_Text.GetLibIndex();
    // keep is 0 only while the copy still shares a library entry with the object it came from.
    created->m_Text.SetText(t.prefix + number, keep);
    // From here the caller owns the new object.
    createdBase.release();
    return created;
}
