#pragma once
// The terminal memory that stored samples take: the data logger and the
// trend curves of the models that keep their samples in blocks.

#include <cstdint>

class Terminal;

// The bytes of one block of samples of a channel of that data type: the
// terminal's list, block and record overheads and the samples of one word
// (1201) or two words (1601); 0 for a data type that is not sampled.
int SampleBlockBytes(Terminal* terminal, uint32_t datatype);
