/*
 * Keeps one pointer to the installed shell services and falls back to a static default object
 * while it is null. ShellProgress opens its dialog through whichever applies and makes it the
 * current progress. Nested ones must end in reverse order, since each puts back what it found.
 */
#include "project/ShellServices.h"

#include "docmodel/ProgressReporter.h"
#include "platform/base/ProcessState.h"

#include <filesystem>

namespace {

ShellServices g_defaults;
ShellServices* g_services = nullptr;

REGISTER_STATE_RESET("project.ShellServices", [] { g_services = nullptr; });

} // namespace

CString ShellServices::GetProgramFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return CString();
    std::string folder = self.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return CString(folder.c_str());
}

ShellServices& GetShellServices() { return g_services ? *g_services : g_defaults; }

ShellServices* SetShellServices(ShellServices* services)
{
    ShellServices* previous = g_services;
    g_services = services;
    return previous;
}

ShellProgress::ShellProgress(const char* title, uint64_t range, bool cancellable)
    : m_dialog(GetShellServices().OpenProgress(title, range, cancellable))
{
    if (m_dialog)
        m_previous = SetCurrentProgress(m_dialog.get());
}

ShellProgress::~ShellProgress()
{
    // Runs before m_dialog is destroyed, so the current progress stops pointing at the dialog
    // before it dies.
    if (m_dialog)
        SetCurrentProgress(m_previous);
}

void ShellProgress::SetPos(uint64_t position)
{
    if (m_dialog)
        m_dialog->SetPos(position);
}

void ShellProgress::Advance(int delta)
{
    if (m_dialog)
        m_dialog->Advance(delta);
}
