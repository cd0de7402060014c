#pragma once
// Menus, accelerator tables and dialog templates as data. The program's own
// are written in the files resources/ui/*.res and compiled in; they are
// read once, on first use. The form, one statement a line ('#' starts a
// comment line; texts in double quotes with the escapes \t \n \" \\; a
// text "@N" is string N of the string table, loaded when the menu or
// dialog is made, so a language pack translates it):
//
//   MENU 2
//     POPUP "&File"
//       ITEM 57600 "&New\tCtrl+N"
//       SEPARATOR
//     END
//   END
//
//   ACCELERATORS 2
//     57600 "Ctrl+N"
//   END
//
//   DIALOG 100 "@623" [popup | child] [topmost] [size=W,H]
//     <kind> <id> "<text>" [at=row,col[,rows,cols]] [flag ...]
//   END
//
// A dialog may carry a name in place of its number (DIALOG FILEOPEN_TEMPLATE).
// A "child" dialog made with a parent is a window inside that parent (the
// page of a tab control), not a window of its own.
// A static text with the flag "frame" is drawn as a plain box.
// A control with "pos=x,y,width,height" stands at that place in pixels of
// its dialog, outside the layout (a marker whose place code reads).
//
//   TOOLBAR 619 16 15          (image width and height)
//     BUTTON 30175
//     SEPARATOR
//   END
//
//   STRINGTABLE                (only in a library's own resources)
//     10001 "Driver configuration"
//   END
//
// Control kinds: LTEXT RTEXT CTEXT EDITTEXT PUSHBUTTON DEFPUSHBUTTON
// CHECKBOX RADIOBUTTON GROUPBOX COMBOBOX (flags dropdown, ownerdraw: items
// drawn by the box's object) LISTBOX ICON PROGRESS LISTCTRL (a report
// list; flags ownerdraw, singlesel, showselalways) TREECONTROL TABCONTROL SPIN
// (an up-down control whose buddy is the control before it). A control
// without "at=" goes in the next row of column 0. Buttons with ids 1
// (IDOK) and 2 (IDCANCEL) without a place stand in the button row at the
// bottom. Every control keeps its id as its name, so tests find it by id.

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <string_view>
#include <vector>

struct MenuItemTemplate {
    UINT id = 0;
    CString text;
    bool separator = false;
    bool popup = false;
    std::vector<MenuItemTemplate> items; // of a popup
};

struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuItemTemplate> items;
};

struct AcceleratorTemplate {
    UINT id = 0;
    // Key sequence in the portable form ("Ctrl+N", "F1", "Shift+Del").
    std::vector<std::pair<CString, UINT>> keys;
};

struct ControlTemplate {
    CString kind;
    int id = 0;
    CString text;
    int row = -1;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    // Placed in pixels ("pos="), outside the layout.
    bool placed = false;
    CRect position;
    std::vector<CString> flags;
    bool HasFlag(const char* flag) const;
};

struct DialogTemplate {
    UINT id = 0;
    // The name of a named template (its id is then 0).
    CString name;
    CString caption;
    std::vector<CString> flags;
    int width = 0;
    int height = 0;
    std::vector<ControlTemplate> controls;
    bool HasFlag(const char* flag) const;
};

struct ToolBarTemplate {
    UINT id = 0;
    int imageWidth = 16;
    int imageHeight = 15;
    // A command id per place; 0 is a separator. The images are the bitmap
    // of the same id, one per button in order.
    std::vector<UINT> buttons;
};

struct ResourceSet {
    std::vector<MenuTemplate> menus;
    std::vector<ToolBarTemplate> toolbars;
    std::vector<AcceleratorTemplate> accelerators;
    std::vector<DialogTemplate> dialogs;
    // Numbered strings of a library's own resources.
    std::vector<std::pair<UINT, CString>> strings;
};

// Reads resource text; lines that cannot be read are reported in errors
// ("line N: ...") and skipped.
ResourceSet ParseResourceText(std::string_view text, std::vector<CString>* errors = nullptr);

// The program's resources (null when there is no such id).
const MenuTemplate* FindMenuTemplate(UINT id);
const AcceleratorTemplate* FindAcceleratorTemplate(UINT id);
const DialogTemplate* FindDialogTemplate(UINT id);
// A named dialog template (null for none or an empty name).
const DialogTemplate* FindDialogTemplate(const char* name);
const ToolBarTemplate* FindToolBarTemplate(UINT id);
// Adds resources to the program's (a later entry of an id replaces an
// earlier); used by tests for their own dialogs.
void AddResourceText(std::string_view text);
// Reading errors of the compiled-in resources.
const std::vector<CString>& BuiltinResourceErrors();
// The dialog templates compiled into the program, in the order written.
const std::vector<DialogTemplate>& BuiltinDialogTemplates();

// A text of a template: "@N" loads string N (LoadUiString), anything else
// stands as is.
CString ResolveResourceText(const CString& text);

// The resources of a library that carries its own (a controller driver,
// whose template and string numbers are its own and may be the program's
// too). While a scope is alive, templates and the strings of LoadUiString
// are looked up in its set before the program's; scopes nest.
class ResourceModuleScope {
public:
    explicit ResourceModuleScope(const ResourceSet& module);
    ~ResourceModuleScope();
    ResourceModuleScope(const ResourceModuleScope&) = delete;
    ResourceModuleScope& operator=(const ResourceModuleScope&) = delete;
};
// String id of the innermost resource module that has it, else of the
// program's string table.
CString LoadUiString(UINT id);
