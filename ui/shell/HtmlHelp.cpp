/*
 * Turns a help request into a file URL for the desktop's viewer and falls back to a message box
 * when the page is missing or cannot be opened.
 */
#include "ui/shell/HtmlHelp.h"

#include "platform/base/Help.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ShellExecute.h"
#include "strings/shell.h"

#include <filesystem>
#include <string>
#include <system_error>

bool ShowHtmlHelp(const char* path, uint32_t context)
{
    const std::filesystem::path file(path ? path : "");
    std::filesystem::path html = file;
    html.replace_extension(".html");
    std::error_code error;
    // The empty test is needed because an empty name would otherwise become ".html".
    if (!file.empty() && std::filesystem::is_regular_file(html, error)) {
        std::string url = "file://" + std::filesystem::absolute(html, error).string();
        if (context != 0)
            url += "#" + std::to_string(context);
        // Results up to 32 count as failure and fall through to the message.
        if (ShellOpenDocument(url.c_str()) > 32)
            return true;
    }
    MessageBoxWithCaption(LoadResString(IDS_NO_HELP_INSTALLED) + " " + file.filename().string().c_str(),
                          LoadResString(IDS_HELP_CAPTION), MB_OK | MB_ICONINFORMATION);
    return true;
}

void InstallHtmlHelp() { SetHelpHandler(ShowHtmlHelp); }
