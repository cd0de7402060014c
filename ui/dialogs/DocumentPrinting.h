#pragma once
// Printing the project documentation from a view. The views that print
// call these from their print steps: one formatter serves the whole job,
// the counting pass fixes the page range before the first page, and each
// page pass lays the documentation out again and draws the requested page
// with its header.

class CDC;
class CPrintInfo;
class CPrintFormatter;

// Before the print dialog: nothing to prepare.
void PrepareDocumentPrintInfo(CPrintInfo* info);
// Makes the job's formatter on the DC, counts the pages and sets the
// print information's page range.
void BeginDocumentPrinting(CDC* dc, CPrintInfo* info);
// Before each page: the DC stays as it is (the device's own units).
void PrepareDocumentPrintDC(CDC* dc, CPrintInfo* info);
// One walk over the documentation: counts while counting is on, otherwise
// draws the page the print information asks for, with its header.
void PrintDocumentPass(CDC* dc, CPrintInfo* info);
// Deletes the job's formatter.
void EndDocumentPrinting();
// The formatter of the job in progress; null between jobs.
CPrintFormatter* GetDocumentPrintFormatter();
