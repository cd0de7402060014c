#pragma once
// The program's own I/O name provider, registered under the provider's
// class id: it reads a plain name file (name, address and comment in the
// first three columns, the separator found in the file, lines starting
// with "//" and empty lines skipped, the texts in the ANSI page) and
// answers the provider's look-ups and walks from it, with one current
// position for the address order and one for the name order. Addresses
// are ordered with their numbers by value, names without regard to case.
// The name files of the controllers' programming tools are not read.

class IZPIONProvider;

// Registers the provider's factory in this process.
void RegisterNameFileProvider();
// A new provider (one reference, the caller's).
IZPIONProvider* CreateNameFileProvider();
