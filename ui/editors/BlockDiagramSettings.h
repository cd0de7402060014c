#pragma once
// The block manager's settings sheet and its three pages: how boxes are
// drawn (names, numbers, fonts, colours, raised look), which lines are
// drawn and how, and what the editing does besides (key fields, the ways
// into a deleted block, opening a new block). The sheet edits the
// diagram's copy of the settings; the block manager stores them in the
// project on OK.

#include "platform/base/GdiTypes.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PropertySheet.h"
#include "ui/framework/CZPPropertyPage.h"

class BlockDiagram;
class DProject;

class CPtyPgBlockDiagramReference : public CZPPropertyPage {
    DECLARE_DYNAMIC(CPtyPgBlockDiagramReference)
public:
    enum : UINT { IDD = 354, IDS_CAPTION = 21218, IDI_BENDS = 339, IDI_STRAIGHT = 338 };
    enum : int {
        IDC_BENDS = 760,
        IDC_STRAIGHT = 761,
        IDC_BENDS_ICON = 771,
        IDC_STRAIGHT_ICON = 772,
        IDC_3D = 767,
        IDC_TO_LOWER = 762,
        IDC_TO_SAME = 763,
        IDC_TO_HIGHER = 764,
    };
    CPtyPgBlockDiagramReference() : CZPPropertyPage(IDD, IDS_CAPTION) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    int m_Ref3DLook = 0;
    int m_RefDrawToHigher = 0;
    int m_RefDrawToLower = 0;
    int m_RefDrawToSame = 0;
    // 0 lines with bends, 1 straight lines.
    int m_style = -1;
};

class CPtyPgBlockDiagramBlock : public CZPPropertyPage {
    DECLARE_DYNAMIC(CPtyPgBlockDiagramBlock)
public:
    enum : UINT { IDD = 355, IDS_CAPTION = 21219 };
    enum : int {
        IDC_DRAW_NAME = 778,
        IDC_NAME_SAMPLE = 801,
        IDC_NAME_FONT = 790,
        IDC_DRAW_NO = 779,
        IDC_DRAW_IO = 780,
        IDC_NO_SAMPLE = 800,
        IDC_NO_FONT = 782,
        IDC_3D = 767,
        // Per colour row: the label, the swatch and its "..." button.
        IDC_GRAPH_LABEL = 532,
        IDC_GRAPH_SWATCH = 528,
        IDC_GRAPH_CHOOSE = 792,
        IDC_TEXT_LABEL = 533,
        IDC_TEXT_SWATCH = 529,
        IDC_TEXT_CHOOSE = 793,
        IDC_SYSTEM_LABEL = 534,
        IDC_SYSTEM_SWATCH = 530,
        IDC_SYSTEM_CHOOSE = 794,
        IDC_PSEUDO_LABEL = 535,
        IDC_PSEUDO_SWATCH = 531,
        IDC_PSEUDO_CHOOSE = 795,
    };
    static constexpr int kColorRows = 4;

    CPtyPgBlockDiagramBlock() : CZPPropertyPage(IDD, IDS_CAPTION) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    CBrush* OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;
    // The colour rows follow "3D effects": in the raised look every box
    // has the button face's colour.
    void Apply3DRule();
    COLORREF& Color(int row);

    int m_Block3DLook = 0;
    int m_BlockDrawName = 0;
    int m_BlockDrawNo = 0;
    int m_BlockDrawIO = 0;
    LOGFONT m_nameFont{};
    LOGFONT m_numberFont{};
    COLORREF m_ColorBlockTextName = 0;
    COLORREF m_ColorBlockTextNo = 0;
    COLORREF m_ColorBlockGraph = 0;
    COLORREF m_ColorBlockText = 0;
    COLORREF m_ColorBlockSystem = 0;
    COLORREF m_ColorBlockPseudo = 0;

private:
    void chooseFont(bool name);
    void chooseColor(int row);
    void makeSample(bool name);

    CBrush m_brushes[kColorRows];
    CBrush m_white;
    CFont m_nameSample;
    CFont m_numberSample;
};

class CPtyPgBlockDiagramEdit : public CZPPropertyPage {
    DECLARE_DYNAMIC(CPtyPgBlockDiagramEdit)
public:
    enum : UINT { IDD = 356, IDS_CAPTION = 21220 };
    enum : int { IDC_DEL_REF = 783, IDC_INSERT_KEY_FIELD = 784, IDC_DEL_KEY_FIELD = 785, IDC_OPEN_NEW = 786 };
    CPtyPgBlockDiagramEdit() : CZPPropertyPage(IDD, IDS_CAPTION) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // The key-field options are offered where the model has function keys
    // and either a graphic display without touch keys or key fields.
    static bool KeyFieldsOffered(DProject* project);

    int m_EditDelKeyField = 0;
    int m_EditDelRef = 0;
    int m_EditInsertKeyField = 0;
    int m_OpenNewBlock = 0;

private:
    bool m_keyFields = false;
};

// "Block manager settings": the pages Block, Reference and Edit, without
// Apply.
class CDiaBlockDiagramSettings : public CPropertySheet {
    DECLARE_DYNAMIC(CDiaBlockDiagramSettings)
public:
    enum : UINT { IDS_CAPTION = 21216 };
    explicit CDiaBlockDiagramSettings(CWnd* parent = nullptr);

    // The diagram's settings into the pages, and back.
    void Load(const BlockDiagram& diagram);
    void Store(BlockDiagram& diagram) const;
    BOOL OnInitDialog() override;

    CPtyPgBlockDiagramBlock m_block;
    CPtyPgBlockDiagramReference m_reference;
    CPtyPgBlockDiagramEdit m_edit;
};
