#pragma once
// The pictures of the terminal models' built-in symbols, held by resource
// id: small 8-bit bitmaps in the 16 standard colours (black, blue, green,
// cyan, red, magenta, brown, light grey, dark grey, then the light ones and
// white), drawn here.

#include "platform/base/Dib.h"

// A new picture for the resource id, its background in the symbol's mask
// colour so that it is left out when drawn (light grey for a symbol
// without one, -1); null for an id no symbol uses.
Dib LoadSymbolPicture(int resourceId, int maskColor);
