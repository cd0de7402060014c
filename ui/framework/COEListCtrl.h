#pragma once
// The report list lives in the widget layer; this name stays for the
// sources that include it from here.
#include "platform/ui/COEListCtrl.h"
