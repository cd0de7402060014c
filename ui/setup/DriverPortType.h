#pragma once
// The controller driver's own configuration dialog for one driver slot of
// the current project (1, 2, or 8 for the internal driver), offered the
// terminal's three port kinds.

// True when the user confirmed the driver's dialog and its configuration
// strings changed (the document is then marked modified); false without a
// driver in the slot, on Cancel, or when nothing changed.
bool SelectDriverPortType(int slot);
