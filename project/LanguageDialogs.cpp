/*
 * Keeps the pointer to the installed language dialogs and answers the built-in object, which
 * cancels choices, while that pointer is null; the registered state reset clears it.
 */
#include "project/LanguageDialogs.h"

#include "platform/base/ProcessState.h"

namespace {

LanguageDialogs g_languageDialogsDefaults;
LanguageDialogs* g_languageDialogs = nullptr;

REGISTER_STATE_RESET("project.LanguageDialogs", [] { g_languageDialogs = nullptr; });

} // namespace

LanguageDialogs& GetLanguageDialogs() { return g_languageDialogs ? *g_languageDialogs : g_languageDialogsDefaults; }

LanguageDialogs* SetLanguageDialogs(LanguageDialogs* dialogs)
{
    LanguageDialogs* previous = g_languageDialogs;
    g_languageDialogs = dialogs;
    return previous;
}
