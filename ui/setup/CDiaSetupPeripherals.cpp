/*
 * Shows how the terminal's functions are spread over its ports and lets the user move them, by
 * drag and drop or by menu, straight in the project's DPortSel. Rebuild deletes and reinserts the
 * whole tree from the project after a change, so item handles are short-lived and an item is
 * remembered across it by its role. OpenProperties, called with perform 0, only tells whether an
 * item has settings; with 1 it runs the dialog and afterDialog rebuilds when confirmed. A drag
 * runs from beginDrag through OnMouseMove and OnTimer to OnLButtonUp or CancelDrag, and
 * AcceptsDrop decides on targets throughout. The dialog around the tree turns OK into opening the
 * selected item's properties.
 */
#include "ui/setup/CDiaSetupPeripherals.h"

#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/PLCDriver.h"
#include "encoders/TOSetupCards.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menu.h"
#include "project/DCommPort.h"
#include "project/DKkey.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "project/Globals.h"
#include "strings/peripherals.h"
#include "strings/ports.h"
#include "strings/terminals.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/DiaKkeyProperties.h"
#include "ui/framework/CDiaKkey.h"
#include "ui/setup/CDiaSetupAlarm.h"
#include "ui/setup/CDiaSetupNetServiceTranspMode.h"
#include "ui/setup/CDiaSetupPort.h"
#include "ui/setup/CDiaSetupPortParam.h"
#include "ui/setup/CDlgSetupModem.h"
#include "ui/setup/ControllerDriverChoice.h"
#include "ui/setup/DiaSetupExpansionPorts.h"
#include "ui/setup/DIASetupTCPIPConn.h"
#include "ui/setup/DriverPortType.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"

#include <algorithm>
#include <iterator>
#include <vector>

IMPLEMENT_DYNAMIC(CPeripheralsTreeCtrl, CTreeCtrl)
IMPLEMENT_DYNAMIC(CDiaSetupPeripherals, CDiaGeneral)

namespace {

// Virtual key codes as OnKeyDown receives them: Enter, the menu key and F10.
constexpr UINT kPeripheralsVkReturn = 0x0D;
constexpr UINT kPeripheralsVkApps = 0x5D;
constexpr UINT kPeripheralsVkF10 = 0x79;
// A picture must not use exactly this colour, or the pixel turns transparent. The printer's lamp,
// RGB(0, 160, 0), differs from it and therefore stays visible.
constexpr COLORREF kPeripheralsMask = RGB(0, 255, 0);
// The functions in the order of the tree.
constexpr int kPeripheralsFunctionOrder[] = {1, 2, 3, 4, 11, 5, 6, 9, 10, 7, 8};

// The helpers below fetch their object from the project on each call and give null or 0 when a
// link of the chain is absent, so callers need only one test and no pointer is kept between calls.
DSetup* peripheralsSetup()
{
    DProject* project = GetProject();
    return project ? project->GetSetup() : nullptr;
}

DPortSel* peripheralsSelection()
{
    DSetup* setup = peripheralsSetup();
    return setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr;
}

DSetupExpansionPorts* peripheralsCards()
{
    DSetup* setup = peripheralsSetup();
    return setup ? setup->GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS) : nullptr;
}

// Port 1 is the RS-232 configuration; any other number gives the RS-422 one.
DPortConfig* peripheralsPortConfig(int port)
{
    DSetup* setup = peripheralsSetup();
    return setup ? setup->GetMemberAs<DPortConfig>(port == 1 ? DSetup::RS232_CONFIG : DSetup::RS422_CONFIG) : nullptr;
}

// The result 0 covers both an absent card setup and whatever GetCardType reports as 0; AddCardItem
// treats it like an unused slot.
int peripheralsCardType(int slot)
{
    DSetupExpansionPorts* cards = peripheralsCards();
    return cards ? cards->GetCardType(slot) : 0;
}

int peripheralsCardPortKind(int slot, int index)
{
    DSetupExpansionPorts* cards = peripheralsCards();
    return cards ? cards->GetCardPortKind(slot, index) : 0;
}

// Whether a function's port differs between two selections.
bool peripheralsSelectionChanged(DPortSel& before, DPortSel& after)
{
    // The fields are compared pairwise by position, which relies on GetFields giving both
    // selections the same order. The shorter list ends the comparison.
    const std::vector<DPortSel::PortField*> a = before.GetFields(), b = after.GetFields();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i]->GetPort() != b[i]->GetPort())
            return true;
    return false;
}

// A kind counts as shown only when it names a real port and the current terminal offers it.
// AddCardItem and onlyCardPort must both use this test, because together they decide whether a
// card or its port items stand for the port.
bool peripheralsKindShown(int kind)
{
    Terminal* terminal = GetTerminal();
    return kind != 0 && kind != DPortSel::None && terminal && terminal->IsPortKindAvailable(kind);
}

// ---- the pictures: 16 x 16 each, pure green is the mask

void peripheralsBox(CDC& dc, int image, int l, int t, int r, int b, COLORREF color)
{
    // Coordinates are relative to the picture's own 16 pixel cell, with right and bottom
    // exclusive. For picture 3, l = 1 and r = 15 fill the columns 49 to 62 of the strip.
    dc.FillSolidRect(CRect(image * 16 + l, t, image * 16 + r, b), color);
}

void peripheralsFrame(CDC& dc, int image, int l, int t, int r, int b, COLORREF color)
{
    // Four boxes one pixel thick; r and b are exclusive as in peripheralsBox, so the last row
    // drawn is b - 1 and the frame covers the edge of a box with the same coordinates.
    peripheralsBox(dc, image, l, t, r, t + 1, color);
    peripheralsBox(dc, image, l, b - 1, r, b, color);
    peripheralsBox(dc, image, l, t, l + 1, b, color);
    peripheralsBox(dc, image, r - 1, t, r, b, color);
}

// A connector: a frame with pins; pins of the RS-422 kind are paired.
void peripheralsConnector(CDC& dc, int image, COLORREF color, int pins)
{
    peripheralsBox(dc, image, 1, 4, 15, 12, RGB(192, 192, 192));
    peripheralsFrame(dc, image, 1, 4, 15, 12, RGB(0, 0, 0));
    // The pins are one pixel wide and spread by integer division. With 4 pins the step is 10 / 4 =
    // 2 and they stand in columns 4, 6, 8 and 10; with 3 pins the step is 3 and the columns are 4,
    // 7 and 10.
    for (int i = 0; i < pins; ++i)
        peripheralsBox(dc, image, 3 + i * (10 / pins) + 1, 7, 4 + i * (10 / pins) + 1, 9, color);
}

// The arrow that marks a drop target, pointing at the item.
void peripheralsArrow(CDC& dc, int image, COLORREF color)
{
    // The shaft lies to the right and the head narrows to the left. Column 1 + i covers the rows 8
    // - i up to 8 + i exclusive: at i = 5 that is rows 3 to 12, at i = 0 nothing, so the visible
    // tip starts in column 2.
    peripheralsBox(dc, image, 7, 6, 15, 10, color);
    for (int i = 0; i < 6; ++i)
        peripheralsBox(dc, image, 1 + i, 8 - i, 2 + i, 8 + i, color);
}

void paintPeripheralsImages(CDC& dc, int width, int height)
{
    // The whole strip starts in the mask colour, so what a picture leaves unpainted is
    // transparent.
    dc.FillSolidRect(CRect(0, 0, width, height), kPeripheralsMask);
    using Draw = void (*)(CDC&, int);
    // The position in this table is the image number. AddFunctionItem takes function - 1 as the
    // picture of most functions, so the first entries must keep the order of the function numbers,
    // and the rest must match the IMAGE_ constants.
    const Draw images[CPeripheralsTreeCtrl::IMAGE_COUNT] = {
        // 0 printer: a body with a sheet coming out
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 4, 1, 12, 7, RGB(255, 255, 255));
            peripheralsFrame(dc, i, 4, 1, 12, 7, RGB(0, 0, 0));
            peripheralsBox(dc, i, 1, 7, 15, 13, RGB(192, 192, 192));
            peripheralsFrame(dc, i, 1, 7, 15, 13, RGB(0, 0, 0));
            peripheralsBox(dc, i, 11, 9, 13, 10, RGB(0, 160, 0));
        },
        // 1 no protocol mode: plain characters on a line
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 1, 12, 15, 13, RGB(0, 0, 0));
            for (int c = 0; c < 3; ++c)
                peripheralsBox(dc, i, 2 + c * 5, 4, 5 + c * 5, 10, RGB(0, 0, 128));
        },
        // 2 programming tools: a screen on a stand
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 1, 1, 15, 11, RGB(0, 0, 0));
            peripheralsBox(dc, i, 2, 2, 14, 10, RGB(40, 90, 200));
            peripheralsBox(dc, i, 6, 11, 10, 13, RGB(128, 128, 128));
            peripheralsBox(dc, i, 3, 13, 13, 15, RGB(128, 128, 128));
        },
        // 3 controller: a rack with I/O points
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 1, 2, 15, 14, RGB(192, 192, 192));
            peripheralsFrame(dc, i, 1, 2, 15, 14, RGB(0, 0, 0));
            for (int c = 0; c < 3; ++c) {
                peripheralsBox(dc, i, 3 + c * 4, 4, 5 + c * 4, 6, RGB(192, 0, 0));
                peripheralsBox(dc, i, 3 + c * 4, 9, 5 + c * 4, 12, RGB(0, 0, 128));
            }
        },
        // 4 transparent mode: two ends with a line through
        [](CDC& dc, int i) {
            peripheralsFrame(dc, i, 1, 4, 6, 12, RGB(0, 0, 0));
            peripheralsFrame(dc, i, 10, 4, 15, 12, RGB(0, 0, 0));
            for (int x = 6; x < 10; x += 2)
                peripheralsBox(dc, i, x, 7, x + 1, 9, RGB(0, 0, 0));
        },
        // 5 TCP/IP connection: a globe
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 4, 1, 12, 15, RGB(40, 90, 200));
            peripheralsBox(dc, i, 1, 4, 15, 12, RGB(40, 90, 200));
            peripheralsBox(dc, i, 7, 1, 9, 15, RGB(255, 255, 255));
            peripheralsBox(dc, i, 1, 7, 15, 9, RGB(255, 255, 255));
        },
        // 6 network: three stations on a bus
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 1, 12, 15, 13, RGB(0, 0, 0));
            for (int c = 0; c < 3; ++c) {
                peripheralsBox(dc, i, 1 + c * 5, 3, 5 + c * 5, 7, RGB(0, 0, 128));
                peripheralsBox(dc, i, 2 + c * 5, 7, 3 + c * 5, 12, RGB(0, 0, 0));
            }
        },
        // 7 modem: a box with lights
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 1, 6, 15, 12, RGB(192, 192, 192));
            peripheralsFrame(dc, i, 1, 6, 15, 12, RGB(0, 0, 0));
            for (int c = 0; c < 3; ++c)
                peripheralsBox(dc, i, 3 + c * 3, 8, 5 + c * 3, 10, RGB(192, 0, 0));
            peripheralsBox(dc, i, 11, 2, 12, 6, RGB(0, 0, 0));
        },
        // 8 key panel: a block of keys
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 1, 2, 15, 14, RGB(128, 128, 128));
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    peripheralsBox(dc, i, 2 + c * 4, 3 + r * 4, 5 + c * 4, 6 + r * 4, RGB(255, 255, 255));
        },
        // 9 RS-422 port
        [](CDC& dc, int i) { peripheralsConnector(dc, i, RGB(0, 0, 128), 4); },
        // 10 RS-232C port
        [](CDC& dc, int i) { peripheralsConnector(dc, i, RGB(192, 0, 0), 3); },
        // 11 not used
        [](CDC&, int) {},
        // 12 expansion slots: two slots in a frame
        [](CDC& dc, int i) {
            peripheralsFrame(dc, i, 1, 1, 15, 15, RGB(0, 0, 0));
            peripheralsBox(dc, i, 3, 4, 13, 6, RGB(0, 0, 0));
            peripheralsBox(dc, i, 3, 10, 13, 12, RGB(0, 0, 0));
        },
        // 13 slot 1
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 1, 6, 15, 10, RGB(0, 0, 0));
            peripheralsBox(dc, i, 7, 1, 9, 5, RGB(0, 0, 128));
        },
        // 14 slot 2
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 1, 6, 15, 10, RGB(0, 0, 0));
            peripheralsBox(dc, i, 5, 1, 7, 5, RGB(0, 0, 128));
            peripheralsBox(dc, i, 9, 1, 11, 5, RGB(0, 0, 128));
        },
        // 15 Centronics port: a long connector
        [](CDC& dc, int i) { peripheralsConnector(dc, i, RGB(0, 0, 0), 5); },
        // 16 card: a board with chips
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 1, 3, 15, 13, RGB(0, 112, 0));
            peripheralsBox(dc, i, 3, 5, 7, 9, RGB(0, 0, 0));
            peripheralsBox(dc, i, 9, 5, 13, 9, RGB(0, 0, 0));
            for (int x = 2; x < 14; x += 2)
                peripheralsBox(dc, i, x, 13, x + 1, 15, RGB(240, 200, 40));
        },
        // 17 unused functions: an open tray
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 1, 8, 15, 14, RGB(240, 200, 40));
            peripheralsFrame(dc, i, 1, 8, 15, 14, RGB(0, 0, 0));
            peripheralsBox(dc, i, 3, 3, 13, 8, RGB(255, 255, 255));
            peripheralsFrame(dc, i, 3, 3, 13, 9, RGB(128, 128, 128));
        },
        // 18 driver: a chip
        [](CDC& dc, int i) {
            peripheralsBox(dc, i, 4, 3, 12, 13, RGB(0, 0, 0));
            for (int y = 4; y < 13; y += 3) {
                peripheralsBox(dc, i, 1, y, 4, y + 1, RGB(128, 128, 128));
                peripheralsBox(dc, i, 12, y, 15, y + 1, RGB(128, 128, 128));
            }
        },
        // 19 and 20: the two phases of the drop arrow
        [](CDC& dc, int i) { peripheralsArrow(dc, i, RGB(192, 0, 0)); },
        [](CDC& dc, int i) { peripheralsArrow(dc, i, RGB(240, 200, 40)); },
    };
    // Each entry is called without a test, which is why the unused position holds an empty
    // function: an entry left out at the end of the table would be a null pointer here.
    for (int i = 0; i < CPeripheralsTreeCtrl::IMAGE_COUNT; ++i)
        images[i](dc, i);
}

} // namespace

// ===== the tree

CPeripheralsTreeCtrl::CPeripheralsTreeCtrl() = default;

CPeripheralsTreeCtrl::~CPeripheralsTreeCtrl() = default;

// Two labels come from the edition texts instead of the string resources, so they can differ
// between editions. The controllers and the TCP/IP connections share one resource each and get
// their number appended. An unknown function number gives the "no function" text.
CString CPeripheralsTreeCtrl::GetFunctionLabel(int function)
{
    switch (function) {
    case DPortSel::Printer:
        return LoadResString(IDS_PRINTER_FUNCTION);
    case DPortSel::NoProt:
        return LoadResString(IDS_NO_PROTOCOL_FUNCTION);
    case DPortSel::HMITools:
        return GetEditionText(10);
    case DPortSel::Controller1:
        return LoadResString(IDS_CONTROLLER_FUNCTION) + " 1";
    case DPortSel::TranspMode:
        return LoadResString(IDS_TRANSPARENT_FUNCTION);
    case DPortSel::Network:
        return LoadResString(IDS_NETWORK_FUNCTION);
    case DPortSel::Modem:
        return LoadResString(IDS_PERIPHERALS_MODEM);
    case DPortSel::Keylane:
        return GetEditionText(23);
    case DPortSel::TCPIPConn1:
        return LoadResString(IDS_PERIPHERALS_TCPIP_CONNECTION) + " 1";
    case DPortSel::TCPIPConn2:
        return LoadResString(IDS_PERIPHERALS_TCPIP_CONNECTION) + " 2";
    case DPortSel::Controller2:
        return LoadResString(IDS_CONTROLLER_FUNCTION) + " 2";
    default:
        return LoadResString(IDS_PERIPHERALS_NO_FUNCTION);
    }
}

void CPeripheralsTreeCtrl::Init()
{
    m_bubble.Create();
    // The bitmap is registered under its id before the image list is created from that id. The
    // strip's width follows IMAGE_COUNT, so a new picture needs a new constant and a new entry in
    // the table of paintPeripheralsImages.
    RegisterBitmapResource(IDB_IMAGES, 16 * IMAGE_COUNT, 16, paintPeripheralsImages);
    // The image list is created only while it is empty, so a repeated Init does not fill it again.
    if (m_images.GetImageCount() == 0)
        m_images.Create(IDB_IMAGES, 16, 30, kPeripheralsMask);
    SetImageList(&m_images, TVSIL_NORMAL);
    DSetup* setup = peripheralsSetup();
    // The container of the key panels is kept for the life of the tree, unlike the other project
    // objects. It must be set before Rebuild, which lists the panels from it, and it stays null
    // without a setup.
    m_panels = setup ? setup->GetMemberAs<DKkeyContainer>(DSetup::KEY_PANELS) : nullptr;
    Rebuild();
}

// Each item of the tree has to be inserted here: an item without an entry in m_roles would be
// missing from allItems, and so could be neither a drop target nor selected again after a rebuild.
// The value is what the item acts on, while the role identifies it. A failed insertion records
// nothing and returns null.
HTREEITEM CPeripheralsTreeCtrl::insert(const CString& text, int image, HTREEITEM parent, std::uintptr_t value,
                                       RoleKey role)
{
    HTREEITEM item = InsertItem(text, image, image, parent ? parent : TVI_ROOT);
    if (!item)
        return nullptr;
    SetItemData(item, value);
    m_roles.emplace_back(item, role);
    return item;
}

// A handle that is null or not in the list gives ROLE_NONE, which Rebuild and itemOfRole take as
// "nothing to select".
CPeripheralsTreeCtrl::RoleKey CPeripheralsTreeCtrl::roleOf(HTREEITEM item) const
{
    for (const auto& [handle, role] : m_roles)
        if (handle == item)
            return role;
    return {ROLE_NONE, 0};
}

// Finds the current handle for a role noted before a rebuild. Null means that the item no longer
// exists, for instance a card that was removed from its slot.
HTREEITEM CPeripheralsTreeCtrl::itemOfRole(const RoleKey& role) const
{
    if (role.first == ROLE_NONE)
        return nullptr;
    for (const auto& [handle, r] : m_roles)
        if (r == role)
            return handle;
    return nullptr;
}

void CPeripheralsTreeCtrl::Rebuild()
{
    // The selection goes back to the item of the same role (the item
    // remembered after a dialog counts as selected).
    RoleKey selected = m_reselect.first != ROLE_NONE ? m_reselect : roleOf(GetSelectedItem());
    // Drawing is off until the tree is complete, so the user does not see it emptied and refilled.
    SetRedraw(FALSE);
    DeleteAllItems();
    m_roles.clear();
    // The deleted items leave all noted handles dangling. Each array and pointer is cleared here
    // because the Add methods set only what they insert, and FindPortItem takes a non-null entry
    // as an existing item.
    std::fill(std::begin(m_ports), std::end(m_ports), nullptr);
    m_slots = m_unused = nullptr;
    std::fill(std::begin(m_slot), std::end(m_slot), nullptr);
    std::fill(std::begin(m_card), std::end(m_card), nullptr);
    for (auto& ports : m_cardPorts)
        std::fill(std::begin(ports), std::end(ports), nullptr);
    std::fill(std::begin(m_functions), std::end(m_functions), nullptr);
    std::fill(std::begin(m_drivers), std::end(m_drivers), nullptr);
    std::fill(std::begin(m_keyPanels), std::end(m_keyPanels), nullptr);
    m_targets.clear();

    // Ports, slots and cards must be inserted before the functions, since AddFunctionItem looks up
    // its parent among them. Without a terminal there are no port items, and a function that is
    // still inserted lands in the unused group.
    Terminal* terminal = GetTerminal();
    if (terminal) {
        if (terminal->GetEncoder(DPortConfig::KIND_RS232))
            m_ports[0] = AddPortItem(1);
        if (terminal->GetEncoder(DPortConfig::KIND_RS422))
            m_ports[1] = AddPortItem(2);
        // The slot branch appears only if the terminal has an encoder for expansion ports, and the
        // second slot only if that encoder reports more than one. m_slots stays null otherwise,
        // which makes FindPortItem answer null for the card ports.
        if (TOSetupExpansionPorts* slots = GetExpansionPortsEncoder()) {
            CString text;
            terminal->GetExpansionSlotText(text, 1);
            m_slots = insert(text, IMAGE_SLOTS, nullptr, PortValue(ITEM_SLOTS), {ROLE_VALUE, PortValue(ITEM_SLOTS)});
            terminal->GetExpansionSlotText(text, 2);
            m_slot[0] =
                insert(text, IMAGE_SLOT1, m_slots, PortValue(ITEM_SLOT, 1), {ROLE_VALUE, PortValue(ITEM_SLOT, 1)});
            m_card[0] = AddCardItem(1, m_slot[0]);
            if (slots->GetCardSlotCount() > 1) {
                m_slot[1] = insert(LoadResString(IDS_SLOT) + " 2", IMAGE_SLOT2, m_slots, PortValue(ITEM_SLOT, 2),
                                   {ROLE_VALUE, PortValue(ITEM_SLOT, 2)});
                m_card[1] = AddCardItem(2, m_slot[1]);
            }
        }
    }
    // The unused group has the value 0, so neither the function test nor the port test on the top
    // byte matches it. It is recognised by its handle, in OpenProperties and in AcceptsDrop.
    m_unused = insert(LoadResString(IDS_PERIPHERALS_UNUSED), IMAGE_UNUSED, nullptr, 0, {ROLE_UNUSED, 0});
    for (int function : kPeripheralsFunctionOrder)
        AddFunctionItem(function);

    // The role is looked up among the new items. When it is gone, the tree keeps whatever
    // selection it has.
    if (HTREEITEM again = itemOfRole(selected))
        SelectItem(again);
    for (HTREEITEM item : allItems())
        Expand(item, TVE_EXPAND);
    SetRedraw(TRUE);
    // The remembered role serves one rebuild only; left set, it would override the user's own
    // selection at the next one.
    m_reselect = {ROLE_NONE, 0};
}

HTREEITEM CPeripheralsTreeCtrl::AddPortItem(int port)
{
    DPortConfig* config = peripheralsPortConfig(port);
    if (!config)
        return nullptr;
    // A port whose connection type can be chosen is labelled with its number and gets a child item
    // naming the current type. Otherwise the label names the interface itself and there is no
    // child.
    const bool switchable = config->m_Connection.IsSupportedByTerminal() != 0;
    CString label;
    if (switchable)
        label = LoadResString(IDS_PORT) + (port == 1 ? "1" : "2");
    else
        label = LoadResString(port == 1 ? IDS_PERIPHERALS_RS232 : IDS_PERIPHERALS_RS422);
    label += config->GetSettingsText();
    const int image = port == 1 ? IMAGE_RS232 : IMAGE_RS422;
    const std::uintptr_t value = PortValue(port == 1 ? ITEM_PORT1 : ITEM_PORT2);
    HTREEITEM item = insert(label, image, nullptr, value, {ROLE_VALUE, value});
    // The child carries the same value as the port, so opening its properties opens those of the
    // port. Only the role differs, which keeps the two apart when the selection is restored.
    if (item && switchable)
        insert(config->m_Connection.GetText(), image, item, value, {ROLE_CONNECTION, value});
    return item;
}

HTREEITEM CPeripheralsTreeCtrl::AddCardItem(int slot, HTREEITEM slotItem)
{
    const int type = peripheralsCardType(slot);
    if (type == 0 || type == DFCardType::NotUsed)
        return nullptr;
    // The field object serves only to turn the type number into its text.
    DFCardType card;
    card.SetValue(type);
    CString label = card.GetText();
    // Two card names are replaced by texts the terminal supplies, so the label depends on the
    // terminal as well as on the card.
    if (Terminal* terminal = GetTerminal()) {
        if (label == GetBrandString(8))
            terminal->GetExpansionSlotText(label, 3);
        else if (label == GetBrandString(24))
            terminal->GetExpansionSlotText(label, 4);
    }
    // The value includes the card type but the role leaves it out. The item is therefore found
    // again after the user has put another card into the same slot.
    const std::uintptr_t value = PortValue(ITEM_CARD, slot, type);
    HTREEITEM item = insert(label, IMAGE_CARD, slotItem, value, {ROLE_VALUE, PortValue(ITEM_CARD, slot)});
    if (!item)
        return nullptr;
    // With exactly one shown port the card item stands for that port and gets no children;
    // FindPortItem and onlyCardPort follow the same rule. With two or three, each shown port gets
    // its own item, and with none the loop below inserts nothing.
    int counted = 0;
    for (int index = 1; index <= 3; ++index)
        counted += peripheralsKindShown(peripheralsCardPortKind(slot, index)) ? 1 : 0;
    if (counted == 1)
        return item;
    for (int index = 1; index <= 3; ++index) {
        const int kind = peripheralsCardPortKind(slot, index);
        if (!peripheralsKindShown(kind))
            continue;
        // Centronics is the fallback; the kinds recognised as RS-232 or RS-422 replace both text
        // and picture.
        UINT text = IDS_PERIPHERALS_CENTRONICS;
        int image = IMAGE_CENTRONICS;
        if (kind == DPortSel::XPC50E_RS232 || kind == DPortSel::XPCPI_RS232) {
            text = IDS_PERIPHERALS_RS232;
            image = IMAGE_RS232;
        } else if (kind == DPortSel::XPC50E_RS422 || kind == DPortSel::XPCPI_RS422) {
            text = IDS_PERIPHERALS_RS422;
            image = IMAGE_RS422;
        }
        // The port's index is part of the value, so AcceptsDrop can get the port kind back from
        // the item: slot 2, index 1 is read back with (value >> 8) & 0xFF as 2 and value & 0xFF as
        // 1.
        const std::uintptr_t portValue = PortValue(ITEM_CARD_PORT, slot, index);
        m_cardPorts[slot - 1][index - 1] = insert(LoadResString(text), image, item, portValue, {ROLE_VALUE, portValue});
    }
    return item;
}

HTREEITEM CPeripheralsTreeCtrl::AddFunctionItem(int function)
{
    DPortSel* selection = peripheralsSelection();
    DPortSel::PortField* field = selection ? selection->GetField(function) : nullptr;
    // A function the terminal does not support gets no item at all, and its entry in m_functions
    // stays null.
    if (!field || !field->IsSupportedByTerminal())
        return nullptr;
    // A function whose port has no item, either because none is assigned or because the tree does
    // not show it, goes to the unused group, where it can still be dragged.
    HTREEITEM parent = FindPortItem(field->GetPort());
    if (!parent)
        parent = m_unused;
    // The first pictures follow the function numbers, so function 1 uses picture 0. The TCP/IP
    // connections and the second controller have numbers that do not lead to a picture of their
    // own and are set apart.
    int image = function - 1;
    if (function == DPortSel::TCPIPConn1 || function == DPortSel::TCPIPConn2)
        image = IMAGE_TCPIP;
    else if (function == DPortSel::Controller2)
        image = IMAGE_DRIVER;
    const std::uintptr_t value = FunctionValue(function);
    HTREEITEM item = insert(GetFunctionLabel(function), image, parent, value, {ROLE_VALUE, value});
    // The array is indexed by the function number itself, from 1 to 11.
    m_functions[function] = item;
    if (!item)
        return nullptr;
    if (function == DPortSel::Controller1 || function == DPortSel::Controller2) {
        const int controller = function == DPortSel::Controller1 ? 1 : 2;
        DProject* project = GetProject();
        CString terminalName, description;
        // The driver item needs an assigned driver and a description that is not empty. Its value
        // is 0, because driverOf recognises it by its handle.
        if (project && project->GetDriver(controller) &&
            project->GetDriverDescription(terminalName, description, controller) && !description.IsEmpty())
            m_drivers[controller - 1] =
                insert(description, IMAGE_DRIVER, item, 0, {ROLE_DRIVER, std::uintptr_t(controller)});
    }
    if (function == DPortSel::Keylane && m_panels) {
        POSITION position;
        // position_ counts only the entries that really are key panels, so m_keyPanels has no gaps
        // and its limit applies to panels. The item's value is the station number, not this
        // position, since the panel is looked up and deleted by station.
        int position_ = 0;
        for (DBase* b = m_panels->GetFirst(position); b && position_ < KEY_PANEL_COUNT;
             b = m_panels->GetNext(position)) {
            auto* panel = dynamic_cast<DKkey*>(b);
            if (!panel)
                continue;
            CString name;
            panel->GetTypeName(name);
            m_keyPanels[position_] = insert(name, IMAGE_KEY_PANEL, item, std::uintptr_t(panel->m_Station.GetValue()),
                                            {ROLE_KEY_PANEL, std::uintptr_t(position_)});
            ++position_;
        }
    }
    return item;
}

// Translates a port kind into the item its functions hang under. For a card port the slots are
// searched for the first matching kind: its own port item if there is one, else the card item when
// the card has no port items. A card that shows other ports but not this one gives null, and the
// function then counts as unused.
HTREEITEM CPeripheralsTreeCtrl::FindPortItem(int kind) const
{
    if (kind == DPortSel::RS232)
        return m_ports[0];
    if (kind == DPortSel::RS422)
        return m_ports[1];
    if (!m_slots || kind == 0 || kind == DPortSel::None)
        return nullptr;
    for (int slot = 1; slot <= 2; ++slot)
        for (int index = 1; index <= 3; ++index) {
            if (peripheralsCardPortKind(slot, index) != kind)
                continue;
            if (HTREEITEM port = m_cardPorts[slot - 1][index - 1])
                return port;
            const bool hasPorts = m_cardPorts[slot - 1][0] || m_cardPorts[slot - 1][1] || m_cardPorts[slot - 1][2];
            return hasPorts ? nullptr : m_card[slot - 1];
        }
    return nullptr;
}

HTREEITEM CPeripheralsTreeCtrl::GetCardPortItem(int slot, int index) const
{
    return (slot == 1 || slot == 2) && index >= 1 && index <= 3 ? m_cardPorts[slot - 1][index - 1] : nullptr;
}

// The getters check their range before indexing, so a number outside it gives null, just like an
// item that is not in the tree.
HTREEITEM CPeripheralsTreeCtrl::GetFunctionItem(int function) const
{
    return function >= 1 && function <= 11 ? m_functions[function] : nullptr;
}

HTREEITEM CPeripheralsTreeCtrl::GetDriverItem(int controller) const
{
    return controller == 1 || controller == 2 ? m_drivers[controller - 1] : nullptr;
}

HTREEITEM CPeripheralsTreeCtrl::GetKeyPanelItem(int position) const
{
    return position >= 0 && position < KEY_PANEL_COUNT ? m_keyPanels[position] : nullptr;
}

// The handles come in the order of insertion as a separate list, so a caller may change the items
// while it goes through them. The list is out of date after the next Rebuild.
std::vector<HTREEITEM> CPeripheralsTreeCtrl::allItems() const
{
    std::vector<HTREEITEM> items;
    items.reserve(m_roles.size());
    for (const auto& [handle, role] : m_roles)
        items.push_back(handle);
    return items;
}

int CPeripheralsTreeCtrl::functionOf(HTREEITEM item) const
{
    // Key panels and drivers are sorted out first, because their item data is a station number or
    // 0 and not a tagged value.
    if (!item || keyPanelPosition(item) >= 0 || driverOf(item))
        return 0;
    // The top byte 1 marks a function and the next byte holds its number: 0x01030000 gives
    // function 3. Values of ports have 2 in the top byte and give 0.
    const std::uintptr_t value = GetItemData(item);
    return (value >> 24) == 1 ? int((value >> 16) & 0xFF) : 0;
}

int CPeripheralsTreeCtrl::keyPanelPosition(HTREEITEM item) const
{
    for (int i = 0; item && i < KEY_PANEL_COUNT; ++i)
        if (m_keyPanels[i] == item)
            return i;
    return -1;
}

int CPeripheralsTreeCtrl::driverOf(HTREEITEM item) const
{
    return !item ? 0 : item == m_drivers[0] ? 1 : item == m_drivers[1] ? 2 : 0;
}

// Walks up through the parents, so an item is not below itself; AcceptsDrop tests that case
// separately.
bool CPeripheralsTreeCtrl::isBelow(HTREEITEM item, HTREEITEM above) const
{
    for (HTREEITEM p = GetParentItem(item); p; p = GetParentItem(p))
        if (p == above)
            return true;
    return false;
}

// Gives the kind of a card's port when exactly one is shown, and 0 for none or several. A drop on
// a card with several ports is refused this way, since it would not tell which port is meant.
int CPeripheralsTreeCtrl::onlyCardPort(int slot) const
{
    int found = 0, count = 0;
    for (int index = 1; index <= 3; ++index) {
        const int kind = peripheralsCardPortKind(slot, index);
        if (peripheralsKindShown(kind)) {
            found = kind;
            ++count;
        }
    }
    return count == 1 ? found : 0;
}

// The panel is looked up by station each time instead of being kept in the item, so a panel that
// has been deleted gives null and not a stale pointer.
DKkey* CPeripheralsTreeCtrl::keyPanelOf(HTREEITEM item) const
{
    if (!m_panels || keyPanelPosition(item) < 0)
        return nullptr;
    return m_panels->FindByStation(int(GetItemData(item)));
}

// The first controller's driver decides whether a second one is possible. Without a first driver
// the answer is no.
bool CPeripheralsTreeCtrl::controller2Allowed() const
{
    DProject* project = GetProject();
    PLCDriver* first = project ? project->GetDriver(1) : nullptr;
    return first && first->SupportsTerminal("DRIVER 1") == 1;
}

bool CPeripheralsTreeCtrl::transparentModeAvailable() const
{
    Terminal* terminal = GetTerminal();
    DPortSel* selection = peripheralsSelection();
    if (!terminal)
        return false;
    const CString model = terminal->GetModelName();
    // The models that run transparent mode as a network service are those
    // of the second controller's generation.
    return model == "50" || model == "90" || (selection && selection->TranspModeSharesTCPIPPort()) ||
           terminal->Is600Generation();
}

// ---- properties

int CPeripheralsTreeCtrl::afterDialog(HTREEITEM item, bool confirmed)
{
    // Common end of the property dialogs. The role must be read before Rebuild, because the handle
    // is invalid afterwards. An unconfirmed dialog returns 0 and leaves the tree as it is.
    hideTip();
    if (!confirmed)
        return 0;
    m_reselect = roleOf(item);
    Rebuild();
    return 1;
}

int CPeripheralsTreeCtrl::runFor(HTREEITEM item, int perform, bool (*launcher)())
{
    // With perform 0 the launcher is not called and the answer is 1: properties exist.
    return perform ? afterDialog(item, launcher()) : 1;
}

int CPeripheralsTreeCtrl::openTCPIP(HTREEITEM item, int number, int perform)
{
    // The dialog depends on where the connection hangs, so the parent's value is taken apart: top
    // byte 2 for a port, then the kind of item, then the slot. In the unused group the parent's
    // value is 0, neither case applies and the connection has no properties.
    const std::uintptr_t parent = GetItemData(GetParentItem(item));
    const int kind = (parent >> 24) == 2 ? int((parent >> 16) & 0xFF) : 0;
    const int slot = int((parent >> 8) & 0xFF);
    const int type = kind == ITEM_CARD || kind == ITEM_CARD_PORT ? peripheralsCardType(slot) : 0;
    const bool serial = kind == ITEM_PORT1 || kind == ITEM_PORT2;
    const bool ethernet = type == DFCardType::XPC50E || type == DFCardType::EthernetTP ||
                          type == DFCardType::EthernetCX || type == DFCardType::CFET;
    if (!serial && !ethernet)
        return 0;
    if (!perform)
        return 1;
    if (serial) {
        DIASetupTCPIPSerConn dialog(number);
        return afterDialog(item, dialog.DoModal() == IDOK);
    }
    DIASetupTCPIPEthConn dialog(number);
    return afterDialog(item, dialog.DoModal() == IDOK);
}

int CPeripheralsTreeCtrl::openCard(HTREEITEM item, int slot, int perform)
{
    const int type = peripheralsCardType(slot);
    DSetupExpansionPorts* cards = peripheralsCards();
    // The comparison relies on the order of the card type constants: only types from PBDP to
    // Memory have a settings dialog here. It also rules out an empty slot, whose type is 0,
    // provided that PBDP lies above it.
    if (!cards || type < DFCardType::PBDP || type > DFCardType::Memory)
        return 0;
    if (!perform)
        return 1;
    bool confirmed = false;
    switch (type) {
    case DFCardType::PBDP: {
        // The PBDP settings are kept per slot, hence the index slot - 1, while the records of the
        // other cards passed below are shared by both slots.
        DiaSetupCardPBDP dialog(&cards->m_PBDP[slot - 1]);
        confirmed = dialog.DoModal() == IDOK;
        break;
    }
    case DFCardType::XPC50E: {
        CDiaSetupPort dialog(CDiaSetupPort::kNetwork, CDiaSetupPort::kCardType3, nullptr);
        confirmed = dialog.DoModal() == IDOK;
        break;
    }
    case DFCardType::XPC128E: {
        DiaSetupCardXP128E dialog(&cards->m_XP128E);
        confirmed = dialog.DoModal() == IDOK;
        break;
    }
    case DFCardType::XPC64E: {
        DiaSetupCardXP64E dialog(&cards->m_XP64E);
        confirmed = dialog.DoModal() == IDOK;
        break;
    }
    default: {
        DiaSetupCardMemory dialog(&cards->m_Memory);
        confirmed = dialog.DoModal() == IDOK;
        break;
    }
    }
    return afterDialog(item, confirmed);
}

// One method serves as question and as action, so the menu, the tool tip and the dialog cannot
// disagree on what has properties. With perform 0 it returns 1 if the item can be opened and shows
// nothing; with 1 it returns 1 only after a confirmed dialog, and then the item handle is no
// longer valid because the tree was rebuilt.
int CPeripheralsTreeCtrl::OpenProperties(HTREEITEM item, int perform)
{
    if (!item || item == m_unused)
        return 0;
    // No tip of the tree stays over the dialog that opens.
    if (perform)
        hideTip();
    // Key panels and drivers must be tested before the value is taken apart, because their data
    // carries no tag: a station number has a top byte of 0 and would end as "no properties".
    if (keyPanelPosition(item) >= 0) {
        DKkey* panel = keyPanelOf(item);
        if (!panel)
            return 0;
        return perform ? afterDialog(item, RunKeyPanelPropertiesDialog(panel)) : 1;
    }
    if (const int controller = driverOf(item)) {
        if (controller == 2 && !controller2Allowed())
            return 0;
        if (!perform)
            return 1;
        // A changed driver port type is reported to the surrounding dialog by SetDirty; the parent
        // is cast because the tree may stand in a window of another class.
        const bool changed = SelectDriverPortType(controller);
        if (changed)
            if (auto* dialog = dynamic_cast<CDiaGeneral*>(GetParent()))
                dialog->SetDirty(1);
        return afterDialog(item, changed);
    }
    const std::uintptr_t value = GetItemData(item);
    if ((value >> 24) == 1) {
        const int function = int((value >> 16) & 0xFF);
        switch (function) {
        case DPortSel::Printer:
            return runFor(item, perform, RunPrinterSettingsDialog);
        case DPortSel::NoProt:
            return runFor(item, perform, RunNoProtocolModeDialog);
        case DPortSel::Controller1:
        case DPortSel::Controller2: {
            const int controller = function == DPortSel::Controller1 ? 1 : 2;
            if (controller == 2 && !controller2Allowed())
                return 0;
            if (!perform)
                return 1;
            // The transparent mode is configured again after a new driver is chosen and before
            // afterDialog rebuilds, so the tree already shows the result.
            const bool chosen = SelectControllerDriver(controller);
            if (chosen)
                if (DPortSel* selection = peripheralsSelection())
                    selection->ConfigureTransparentMode();
            return afterDialog(item, chosen);
        }
        case DPortSel::TranspMode:
            return transparentModeAvailable() ? runFor(item, perform, RunTransparentModeDialog) : 0;
        case DPortSel::Network:
            return runFor(item, perform, RunNetworkPortDialog);
        case DPortSel::Modem:
            return runFor(item, perform, RunModemSettingsDialog);
        case DPortSel::TCPIPConn1:
        case DPortSel::TCPIPConn2:
            return openTCPIP(item, function == DPortSel::TCPIPConn1 ? 1 : 2, perform);
        default:
            return 0;
        }
    }
    if ((value >> 24) != 2)
        return 0;
    // The slot is taken out for every port item but is used only by the cases for slots and cards.
    const int slot = int((value >> 8) & 0xFF);
    switch (int((value >> 16) & 0xFF)) {
    case ITEM_PORT1:
        return runFor(item, perform, RunPortParameters1Dialog);
    case ITEM_PORT2:
        return runFor(item, perform, RunPortParameters2Dialog);
    case ITEM_SLOTS:
        // The number 0 opens the dialog for the slots as a whole, a slot item passes its own
        // number.
        return perform ? afterDialog(item, RunExpansionSlotsDialog(0)) : 1;
    case ITEM_SLOT:
        return perform ? afterDialog(item, RunExpansionSlotsDialog(slot)) : 1;
    case ITEM_CARD:
    case ITEM_CARD_PORT:
        return openCard(item, slot, perform);
    default:
        return 0;
    }
}

// ---- drag and drop

int CPeripheralsTreeCtrl::AcceptsDrop(HTREEITEM item, int function)
{
    // Returns the port kind that a drop on the item would assign, or 0 if it is refused. Both the
    // hints during a drag and the drop itself use this answer, so the user can drop exactly where
    // the tree shows a target.
    DPortSel* selection = peripheralsSelection();
    DPortSel::PortField* field = selection ? selection->GetField(function) : nullptr;
    if (!item || !field)
        return 0;
    HTREEITEM dragged = m_dragging && m_dragFunction == function ? m_dragItem : GetFunctionItem(function);
    // Refused are the function itself, anything below it such as its driver or key panels, and the
    // port it already hangs under, since a drop there would change nothing.
    if (dragged && (item == dragged || isBelow(item, dragged) || item == GetParentItem(dragged)))
        return 0;
    int kind = 0;
    if (item == m_unused) {
        kind = DPortSel::None;
    } else {
        // Drivers have the value 0 and functions the top byte 1, so only port items pass. Key
        // panels are excluded by their handle as well.
        const std::uintptr_t value = GetItemData(item);
        if (value == 0 || (value >> 24) != 2 || keyPanelPosition(item) >= 0)
            return 0;
        const int slot = int((value >> 8) & 0xFF);
        switch (int((value >> 16) & 0xFF)) {
        case ITEM_PORT1:
            kind = DPortSel::RS232;
            break;
        case ITEM_PORT2:
            kind = DPortSel::RS422;
            break;
        case ITEM_CARD_PORT:
            kind = peripheralsCardPortKind(slot, int(value & 0xFF));
            break;
        case ITEM_CARD:
            kind = onlyCardPort(slot);
            break;
        // The slot branch and an individual slot are no ports, so nothing can be dropped on them.
        default:
            return 0;
        }
    }
    if (kind == 0)
        return 0;
    // The selection has the last word: the item names an existing port, but CheckPort decides
    // whether this function may use it.
    return selection->CheckPort(field, kind) ? kind : 0;
}

int CPeripheralsTreeCtrl::CountDropTargets(int function)
{
    int count = 0;
    for (HTREEITEM item : allItems())
        count += AcceptsDrop(item, function) ? 1 : 0;
    return count;
}

void CPeripheralsTreeCtrl::beginDrag(HTREEITEM item, CPoint point)
{
    const int function = functionOf(item);
    if (!function)
        return;
    // The drag state is set before the candidates are tested, because AcceptsDrop takes the
    // dragged item from it. If there is no target it is taken back and no drag starts.
    m_dragItem = item;
    m_dragFunction = function;
    m_dragging = true;
    m_targets.clear();
    for (HTREEITEM candidate : allItems())
        if (AcceptsDrop(candidate, function))
            m_targets.push_back(candidate);
    if (m_targets.empty()) {
        m_dragging = false;
        m_dragItem = nullptr;
        m_dragFunction = 0;
        return;
    }
    SelectItem(nullptr);
    SetTimer(BLINK_TIMER, BLINK_PERIOD);
    m_arrowImage = IMAGE_ARROW;
    // The arrows replace the normal pictures of the targets. They are not put back one by one; the
    // Rebuild at the end of every drag restores them.
    for (HTREEITEM target : m_targets)
        SetItemImage(target, IMAGE_ARROW, IMAGE_ARROW);
    // The branches are opened so that each target can be seen and reached with the mouse.
    for (HTREEITEM any : allItems())
        Expand(any, TVE_EXPAND);
    m_dragImage = CreateDragImage(item);
    CPoint screen = point;
    ClientToScreen(screen);
    // The drag works without an image too; each later use of it is guarded in the same way.
    if (m_dragImage) {
        m_dragImage->BeginDrag(CPoint(0, 7));
        m_dragImage->DragEnter(screen);
    }
    // The image takes the place of the mouse pointer. Each hiding needs one ShowCursor(TRUE),
    // because Windows counts the calls; CancelDrag and OnLButtonUp both supply it. The capture
    // makes the button release arrive here even outside the tree.
    ShowCursor(FALSE);
    SetCapture();
}

// Stops only the timer and the image. m_dragging and the dragged item remain set, since
// OnLButtonUp still needs them for its AcceptsDrop; the callers clear them.
void CPeripheralsTreeCtrl::endDrag()
{
    KillTimer(BLINK_TIMER);
    if (m_dragImage)
        m_dragImage->DragLeave();
    m_dragImage.reset();
}

// The return value tells whether a drag was under way. Escape and the context menu use it to let
// one action end the drag and do nothing else.
int CPeripheralsTreeCtrl::CancelDrag()
{
    if (!m_dragging)
        return 0;
    endDrag();
    m_dragging = false;
    m_dragItem = nullptr;
    m_dragFunction = 0;
    // The rebuild removes the arrow pictures. The drag state is already cleared, so what the
    // rebuild sets off does not find a drag still running.
    Rebuild();
    ReleaseCapture();
    SelectDropTarget(nullptr);
    ShowCursor(TRUE);
    return 1;
}

void CPeripheralsTreeCtrl::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    if (m_dragging) {
        if (m_dragImage) {
            CPoint screen = point;
            ClientToScreen(screen);
            m_dragImage->DragMove(screen);
        }
        HTREEITEM hit = HitTest(point);
        if (hit && AcceptsDrop(hit, m_dragFunction)) {
            // The highlight changes only when the pointer reaches another target. The drag image
            // is hidden meanwhile, because repainting the item beneath it would leave traces of
            // the image.
            if (GetDropHilightItem() != hit) {
                if (m_dragImage)
                    m_dragImage->DragShowNolock(FALSE);
                SelectDropTarget(hit);
                if (m_dragImage)
                    m_dragImage->DragShowNolock(TRUE);
            }
        } else {
            SelectDropTarget(nullptr);
            SelectItem(nullptr);
        }
    }
    UpdateToolTip(point);
}

void CPeripheralsTreeCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_dragging) {
        CTreeCtrl::OnLButtonUp(flags, point);
        return;
    }
    DPortSel* selection = peripheralsSelection();
    // The earlier assignment is copied before anything changes. ApplyTCPIPPortDefaults needs it,
    // and the comparison afterwards decides whether the project counts as modified.
    DPortSel previous;
    if (selection)
        previous.CopyFrom(selection);
    endDrag();
    // The target is the highlighted item and not a new hit test, so the drop goes where the user
    // last saw the mark. It must be read before Rebuild and SelectDropTarget(nullptr) remove it.
    HTREEITEM target = GetDropHilightItem();
    const int function = m_dragFunction;
    // Without a highlighted item the target is null and the kind 0, which ends in the beep below.
    const int kind = AcceptsDrop(target, function);
    if (kind && selection && selection->SetFunctionPort(function, kind)) {
        Expand(target, TVE_EXPAND);
        selection->ApplyTCPIPPortDefaults(previous);
        // The moved function itself is set before its neighbours move, so
        // its change is told here.
        if (peripheralsSelectionChanged(previous, *selection))
            SetDocModified(1);
    } else {
        MessageBeep(0);
    }
    // The role is noted while the handle is still valid; the function is then selected again under
    // its new port, or under the old one after a refusal.
    m_reselect = roleOf(m_dragItem);
    m_dragging = false;
    m_dragItem = nullptr;
    m_dragFunction = 0;
    Rebuild();
    ReleaseCapture();
    SelectDropTarget(nullptr);
    ShowCursor(TRUE);
    UpdateToolTip(point);
}

void CPeripheralsTreeCtrl::OnTimer(UINT id)
{
    if (id != BLINK_TIMER || !m_dragging)
        return;
    // The two arrow pictures alternate at each tick for all targets found in beginDrag. The drag
    // image is hidden around the change for the same reason as in OnMouseMove.
    m_arrowImage = m_arrowImage == IMAGE_ARROW ? IMAGE_ARROW_BLINK : IMAGE_ARROW;
    if (m_dragImage)
        m_dragImage->DragShowNolock(FALSE);
    for (HTREEITEM target : m_targets)
        SetItemImage(target, m_arrowImage, m_arrowImage);
    if (m_dragImage)
        m_dragImage->DragShowNolock(TRUE);
}

BOOL CPeripheralsTreeCtrl::OnNotifyReflect(NMHDR* header, LRESULT* result)
{
    auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
    switch (header->code) {
    case TVN_BEGINDRAG:
        beginDrag(nm->itemNew.hItem, nm->ptDrag);
        *result = 0;
        return TRUE;
    // During a drag the right button cancels it. Otherwise the item that was hit is selected
    // first, because OpenContextMenu builds its menu for the selected item.
    case NM_RCLICK:
        if (m_dragging) {
            CancelDrag();
        } else if (HTREEITEM hit = HitTest(nm->ptDrag)) {
            SelectItem(hit);
            OpenContextMenu();
        }
        *result = 1;
        return TRUE;
    default:
        return FALSE;
    }
}

void CPeripheralsTreeCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Alt with Enter opens the properties directly, while Enter alone goes to the dialog, whose
    // OnOK opens them as well. During a drag neither happens and the key goes on to the base
    // class.
    if (key == kPeripheralsVkReturn && !m_dragging) {
        if (GetKeyState(VK_MENU) < 0)
            OpenProperties(GetSelectedItem(), 1);
        else if (CWnd* dialog = GetParent())
            // Enter is the dialog's OK, as for any control of a dialog.
            dialog->SendMessage(WM_COMMAND, IDOK, 0);
        return;
    }
    // The menu key and Shift+F10 are the usual Windows keys for a context menu; F10 without Shift
    // goes to the base class.
    if (key == kPeripheralsVkApps || (key == kPeripheralsVkF10 && GetKeyState(VK_SHIFT) < 0)) {
        OpenContextMenu();
        return;
    }
    CTreeCtrl::OnKeyDown(key, repeat, flags);
}

// ---- the context menu and its commands

void CPeripheralsTreeCtrl::OpenContextMenu()
{
    // A request for the menu during a drag only ends the drag.
    if (CancelDrag())
        return;
    HTREEITEM selected = GetSelectedItem();
    if (!selected)
        return;
    hideTip();
    // The item is noted by role, so that onConnection can find the function again even if the tree
    // has been rebuilt before the command arrives.
    m_menuRole = roleOf(selected);
    const int panels = m_panels ? m_panels->GetCount() : 0;
    CMenu menu;
    menu.CreatePopupMenu();
    const CString keyboard = LoadResString(IDS_PERIPHERALS_KEYBOARD);
    // Adding is offered only below the maximum number of panels. The function item above the
    // panels offers it too, so that the first panel can be created when there is none to select.
    if (keyPanelPosition(selected) >= 0) {
        menu.AppendMenu(MF_STRING, ID_OPEN_KEY_PANEL, LoadResString(IDS_PERIPHERALS_OPEN));
        if (panels < KEY_PANEL_COUNT)
            menu.AppendMenu(MF_STRING, ID_ADD_KEY_PANEL, LoadResString(IDS_PERIPHERALS_ADD) + keyboard);
        if (panels > 0)
            menu.AppendMenu(MF_STRING, ID_DELETE_KEY_PANEL, LoadResString(IDS_PERIPHERALS_DELETE) + keyboard);
    }
    const int function = functionOf(selected);
    if (function == DPortSel::Keylane && panels < KEY_PANEL_COUNT)
        menu.AppendMenu(MF_STRING, ID_ADD_KEY_PANEL, LoadResString(IDS_PERIPHERALS_ADD) + keyboard);
    if (function) {
        CMenu ports;
        ports.CreatePopupMenu();
        DPortSel* selection = peripheralsSelection();
        // Detach hands the submenu to the main menu, which destroys it with itself; otherwise the
        // destructor of ports would destroy it as well. Without entries it is not attached and
        // ports keeps it.
        if (selection && selection->AppendPortMenu(function, &ports))
            menu.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(ports.Detach()),
                            LoadResString(IDS_PERIPHERALS_CONNECTION));
    }
    // The question with perform 0 decides on the entry, which is then shown as the default action.
    if (OpenProperties(selected, 0)) {
        menu.AppendMenu(MF_STRING, ID_PROPERTIES, LoadResString(IDS_PERIPHERALS_PROPERTIES));
        menu.SetDefaultItem(ID_PROPERTIES);
    }
    // An item without any command opens no empty menu.
    if (menu.GetMenuItemCount() == 0)
        return;
    CRect rect;
    GetItemRect(selected, &rect, TRUE);
    // The menu opens at the lower left corner of the item's text, so the position is the same for
    // mouse and keyboard. Its commands come back to OnCommand of the tree.
    CPoint at(rect.left, rect.bottom);
    ClientToScreen(at);
    menu.TrackPopupMenu(0, at.x, at.y, this);
}

BOOL CPeripheralsTreeCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = UINT(wParam & 0xFFFF);
    switch (id) {
    case ID_PROPERTIES:
        OpenProperties(GetSelectedItem(), 1);
        return TRUE;
    case ID_ADD_KEY_PANEL:
        addKeyPanel();
        return TRUE;
    case ID_DELETE_KEY_PANEL:
        deleteKeyPanel();
        return TRUE;
    case ID_OPEN_KEY_PANEL:
        openKeyPanel();
        return TRUE;
    default:
        break;
    }
    // The connection commands have no constants here; they are recognised by asking for the
    // command of each port kind, starting with None for "not connected". Other commands go to the
    // base class.
    for (int kind = DPortSel::None; kind <= DPortSel::KIND_COUNT; ++kind)
        if (DPortSel::PortField::GetMenuCommand(kind) == int(id)) {
            onConnection(id);
            return TRUE;
        }
    return CTreeCtrl::OnCommand(wParam, lParam);
}

void CPeripheralsTreeCtrl::onConnection(UINT command)
{
    DPortSel* selection = peripheralsSelection();
    // If the item has disappeared since the menu was built, or is not a function, the function is
    // 0 and nothing changes.
    const int function = functionOf(itemOfRole(m_menuRole));
    if (!selection || !function)
        return;
    // The port kind is found by the same search as in OnCommand, which calls this only after a
    // match, so the 0 is replaced.
    int kind = 0;
    for (int k = DPortSel::None; k <= DPortSel::KIND_COUNT; ++k)
        if (DPortSel::PortField::GetMenuCommand(k) == int(command))
            kind = k;
    // Same order as for a drop: copy, assign, apply the TCP/IP defaults, compare. The project is
    // marked only if a port really differs, so choosing the current port again does not modify it.
    DPortSel previous;
    previous.CopyFrom(selection);
    // A refusal leaves the selection as it was, without a word.
    selection->SetFunctionPort(function, kind);
    selection->ApplyTCPIPPortDefaults(previous);
    if (peripheralsSelectionChanged(previous, *selection))
        SetDocModified(1);
    m_reselect = m_menuRole;
    Rebuild();
}

void CPeripheralsTreeCtrl::addKeyPanel()
{
    if (!m_panels)
        return;
    // Takes the lowest free station number; with the stations 1 and 3 in use it is 2. If all are
    // taken it stays 0 and no panel is added.
    int station = 0;
    for (int s = 1; s <= KEY_PANEL_COUNT && !station; ++s)
        if (!m_panels->FindByStation(s))
            station = s;
    if (!station || m_panels->GetCount() >= KEY_PANEL_COUNT)
        return;
    DKkey panel;
    // The record is reset first and gets its station afterwards, so that the reset cannot
    // overwrite the number.
    panel.Reset();
    panel.m_Station.SetValue(station);
    if (!m_panels->AddCopy(panel))
        return;
    // The new panel is a change of the project like any other.
    SetDocModified(1);
    Rebuild();
}

void CPeripheralsTreeCtrl::deleteKeyPanel()
{
    HTREEITEM selected = GetSelectedItem();
    // The test for a key panel item must come first: the value of any other item is not a station
    // number and could delete the wrong panel.
    if (!m_panels || keyPanelPosition(selected) < 0)
        return;
    if (!m_panels->DeleteByStation(int(GetItemData(selected))))
        return;
    SetDocModified(1);
    Rebuild();
}

void CPeripheralsTreeCtrl::hideTip()
{
    // Text and item are forgotten together with the bubble. Otherwise UpdateToolTip would find
    // them unchanged and not show the tip again while the pointer stays on the same item.
    m_bubble.Hide();
    m_tipText.Empty();
    m_tipItem = nullptr;
}

void CPeripheralsTreeCtrl::openKeyPanel()
{
    hideTip();
    DKkey* panel = keyPanelOf(GetSelectedItem());
    if (!panel)
        return;
    // This edits the panel's keys and does not go through afterDialog, so the tree is not rebuilt.
    // The properties of the panel are a separate dialog, opened by OpenProperties.
    CDiaKkey dialog(panel, GetParent());
    dialog.DoModal();
}

// ---- tool tips

void CPeripheralsTreeCtrl::UpdateToolTip(CPoint point)
{
    CMainFrame* frame = GetMainFrame();
    CWnd* active = GetActiveWindow();
    // A tip is wanted only if the user has switched tips on and the active window belongs to the
    // tree or its dialog. Otherwise the text stays empty, which hides a tip that is still visible.
    const bool wanted = frame && frame->m_ShowToolTips && active &&
                        (active == this || active->IsChild(this) || GetOwner() == active || GetParent() == active ||
                         (GetParent() && GetParent()->GetOwner() == active));
    CString text;
    HTREEITEM item = nullptr;
    if (wanted) {
        if (m_dragging) {
            text = LoadResString(IDS_PERIPHERALS_DROP_TIP);
        } else {
            UINT where = 0;
            item = HitTest(point, &where);
            // The pointer must be on the item itself, not merely in its row. Functions always
            // qualify since they can be dragged, other items only if they have properties; the 0
            // makes this a question and opens nothing.
            if (item && (where & TVHT_ONITEM) && (functionOf(item) || OpenProperties(item, 0)))
                text = LoadResString(IDS_PERIPHERALS_EDIT_TIP);
        }
    }
    // Nothing is redrawn while the tip stays the same, so the bubble does not flicker with each
    // movement. During a drag item is null and the text constant, so the hint stays where it first
    // appeared.
    if (text == m_tipText && item == m_tipItem)
        return;
    m_bubble.Hide();
    m_tipText = text;
    m_tipItem = item;
    if (text.IsEmpty())
        return;
    CPoint at = point;
    ClientToScreen(at);
    m_bubble.SetOwner(GetParent() ? GetParent() : GetOwner());
    // The tip is placed half a cursor height below the pointer, so that the pointer does not cover
    // it.
    m_bubble.Show(at.x, at.y + GetSystemMetrics(SM_CYCURSOR) / 2, text, 0);
}

// ===== the dialog

CDiaSetupPeripherals::CDiaSetupPeripherals(CWnd* parent) : CDiaGeneral(IDD, parent) {}

void CDiaSetupPeripherals::InitControls()
{
    // The control must be attached before Init, which fills it with items. The focus is set last,
    // after the base class has set up its controls, so that the keyboard works in the tree at
    // once.
    m_tree.SubclassDlgItem(IDC_TREE, this);
    m_tree.Init();
    CDiaGeneral::InitControls();
    m_tree.SetFocus();
}

// OK does not close the dialog: it opens the properties of the selected item and is ignored during
// a drag. The dialog is left through OnCancel.
void CDiaSetupPeripherals::OnOK()
{
    if (!m_tree.IsDragging())
        m_tree.OpenProperties(m_tree.GetSelectedItem(), 1);
}

void CDiaSetupPeripherals::OnCancel()
{
    // The first Escape during a drag ends only the drag; the next one closes the dialog. The tip
    // window is destroyed before the dialog goes.
    if (m_tree.CancelDrag())
        return;
    m_tree.GetBubble().DestroyWindow();
    CDiaGeneral::OnCancel();
}

bool RunPeripheralsDialog()
{
    // Without a port selection there would be nothing to show, and false tells that the dialog did
    // not run. Afterwards the answer is true however it was closed, because changes were already
    // written to the project while it was open.
    if (!peripheralsSelection())
        return false;
    CDiaSetupPeripherals dialog;
    dialog.DoModal();
    return true;
}
