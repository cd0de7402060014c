#pragma once
// The encoder of a kind that the current terminal's model uses.

#include "docmodel/CachedCast.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

// The encoder that accessor gives on the current terminal, as an Encoder;
// null without a terminal or where the model's encoder is not one.
template <class Encoder>
Encoder* CurrentEncoder(TObject* (Terminal::*accessor)())
{
    Terminal* t = GetTerminal();
    return t ? CachedCast<Encoder>((t->*accessor)()) : nullptr;
}
