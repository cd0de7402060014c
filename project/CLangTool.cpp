#include "project/CLangTool.h"

#include "docmodel/ErrorRecord.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/ShellServices.h"
#include "terminals/Terminal.h"

#include <vector>

namespace {

int terminalTakesLanguages(const DProject* project)
{
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    return terminal && terminal->GetSetupMultiLanguageEncoder() ? 1 : 0;
}

} // namespace

int CLangTool::ShouldReuseIndex() const
{
    return (m_project && m_project->m_ReUseIndex.GetValue()) || GetShellServices().IsLanguageIndexShown() ? 1 : 0;
}

void CLangTool::ToggleReuseIndex()
{
    if (!m_project)
        return;
    m_project->m_ReUseIndex.SetValue(m_project->m_ReUseIndex.GetValue() ? 0 : 1);
    SetDocModified(1);
}

int CLangTool::IsMultiLanguageActive() const
{
    return m_project && !m_project->IsConvertingTexts() && terminalTakesLanguages(m_project) &&
                   m_project->IsMultiLanguageEnabled()
               ? 1
               : 0;
}

int CLangTool::IsLanguageEditingOn() const
{
    return m_project && terminalTakesLanguages(m_project) && GetShellServices().IsLanguageIndexShown() &&
                   m_project->IsMultiLanguageEnabled()
               ? 1
               : 0;
}

int CLangTool::IsUnicodeInUse()
{
    if (!m_project || m_project->GetLanguageCount() == 0)
        return 0;
    if (m_unicodeState == UNICODE_UNKNOWN) {
        m_unicodeState = UNICODE_NOT_USED;
        for (int slot = 0; slot < 10; ++slot) {
            DTextLibraryTable* table = m_project->GetUserLanguageTable(slot);
            if (table && table->IsUnicode()) {
                m_unicodeState = UNICODE_USED;
                RemoveUnicodeIncompatible();
                break;
            }
        }
    }
    return m_unicodeState == UNICODE_USED ? 1 : 0;
}

void CLangTool::SetUnicodeInUse(int flag)
{
    if (flag) {
        if (m_unicodeState != UNICODE_USED) {
            m_unicodeState = UNICODE_USED;
            RemoveUnicodeIncompatible();
        }
    } else if (m_unicodeState == UNICODE_USED) {
        m_unicodeState = UNICODE_UNKNOWN;
    }
}

int CLangTool::RemoveUnicodeIncompatible()
{
    if (DBlockContainer* blocks = m_project ? m_project->GetBlockContainer() : nullptr) {
        std::vector<unsigned> textBlocks;
        POSITION p;
        for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p))
            if (auto* block = dynamic_cast<DTextBlock*>(b))
                textBlocks.push_back(block->GetNo());
        for (unsigned no : textBlocks)
            blocks->RemoveBlock(no);
    }
    // The alarms' e-mail recipients are cleared here once the project holds
    // alarms.
    GetShellServices().UpdateActiveDocViews(4);
    return 1;
}
