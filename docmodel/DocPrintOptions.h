#pragma once
// The documentation print options: which parts of the project the printed
// documentation holds and how. Every option is stored in the registry
// section "Settings" under its own key; the document root keeps one record.

class BlockDiagram;
class IORefRange;

class DocPrintOptions {
public:
    // Blocks: 0 none, 1 all, 2 those from PrintFrom to PrintTo.
    int PrintAll = 0;
    int PrintFrom = 0;
    int PrintTo = 999;
    int PrintBlockList = 1;
    int PrintAlarms = 1;
    int PrintTimeChannels = 1;
    int PrintFunctionKeys = 1;
    int PrintLeds = 1;
    int PrintSymbol = 1;
    int PrintSetup = 1;
    int PrintTextLibrary = 1;
    int PrintBlockDiagram = 1;
    // Per cent; 0 fits the diagram to the page.
    int BlockDiagramScale = 0;
    int PrintTextStrips = 1;
    int PrintXRef = 1;
    int PrintXRefAsView = 0;
    int PrintBDiaAsView = 0;
    int PrintIONameList = 1;
    int PrintIONameList2 = 1;
    int PrintIONameListIntern = 1;
    int PrintPasswords = 1;
    int PrintContents = 1;
    int PrintFlyLeaf = 1;
    int PrintDoc = 1;
    int PrintDates = 1;
    int PrintTestList = 1;
    int FillTextstripPage = 0;
    int DrawTerminal = 0;
    int PrintCompact = 0;
    int Macros = 0;
    int DDX = 0;
    int Loggers = 0;

    // Not stored: what the open views hand to the print command.
    IORefRange* viewXRef = nullptr;
    BlockDiagram* viewDiagram = nullptr;
    int viewOnly = 0;

    // Every option and view reference 0.
    void Clear();
    void LoadFromRegistry();
    void SaveToRegistry() const;
    void CopyFrom(const DocPrintOptions& other) { *this = other; }
};
