#include "encoders/TOBlock.h"

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "project/DBlock.h"
#include "project/DMain.h"
#include "project/DTextBlock.h"
#include "project/Globals.h"
#include "screenobjects/DKeyField.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <cstring>

namespace {

bool is(const DDataField* field, const char* key) { return field && std::strcmp(field->GetKeyword(), key) == 0; }

bool isOwnedBlockField(const DDataField* field)
{
    return is(field, "PreloadBlock") || is(field, "PreloadBlockNo") || is(field, "CursorColor") ||
           is(field, "CursorThickness");
}

template <class T>
T* encoderOf(TObject* encoder)
{
    return dynamic_cast<T*>(encoder);
}

bool failed(int code) { return code != 0 && code != 1001; }

} // namespace

TOBlock* GetCurrentBlockEncoder()
{
    Terminal* t = GetTerminal();
    return t ? encoderOf<TOBlock>(t->GetBlockEncoder()) : nullptr;
}

TOBlock* GetCurrentGraphicBlockEncoder()
{
    Terminal* t = GetTerminal();
    return t ? encoderOf<TOBlock>(t->GetGraphicBlockEncoder()) : nullptr;
}

TOBlock* GetCurrentTextBlockEncoder()
{
    Terminal* t = GetTerminal();
    return t ? encoderOf<TOBlock>(t->GetTextBlockEncoder()) : nullptr;
}

TOBlock* GetCurrentSystemBlockEncoder()
{
    Terminal* t = GetTerminal();
    return t ? encoderOf<TOBlock>(t->GetSystemBlockEncoder()) : nullptr;
}

TOKeyField* GetCurrentKeyFieldEncoder()
{
    Terminal* t = GetTerminal();
    return t ? encoderOf<TOKeyField>(t->GetKeyFieldEncoder()) : nullptr;
}

// ----- TOBlock

int TOBlock::GetStatusOption(int index, unsigned blockNo, int& type)
{
    if (index < 1 || index > 9)
        return 0;
    type = index;
    if (index == 7)
        type = IsStatusOptionApplicable(7, blockNo) ? 7 : 8;
    // Option types above 7 use the next lower bit.
    const int bit = type > 7 ? type - 2 : type - 1;
    return 1 << bit;
}

int TOBlock::IsStatusOptionApplicable(int type, unsigned)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
        return 1;
    case 7:
    case 8:
        return 0;
    default:
        return 1; // 3, 4, 9: every model of the base family has them
    }
}

int TOBlock::IsFieldApplicable(const DDataField* field)
{
    if (!field)
        return 0;
    if (is(field, "IODisplay") || is(field, "IOPrinter") || is(field, "IOPrCompl") || is(field, "PrComplIOReset") ||
        is(field, "StatusWord"))
        return 1;
    if (is(field, "No"))
        return 1;
    // Name, colours, password, the mail fields, the recipe directory and
    // the fields of the owning block's kind are not used by the general
    // encoder.
    return 0;
}

void TOBlock::SetDefaults(DBlock* block)
{
    if (!block)
        return;
    block->m_No.SetValue(0);
    block->m_Name.FromString("");
    block->m_PrComplIOReset.SetValue(0);
    block->m_StatusWord.SetValue(0);
    block->m_BgColor.SetValue(15);
    block->m_FgColor.SetValue(0);
    block->m_PreloadBlock.SetValue(0);
    block->m_PreloadBlockNo.SetValue(0);
    block->m_CursorColor.SetValue(15);
    block->m_CursorThickness.SetValue(1);
}

int TOBlock::ValidateBitAddress(const DDataField& candidate)
{
    const auto& io = static_cast<const DIOValue&>(candidate);
    if (io.IsEmpty())
        return 0;
    // The address check of the I/O field itself: the header field's own
    // IsValid asks this very check and must not be asked again.
    if (!io.DIOValue::IsValid())
        return 1009;
    if (GetDriver(io.GetDriverSlot()) && !io.IsDigital())
        return 1010;
    return 0;
}

int TOBlock::ValidateField(const DDataField& candidate)
{
    Terminal* t = GetTerminal();
    const char* key = candidate.GetKeyword();
    auto value = [&]() { return static_cast<const DUnsigned&>(candidate).GetValue(); };
    if (std::strcmp(key, "No") == 0) {
        const int no = value();
        if (t && t->IsSystemBlockNo(no))
            return 0;
        if (t && no > t->GetMaxUserBlockNo())
            return 1004;
        if (t && no < t->GetFirstBlockNo())
            return 1003;
        return 0;
    }
    if (std::strcmp(key, "Name") == 0)
        return candidate.GetText().GetLength() > GetMaxNameLength() ? 1015 : 0;
    if (std::strcmp(key, "Password") == 0)
        return candidate.GetText().GetLength() >= 7 ? 1015 : 0;
    if (std::strcmp(key, "CursorThickness") == 0) {
        const int v = value();
        return v < 1 ? 1003 : v > 3 ? 1004 : 0;
    }
    if (std::strcmp(key, "PreloadBlockNo") == 0) {
        const int no = value();
        if (t && (no > t->GetMaxUserBlockNo() || t->IsSystemBlockNo(no)))
            return 1004;
        if (no == 0 || (t && no < t->GetFirstBlockNo()))
            return 1003;
        return 0;
    }
    if (std::strcmp(key, "CursorColor") == 0)
        return t ? t->ValidateColor(static_cast<const DFColor&>(candidate)) : 0;
    if (candidate.IsKind(FieldKind::IOValue))
        return ValidateBitAddress(candidate);
    return 0;
}

int TOBlock::Verify(DBlock* block, DDataField*& out)
{
    out = nullptr;
    if (!block)
        return 0;
    auto check = [&](DDataField& field) {
        const int code = ValidateField(field);
        if (failed(code))
            out = &field;
        return code;
    };
    DDataField* always[] = {&block->m_No,        &block->m_Name,           &block->m_IODisplay, &block->m_IOPrinter,
                            &block->m_IOPrCompl, &block->m_PrComplIOReset, &block->m_StatusWord};
    for (DDataField* f : always) {
        const int code = check(*f);
        if (failed(code))
            return code;
    }
    if (block->m_Password.IsSupportedByTerminal()) {
        const int code = check(block->m_Password);
        if (failed(code))
            return code;
    }
    if (block->m_PreloadBlockNo.IsSupportedByTerminal() && block->m_PreloadBlock.GetValue()) {
        const int code = check(block->m_PreloadBlockNo);
        if (failed(code))
            return code;
    }
    DDataField* mail[] = {&block->m_MailToSignal, &block->m_IOMailCompl, &block->m_MailTo};
    for (DDataField* f : mail) {
        if (!f->IsSupportedByTerminal())
            continue;
        const int code = check(*f);
        if (failed(code))
            return code;
    }
    return 0;
}

// ----- the graphic and text block encoders

int TOGraphicBlock::IsFieldApplicable(const DDataField* field)
{
    return isOwnedBlockField(field) ? 1 : TOBlock::IsFieldApplicable(field);
}

int TOTextBlock::IsFieldApplicable(const DDataField* field)
{
    if (is(field, "Blockwidth"))
        return SupportsBlockWidth();
    if (is(field, "ScreenSize"))
        return SupportsScreenSize();
    return isOwnedBlockField(field) ? 1 : TOBlock::IsFieldApplicable(field);
}

int TOTextBlock::DecodeHeader(TransferMessage*, DBlock*, int& isGraphic)
{
    isGraphic = 0;
    return 0;
}

int TOTextBlock::SupportsScreenSize()
{
    Terminal* t = GetTerminal();
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    return display && display->HasAltScreenSize() ? 1 : 0;
}

int TOTextBlock::VerifyTextBlock(DBlock* block, DDataField*& out)
{
    const int code = Verify(block, out);
    if (failed(code))
        return code;
    auto* text = dynamic_cast<DTextBlock*>(block);
    if (text && SupportsBlockWidth()) {
        const int width = ValidateBlockWidth(text->m_BlockWidth);
        if (failed(width)) {
            out = &text->m_BlockWidth;
            return width;
        }
    }
    return code;
}

int TOTextBlock::ValidateBlockWidth(const DDataField&) { return 0; }

int TOTextBlock::ValidateScreenSize(const DDataField& candidate)
{
    Terminal* t = GetTerminal();
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    if (!display || !display->HasAltScreenSize())
        return 1001;
    const auto* size = dynamic_cast<const DFScreenSize*>(&candidate);
    if (!size)
        return 1002;
    if (size->GetValue() == DFScreenSize::Report)
        return 0;
    const int rows = size->GetRows(), columns = size->GetColumns();
    if (rows == display->GetRows() && columns == display->GetColumns())
        return 0;
    if (rows == display->GetAltScreenRows() && columns == display->GetAltScreenColumns())
        return 0;
    return 1002;
}

int TOTextBlock::GetMaxEolRowLength(DBlock*) { return 0; }

void TOTextBlock::ResetTextDefaults(DBlock* block)
{
    if (!block)
        return;
    Terminal* t = GetTerminal();
    auto* general = t ? encoderOf<TOBlock>(t->GetBlockEncoder()) : nullptr;
    if (general && general != this)
        general->SetDefaults(block);
    else
        TOBlock::SetDefaults(block);
    auto* text = dynamic_cast<DTextBlock*>(block);
    if (!text)
        return;
    text->m_BlockWidth.SetValue(0);
    if (TDisplay* display = t ? t->GetDisplay() : nullptr)
        text->m_ScreenSize.SetFromRowsColumns(display->GetRows(), display->GetColumns());
}

// ----- TOKeyField

void TOKeyField::SetDefaults(DKeyField* field)
{
    if (!field)
        return;
    field->m_Size.SetValue(1);
    field->m_ShowEmpty.SetValue(0);
}

int TOKeyField::Verify(DKeyField* field, DDataField*& out)
{
    out = nullptr;
    if (!field)
        return 0;
    if (IsSizeApplicable()) {
        const int code = CheckSize(field->m_Size);
        if (failed(code)) {
            out = &field->m_Size;
            return code;
        }
    }
    for (int i = 0; i < DKeyField::kLabels; ++i) {
        const int code = CheckUpper(field->m_Upper[i]);
        if (failed(code)) {
            out = &field->m_Upper[i];
            return code;
        }
    }
    for (int i = 0; i < DKeyField::kLabels; ++i) {
        const int code = CheckLower(field->m_Lower[i]);
        if (failed(code)) {
            out = &field->m_Lower[i];
            return code;
        }
    }
    return 0;
}
