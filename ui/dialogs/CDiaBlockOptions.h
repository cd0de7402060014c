#pragma once
// "Block Options": the option bits of a block's status word, one check box
// each. A box is enabled only where the block encoder allows its option
// for the block's number; bits the encoder does not know stay as they were.

#include "ui/framework/CDiaGeneral.h"

class DBlock;
class TOBlock;

class CDiaBlockOptions : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaBlockOptions)
public:
    enum : UINT { IDD = 124 };
    enum : int {
        IDC_OPTIONS_GROUP = 326,
        IDC_CURSOR_OFF = 325,
        IDC_CURSOR_FIRST = 327,
        IDC_NO_MAIN_MENU = 328,
        IDC_NO_ALARM_LIST = 329,
        IDC_MORE_INDICATION = 330,
        IDC_AUTO_ENTRY = 331,
        IDC_NO_PREV = 708,
        IDC_NO_ENTER = 709,
    };
    enum { kOptionCount = 8 };

    // graphic: the caller edits a graphic block (its encoder decides which
    // boxes are enabled). On OK the dialog writes the block's status word.
    CDiaBlockOptions(DBlock* block, bool graphic, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override { return 1; }
    void Apply() override;

protected:
    void PreInitDialog() override;

private:
    // The encoder of the block's kind.
    TOBlock* blockEncoder() const;
    bool allowed(TOBlock* encoder, int row) const;

    DBlock* m_block;
    bool m_graphic;
    int m_checked[kOptionCount] = {};
};
