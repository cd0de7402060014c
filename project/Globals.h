#pragma once
// Global accessors of the current project's parts that document objects
// need everywhere: the current terminal model, and the terminal that
// objects are checked and converted for during a terminal change.

class Terminal;

// The current project's terminal model; null when there is none.
Terminal* GetTerminal();
// Makes a terminal the current one and answers the previous one. The
// project calls it when it becomes current or changes its terminal;
// document code switches it while it asks what another terminal supports.
Terminal* SetCurrentTerminal(Terminal* terminal);

// The terminal being converted for while a terminal change is in
// progress; null otherwise. The setter stores and answers its argument.
Terminal* GetConversionTerminal();
Terminal* SetConversionTerminal(Terminal* terminal);

class DSetupAlarm;
class DSetupClock;
class DSetupCountry;
class DSetupIndex;
class DSetupOnline;
class DSetupSystemSignals;
class DSetupUI;

// The parts of the current project's terminal setup (GetSetup); null
// without a project, a setup or the part.
DSetupSystemSignals* GetSetupSystemSignals();
DSetupIndex* GetSetupIndex();
DSetupClock* GetSetupClock();
DSetupCountry* GetSetupCountry();
DSetupOnline* GetSetupOnline();
DSetupAlarm* GetSetupAlarm();
DSetupUI* GetSetupUI();
