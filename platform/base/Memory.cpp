#include "platform/base/Memory.h"

#include <malloc.h>

void TrimWorkingSet() { malloc_trim(0); }
