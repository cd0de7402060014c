#pragma once
// The choice of controller 1's or 2's driver for the current project's
// terminal model. A changed driver is installed; the project's I/O
// addresses are read through the previous driver and converted, a second
// controller that the new first driver cannot serve with is dropped, and
// the controller's port settings and configuration texts start again from
// the new driver.

// True after OK (also when the choice did not change); false on Cancel
// or without a project.
bool SelectControllerDriver(int controller);
