#pragma once
// The checks a text taken from the project's message library shares
// wherever it is shown: the graphic library text and the message object of
// the text blocks.

class DUnsigned;
class Terminal;

// The most characters such a text may show: 150 where the model has the
// multi-language setup, else 40.
int LibraryTextMaxPositions(Terminal* terminal);
// kErrValueOutOfRange for a width outside 0..most; kErrZeroPositions for width 0 while the library
// index signal holds an address; else 0.
int CheckLibraryTextPositions(const DUnsigned& positions, int most);
// kErrUndefinedMessageLibrary when the project's message library has no table of the number.
int CheckLibraryTableNumber(const DUnsigned& number);
