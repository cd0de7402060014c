#pragma once
// The small dialogs of the languages: the file dialog that also asks the
// text encoding of a language text file, "Choose for", the choice between
// the user texts and the system texts, and the dialog that makes a
// language's own system language as a copy of another.

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"

class CLangTool;
class DProject;
class DTextLibraryTable;

class CFileDialogEncoding : public CFileDialog {
public:
    enum : int { IDC_ENCODING = 1059 };
    // The encodings in the order of the list.
    enum : int { ENCODING_OEM = 0, ENCODING_ANSI = 1, ENCODING_UNICODE = 2 };

    CFileDialogEncoding(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                        DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                        CWnd* parent = nullptr);

    // The encoding chosen last (the one preselected until the user
    // chooses).
    int GetEncoding() const { return m_encoding; }
    // Before DoModal: the encoding the list shows first ("ANSI" unless set).
    void SetEncoding(int encoding) { m_encoding = encoding; }

    void OnInitDone() override;

private:
    CComboBox m_encodingList;
    int m_encoding = ENCODING_ANSI;
};

class CUserSystem : public CDialog {
public:
    enum : UINT { IDD = 662 };
    enum : int { IDC_USER_TEXTS = 1180, IDC_SYSTEM_TEXTS = 1181 };

    // tool: the language tool whose choice the buttons set (may be null);
    // systemOffered: the project has system texts of its own to work on;
    // captionId: the text put after the dialog's caption.
    CUserSystem(CLangTool* tool, int userTexts, bool systemOffered, UINT captionId, CWnd* parent = nullptr);

    // 1 for the user texts, 0 for the system texts.
    int IsUserTexts() const { return m_userTexts; }

    BOOL OnInitDialog() override;

private:
    // A click is the choice at once: Cancel does not take it back.
    void choose(int userTexts);

    CLangTool* m_tool;
    int m_userTexts;
    bool m_systemOffered;
    UINT m_captionId;
};

// "User defined system language": the system language a user language gets
// as its own, copied from one of the project's system languages ("&Get"
// receives the built-in ones from the terminal first).
class CNewSystemLanguage : public CDialog {
public:
    enum : UINT { IDD = 657 };
    enum : int { IDC_SOURCE = 1059, IDC_GET = 758 };

    CNewSystemLanguage(DProject* project, const DTextLibraryTable* language, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Makes the system language; the dialog stays when that failed.
    void OnOK() override;

private:
    void fill();

    DProject* m_project;
    const DTextLibraryTable* m_language;
    CComboBox m_sources;
};
