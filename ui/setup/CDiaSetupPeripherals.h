#pragma once
// "Peripheral configuration": one tree of the terminal's built-in serial
// ports, its expansion slots with their cards and card ports, every
// communication function under the port that serves it and the functions
// without a port under "Unused functions". A function moves to another
// port when it is dragged onto that port (the possible targets blink) or
// chosen from its context menu; every item with settings opens them
// ("&Properties", Alt+Enter, or Enter in the dialog). Everything changes
// the current project's setup at once; the dialog has no OK or Cancel.

#include "platform/ui/Gdi.h"
#include "platform/ui/TreeCtrl.h"
#include "ui/framework/CBubble.h"
#include "ui/framework/CDiaGeneral.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class DKkey;
class DKkeyContainer;
class DPortSel;

class CPeripheralsTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CPeripheralsTreeCtrl)
public:
    // The commands of the context menu; the port kinds carry the commands
    // of the port selection.
    enum : UINT {
        ID_PROPERTIES = 30198,
        ID_ADD_KEY_PANEL = 30207,
        ID_DELETE_KEY_PANEL = 30208,
        ID_OPEN_KEY_PANEL = 30209,
    };
    enum : UINT { BLINK_TIMER = 1, BLINK_PERIOD = 300, IDB_IMAGES = 414 };
    // The pictures of the strip; a function item shows the picture of its
    // number less one.
    enum : int {
        IMAGE_TCPIP = 5,
        IMAGE_KEY_PANEL = 8,
        IMAGE_RS422 = 9,
        IMAGE_RS232 = 10,
        IMAGE_SLOTS = 12,
        IMAGE_SLOT1 = 13,
        IMAGE_SLOT2 = 14,
        IMAGE_CENTRONICS = 15,
        IMAGE_CARD = 16,
        IMAGE_UNUSED = 17,
        IMAGE_DRIVER = 18,
        IMAGE_ARROW = 19,
        IMAGE_ARROW_BLINK = 20,
        IMAGE_COUNT = 21,
    };
    // The kinds of port items (the second byte of their value).
    enum : int { ITEM_PORT1 = 1, ITEM_PORT2 = 2, ITEM_SLOTS = 3, ITEM_SLOT = 4, ITEM_CARD = 5, ITEM_CARD_PORT = 6 };
    enum { KEY_PANEL_COUNT = 4 };

    // The value of a function item, and of a port, slot or card item.
    static std::uintptr_t FunctionValue(int function) { return (1u << 24) | (unsigned(function) << 16); }
    static std::uintptr_t PortValue(int kind, int slot = 0, int index = 0)
    {
        return (2u << 24) | (unsigned(kind) << 16) | (unsigned(slot) << 8) | unsigned(index);
    }
    // The label of a function ("??????" for a number that is none).
    static CString GetFunctionLabel(int function);

    CPeripheralsTreeCtrl();
    ~CPeripheralsTreeCtrl() override;

    // The bubble, the pictures and the first build.
    void Init();
    void Rebuild();
    HTREEITEM AddPortItem(int port);
    HTREEITEM AddCardItem(int slot, HTREEITEM slotItem);
    HTREEITEM AddFunctionItem(int function);
    // The item that stands for a port kind; null when none is shown.
    HTREEITEM FindPortItem(int kind) const;
    // perform 0: whether the item has settings; 1: opens them and answers
    // whether they were confirmed (the tree is then built again).
    int OpenProperties(HTREEITEM item, int perform);
    // The port kind a drop of the function on the item would give; 0 when
    // the item takes no drop.
    int AcceptsDrop(HTREEITEM item, int function);
    int CountDropTargets(int function);
    // Ends a drag without a drop; 0 when none was in progress.
    int CancelDrag();
    void UpdateToolTip(CPoint point);
    // Opens the context menu of the selected item.
    void OpenContextMenu();

    bool IsDragging() const { return m_dragging; }
    int GetArrowImage() const { return m_arrowImage; }
    const std::vector<HTREEITEM>& GetDropTargets() const { return m_targets; }
    CBubble& GetBubble() { return m_bubble; }
    const CString& GetTipText() const { return m_tipText; }

    // The items of the current build (null when not shown).
    HTREEITEM GetPortItem(int port) const { return port == 1 || port == 2 ? m_ports[port - 1] : nullptr; }
    HTREEITEM GetSlotsItem() const { return m_slots; }
    HTREEITEM GetSlotItem(int slot) const { return slot == 1 || slot == 2 ? m_slot[slot - 1] : nullptr; }
    HTREEITEM GetCardItem(int slot) const { return slot == 1 || slot == 2 ? m_card[slot - 1] : nullptr; }
    HTREEITEM GetCardPortItem(int slot, int index) const;
    HTREEITEM GetUnusedItem() const { return m_unused; }
    HTREEITEM GetFunctionItem(int function) const;
    HTREEITEM GetDriverItem(int controller) const;
    HTREEITEM GetKeyPanelItem(int position) const;

    BOOL OnNotifyReflect(NMHDR* header, LRESULT* result) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT id) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // What an item stands for, so that the selection survives a build.
    enum Role : int { ROLE_NONE, ROLE_VALUE, ROLE_CONNECTION, ROLE_DRIVER, ROLE_KEY_PANEL, ROLE_UNUSED };
    using RoleKey = std::pair<int, std::uintptr_t>;

    HTREEITEM insert(const CString& text, int image, HTREEITEM parent, std::uintptr_t value, RoleKey role);
    RoleKey roleOf(HTREEITEM item) const;
    HTREEITEM itemOfRole(const RoleKey& role) const;
    int functionOf(HTREEITEM item) const;
    int keyPanelPosition(HTREEITEM item) const;
    int driverOf(HTREEITEM item) const;
    bool isBelow(HTREEITEM item, HTREEITEM above) const;
    // The one port kind of a card that the terminal has, when it has
    // exactly one; else 0.
    int onlyCardPort(int slot) const;
    bool controller2Allowed() const;
    bool transparentModeAvailable() const;
    DKkey* keyPanelOf(HTREEITEM item) const;
    // Opens a dialog; a confirmed one makes the tree build again with the
    // item selected.
    int runFor(HTREEITEM item, int perform, bool (*launcher)());
    int afterDialog(HTREEITEM item, bool confirmed);
    int openTCPIP(HTREEITEM item, int number, int perform);
    int openCard(HTREEITEM item, int slot, int perform);
    void beginDrag(HTREEITEM item, CPoint point);
    void endDrag();
    void onConnection(UINT command);
    void addKeyPanel();
    void deleteKeyPanel();
    void openKeyPanel();
    void hideTip();
    std::vector<HTREEITEM> allItems() const;

    CImageList m_images;
    CBubble m_bubble;
    CString m_tipText;
    HTREEITEM m_tipItem = nullptr;
    DKkeyContainer* m_panels = nullptr;

    std::vector<std::pair<HTREEITEM, RoleKey>> m_roles;
    HTREEITEM m_ports[2] = {};
    HTREEITEM m_slots = nullptr;
    HTREEITEM m_slot[2] = {};
    HTREEITEM m_card[2] = {};
    HTREEITEM m_cardPorts[2][3] = {};
    HTREEITEM m_unused = nullptr;
    HTREEITEM m_functions[12] = {};
    HTREEITEM m_drivers[2] = {};
    HTREEITEM m_keyPanels[KEY_PANEL_COUNT] = {};

    bool m_dragging = false;
    HTREEITEM m_dragItem = nullptr;
    int m_dragFunction = 0;
    std::unique_ptr<CTreeDragImage> m_dragImage;
    std::vector<HTREEITEM> m_targets;
    int m_arrowImage = IMAGE_ARROW;
    RoleKey m_reselect{ROLE_NONE, 0};
    RoleKey m_menuRole{ROLE_NONE, 0};
};

class CDiaSetupPeripherals : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupPeripherals)
public:
    enum : UINT { IDD = 414, IDC_TREE = 987 };

    explicit CDiaSetupPeripherals(CWnd* parent = nullptr);

    CPeripheralsTreeCtrl& GetTree() { return m_tree; }

    void InitControls() override;
    // Enter opens the selected item's settings; the dialog stays.
    void OnOK() override;
    // Esc first ends a drag, and only without one closes the dialog.
    void OnCancel() override;

private:
    CPeripheralsTreeCtrl m_tree;
};

// Runs the dialog on the current project; false without a project.
bool RunPeripheralsDialog();
