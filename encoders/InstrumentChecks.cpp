#include "encoders/InstrumentChecks.h"

#include "docmodel/DDataField.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DMultiLangString.h"
#include "encoders/TOGrObject.h"
#include "platform/base/CLocale.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <string_view>

InstrumentCheck& InstrumentCheck::SecurityLevel(const DFSecurityLevel& level)
{
    TField* checker = m_terminal ? m_terminal->GetSecurityLevelField() : nullptr;
    return Step(level, checker != nullptr, [&] { return checker->Check(level); });
}

InstrumentCheck& InstrumentCheck::Range(const DDouble& min, const DDouble& max, bool emptyFails)
{
    if (m_code != 0)
        return *this;
    if (max.GetValue() < min.GetValue())
        Fail(1006, min);
    else if (emptyFails && max.GetValue() == min.GetValue())
        Fail(1049, min);
    return *this;
}

InstrumentCheck& InstrumentCheck::Scale(const DDouble& division, const DDouble& tic, const DDouble& min,
                                        const DDouble& max)
{
    if (m_code == 0)
        m_code = TOGrObject::CheckScaleRange(division, tic, min, max, m_offending, ModelDisplayWidth(m_terminal));
    return *this;
}

namespace {

TDisplay* displayOf(Terminal* terminal) { return terminal ? terminal->GetDisplay() : nullptr; }

} // namespace

int ModelDisplayWidth(Terminal* terminal)
{
    TDisplay* d = displayOf(terminal);
    return d ? d->GetWidth() : 0;
}

int ModelDisplayHeight(Terminal* terminal)
{
    TDisplay* d = displayOf(terminal);
    return d ? d->GetHeight() : 0;
}

int ModelDisplayColumns(Terminal* terminal)
{
    TDisplay* d = displayOf(terminal);
    return d ? d->GetColumns() : 0;
}

int CheckModelFrame(Terminal* terminal, const DEnumerated& frame)
{
    return terminal ? terminal->ValidateFrameType(frame) : 0;
}

int GeneralNumberLength(double value) { return int(CFormat("%g", value).size()); }

int CheckTextAdjust(const DEnumerated& adjust, int rightAllowed)
{
    switch (adjust.GetValue()) {
    case DFTextAdjust::Left:
    case DFTextAdjust::Center:
        return 0;
    case DFTextAdjust::Right:
        return rightAllowed ? 0 : 1020;
    default:
        return 1020;
    }
}

int CheckShownText(const DMultiLangString& text, int limit)
{
    if (text.GetTextLength() > limit)
        return 1015;
    for (unsigned char c : std::string_view(text.GetText().c_str()))
        if (c < 32)
            return 1043;
    return 0;
}
