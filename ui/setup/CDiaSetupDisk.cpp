/*
 * Runs the dialog for size, extension and separator of the terminal's disk settings. Its bindings
 * point at the DSetupDisk passed in, with no copy in between. The edits restrict typing,
 * DoDataExchange checks that the two numbers can be read, and the texts then go to the fields. The
 * launcher opens it only when a project, its disk settings and a terminal with a disk encoder
 * exist.
 */
#include "ui/setup/CDiaSetupDisk.h"

#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupDisk.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/CharFilters.h"

IMPLEMENT_DYNAMIC(CDiaSetupDisk, CDiaGeneral)

namespace {

// Lets digits through and nothing else, so a sign or a decimal point cannot be typed.
int diskIsDigit(unsigned char c) { return c >= '0' && c <= '9' ? 1 : 0; }

// Counted in characters: with digits alone, the longest entry is 99999.
constexpr int kDiskNumberLimit = 5;
constexpr int kDiskExtensionLimit = 3;

} // namespace

// Keeps the pointer without owning it; the disk settings must outlive the dialog.
CDiaSetupDisk::CDiaSetupDisk(DSetupDisk* disk, CWnd* parent) : CDiaGeneral(IDD, parent), m_disk(disk) {}

int CDiaSetupDisk::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<CDiaSetupDisk, DSetupDisk>;
    static constexpr Row rows[] = {
        Row{field<&DSetupDisk::m_Size>, member<&CDiaSetupDisk::m_size>, IDC_SIZE}.limit(kDiskNumberLimit),
        Row{field<&DSetupDisk::m_Extension>, member<&CDiaSetupDisk::m_extension>, IDC_EXTENSION}.limit(
            kDiskExtensionLimit),
        Row{field<&DSetupDisk::m_Separator>, member<&CDiaSetupDisk::m_separator>, IDC_SEPARATOR}.limit(
            kDiskNumberLimit),
    };
    // Without a disk the dialog binds nothing.
    return FillBinding(rows, index, *this, m_disk, binding, this);
}

void CDiaSetupDisk::DoDataExchange(CDataExchange* dx)
{
    // The number edits take only unsigned numbers (an empty text is
    // refused here); the texts themselves go to the fields' checks.
    unsigned number = 0;
    // The number is read just for its check and then dropped; the same control is read again as
    // text. On the way to the screen this step is skipped, or it would show 0.
    if (dx->m_bSaveAndValidate)
        DDX_Text(dx, IDC_SIZE, number);
    DDX_Text(dx, IDC_SIZE, m_size);
    DDX_Text(dx, IDC_EXTENSION, m_extension);
    if (dx->m_bSaveAndValidate)
        DDX_Text(dx, IDC_SEPARATOR, number);
    DDX_Text(dx, IDC_SEPARATOR, m_separator);
}

void CDiaSetupDisk::InitControls()
{
    CDiaGeneral::InitControls();
    // The extension is left out because it may contain letters.
    for (int id : {IDC_SIZE, IDC_SEPARATOR})
        SubclassEditProc(GetDlgItem(id), diskIsDigit, false);
}

bool DiskSettingsAvailable()
{
    Terminal* terminal = GetTerminal();
    // The disk encoder decides: a terminal without one has no disk settings to offer.
    return GetProject() && terminal && terminal->GetSetupDiskEncoder();
}

bool RunDiskSettingsDialog()
{
    DProject* project = GetProject();
    // Each step may yield null, and the next one allows for it.
    DSetup* setup = project ? project->GetSetup() : nullptr;
    auto* disk = setup ? setup->GetMemberAs<DSetupDisk>(DSetup::DISK) : nullptr;
    // False here means that no dialog was shown; callers cannot tell this from Cancel.
    if (!disk || !DiskSettingsAvailable())
        return false;
    CDiaSetupDisk dialog(disk);
    return dialog.DoModal() == IDOK;
}
