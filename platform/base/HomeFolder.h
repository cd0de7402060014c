#pragma once
// The account's home folder, for the places the program keeps per-user
// data in.

#include <string>

// $HOME, else the home folder the password database gives the account;
// empty when neither does.
std::string UserHomeFolder();
