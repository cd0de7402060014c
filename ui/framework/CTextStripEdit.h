#pragma once
// An edit whose text alignment can change while it is shown (the text
// strip of the text-block editor).

#include "platform/ui/Controls.h"

class CTextStripEdit : public CEdit {
    DECLARE_DYNAMIC(CTextStripEdit)
public:
    enum : int { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };
    // 0 left, 1 centre, 2 right; the text, place and id of the edit stay.
    void SetAlignment(int style);
    int GetAlignment() const { return m_alignment; }

private:
    int m_alignment = ALIGN_LEFT;
};
