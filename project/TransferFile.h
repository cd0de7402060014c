#pragma once
// The transfer file: a project exported with its controller drivers into
// one file that another tool later loads into a terminal. A header of
// tagged sections (file version, baud rates, terminal version, registry
// key, the drivers' paths and identifications), then the driver download
// streams and the project download stream, each behind its tag, exactly as
// the send walks would put them on the line.
//
// The file is written whole or not at all: everything goes into a
// temporary file beside the target, which replaces the target only when
// the last byte is written. A failed or cancelled export leaves an earlier
// file of that name as it was.

#include "platform/base/CString.h"

class DProject;
struct TransferOptions;

// The name proposed for the transfer file of a project file: a name that
// ends in a dot and three characters takes the extension "dat" in their
// place; any other name is proposed unchanged.
CString ProposeTransferFileName(const char* projectPath);

// What the export hands the project walks: everything of the project,
// all blocks, the terminal clock set; no erasing, no version check, and no
// driver download inside the project stream (the driver streams are
// written before it).
TransferOptions TransferFileOptions();

// Writes the transfer file of the project at path, with the current
// progress dialog (the shell's, titled "Exporting Transfer File") showing
// the bytes written. The file's own failures (it cannot be created or
// written, the disk is full) and a cancel in the progress dialog throw
// CFileException, which the caller reports as a failed save. Answers 1
// when the file is complete; 0 when the terminal model makes no transfer
// message (after a warning box) or a download walk failed (a driver
// without an image for the terminal ...): *state then holds the state the
// walk ended in. Nothing is left at path but what was there before, unless
// the answer is 1.
int WriteTransferFile(DProject& project, const char* path, int* state = nullptr);
