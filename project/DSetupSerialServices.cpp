/*
 * Implements three setup objects: the data buffer, the modem and transparent mode. Each lists its
 * fields by index for the generic field code, and the enumeration fields among them take their
 * choices from tables kept here. The modem differs in holding an array of phone numbers, which its
 * enumerator places after the single fields, and in having a hand-written copy. Transparent mode
 * has its own reset, which gives the time-out a fixed value before the model's defaults apply.
 */
#include "project/DSetupSerialServices.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "project/DMain.h"
#include "project/DSetup.h"
#include "strings/docmodel.h"
#include "strings/ports.h"

IMPLEMENT_SERIAL(DSetupDataBuffert, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupDataBuffert, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupDataBuffert, kKindSetupDataBuffert);
// The modem has no runtime-class factory of its own; the setup still makes
// one by its kind.
IMPLEMENT_DYNAMIC(DSetupModem, DSetupObject)
IMPLEMENT_FIELD_LEVEL_EXCEPT_COPY(DSetupModem, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupModem, kKindSetupModem);
IMPLEMENT_SERIAL(DSetupTranspCfg, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupTranspCfg, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupTranspCfg, kKindSetupTransparentCfg);

namespace {

EnumEntry g_dialModes[] = {{DSetupModem::Pulse, "Pulse", 10336}, {DSetupModem::Tone, "Tone", 10337}};
// The count is given by hand and must follow the number of entries above.
const EnumArray g_dialModeArray(g_dialModes, 2);

EnumEntry g_modes[] = {{DSetupTranspCfg::Transparent, "Transparent", 21178},
                       {DSetupTranspCfg::Passthrough, "Passthrough", 21179}};
const EnumArray g_modeArray(g_modes, 2);

EnumEntry g_controllers[] = {{DSetupTranspCfg::Controller1, "Controller1", 21176},
                             {DSetupTranspCfg::Controller2, "Controller2", 21177}};
const EnumArray g_controllerArray(g_controllers, 2);

} // namespace

DSetupDataBuffert* GetSetupDataBuffert()
{
    DSetup* setup = GetSetup();
    return setup ? setup->GetMemberAs<DSetupDataBuffert>(DSetup::DATA_BUFFER) : nullptr;
}

// ----- data buffer

int DSetupDataBuffert::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupDataBuffert*>(object);
    // The size stands second here but is printed last; the two orders are independent.
    return PickField(ref, index, {&o->m_IOControl, &o->m_Size, &o->m_IORead});
}

int DSetupDataBuffert::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    return formatter->PrintSeparator() && formatter->PrintHeadingById(IDS_DATA_BUFFER_SETTING) &&
           PrintIOFieldById(formatter, IDS_CONTROL_BLOCK_REGISTER, m_IOControl, "") &&
           PrintIOFieldById(formatter, IDS_READ_REGISTER, m_IORead, "") &&
           formatter->PrintDataFieldById(IDS_BUFFER_SIZE, &m_Size);
}

// ----- modem

const EnumArray& DSetupModem::DialModeEnum::GetTable() const { return g_dialModeArray; }

int DSetupModem::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupModem*>(object);
    ref.Reset();
    if (index >= 0 && index < 4) {
        DDataField* fields[] = {&o->m_ControlBlockReg, &o->m_Init, &o->m_DialMode, &o->m_TimeOut};
        ref.field = fields[index];
        return 1;
    }
    // Phone numbers follow the four single fields: index 4 is m_PhoneNo[0], and the last valid
    // index is PHONE_NUMBERS + 3. A negative index also arrives here and is refused, since -1
    // gives -5.
    const int phone = index - 4;
    if (phone < 0 || phone >= PHONE_NUMBERS)
        return 0;
    ref.field = &o->m_PhoneNo[phone];
    ref.arrayIndex = phone;
    return 1;
}

void DSetupModem::CopyFrom(const DBase* source)
{
    DSetupObject::CopyFrom(source);
    // Runs after the base copy and before ComputeSize, so that the size is worked out with the
    // copied values in place.
    DBase::CopyFieldsWith(this, source, &DSetupModem::EnumFields);
    ComputeSize();
}

int DSetupModem::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    return PrintFields(formatter);
}

// ----- transparent mode

const EnumArray& DSetupTranspCfg::ModeEnum::GetTable() const { return g_modeArray; }

const EnumArray& DSetupTranspCfg::ControllerEnum::GetTable() const { return g_controllerArray; }

int DSetupTranspCfg::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupTranspCfg*>(object);
    return PickField(ref, index, {&o->m_Mode, &o->m_Controller, &o->m_TimeOut});
}

void DSetupTranspCfg::Reset()
{
    // Saved so that the object keeps its place under its parent, whatever the base reset does to
    // that link.
    DBase* parent = GetParent();
    DBase::Reset();
    SetParent(parent);
    // Set before the encoder's defaults, which may replace it; without an encoder the time-out
    // stays at 5. Calling DSetupObject::Reset above instead of DBase::Reset would apply the
    // defaults once before this line as well.
    m_TimeOut.SetValue(5);
    ApplyTerminalDefaults();
}

int DSetupTranspCfg::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // The chain ends at the first failed step, and the lines after it are not printed.
    return formatter->PrintSeparator() && formatter->PrintHeadingById(IDS_TRANSPARENT_MODE_CONFIGURATION) &&
           formatter->PrintDataFieldById(IDS_TRANSPARENT_MODE, &m_Mode) &&
           formatter->PrintDataFieldById(IDS_TRANSPARENT_CONTROLLER, &m_Controller) &&
           formatter->PrintDataFieldById(IDS_TRANSPARENT_TIMEOUT, &m_TimeOut);
}
