#include "terminals/K300BranchModels.h"

#include "platform/base/Profile.h"
#include "terminals/Hardware.h"

TObject* VOXK50_100::GetTxTextEncoder()
{
    if (GetProfileString("General", "K50 Support ASCII", "") != "YES")
        return nullptr;
    return CreateEncoderOnce(ENC_TxText, "TOTxText_K50");
}

TDisplay* VOXK50_100::GetDisplay() { return CreateOnce(m_pDisplay, 1, 16, 2, 30, 96, 16, 2, 0, 0); }
