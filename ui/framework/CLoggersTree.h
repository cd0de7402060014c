#pragma once
// The data loggers of the project: the logger list, each logger and its
// sixteen channels with their addresses. The user adds, edits and deletes
// loggers and edits a channel's address from the tree. On a model without
// data loggers the tree stays empty.

#include "platform/ui/Gdi.h"
#include "ui/framework/CObjectTreeCtrl.h"

class DLogger;
class DLoggerContainer;

class CLoggersTree : public CObjectTreeCtrl {
    DECLARE_DYNAMIC(CLoggersTree)
public:
    // The pictures: the list and its loggers, and a channel.
    enum : UINT { IDI_LOGGER = 440, IDI_CHANNEL = 441 };
    enum : int { IMAGE_LOGGER = 0, IMAGE_CHANNEL = 1 };

    CLoggersTree();
    ~CLoggersTree() override;

    void OnViewInit();
    void OnViewDestroy();
    // Builds the tree again, then the logger list recomputes its size.
    void Refresh();
    void Rebuild();
    // True when something below the list itself is selected.
    bool ReadSelection() override;
    void AppendMenuEntries(CMenu& menu) override;
    // A channel's address in the I/O dialog, a logger in its own dialog;
    // the tree is built again after OK.
    void Edit() override;
    // Command 30207: a new logger of default values at the end of the list.
    void AddLogger();
    // Command 30208: deletes the selected logger, without a question.
    void DeleteLogger();

    DLoggerContainer* GetContainer() const;
    CImageList& GetImages() { return m_images; }

protected:
    bool OnTreeCommand(UINT id) override;

private:
    // 0 the list, 1 a logger, 2 a channel; -1 for none.
    int depthOf(HTREEITEM item) const;

    CImageList m_images;
};
