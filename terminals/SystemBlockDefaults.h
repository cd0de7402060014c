#pragma once
// The default contents of new system blocks: the alarm list block and the
// system-monitor block that a model fills when the project creates them. A
// block gets a title, the labels of its key field, function keys of its own
// and, on the graphic models, the objects drawn around the alarm list or
// the system monitor.
//
// The steps that every model's contents are made of are here; each model
// class picks its contents in its fill operations.

#include <initializer_list>

class DBlock;
class Terminal;

namespace SystemBlockDefaults {

struct KeyAssignment {
    int key;
    int action;
};

// Gives the block its own key n with the action: any definition of key n
// the block had is deleted first and a new default key made.
void AssignKey(DBlock& block, int key, int action);
void AssignKeys(DBlock& block, std::initializer_list<KeyAssignment> keys);
// Deletes every definition of key n of the block.
void RemoveKey(DBlock& block, int key);

// The alarm blocks of the K300 and K600: the title "Alarms" (translated),
// a key field of one line whose upper labels 0 to 5 and lower label 0 are
// empty and whose lower labels 1 to 5 are the five texts, and the keys.
void FillKeyFieldAlarmBlock(DBlock& block, const char* const (&labels)[5], std::initializer_list<KeyAssignment> keys);

// The alarm block of the small text models (K100, K150): the fixed title
// "Alarms", a one-line key field labelled "ACK", "INFO" and "EXIT" in
// places 1 to 3, and acknowledge, info and return on three keys from
// firstKey on.
void FillSmallAlarmBlock(DBlock& block, int firstKey);
// The alarm block of the K200: the fixed title, the labels "ACK", "TIME"
// and "EXIT" in places 0 to 2 (no upper labels), acknowledge, info and
// return on keys 2 to 4.
void FillK200AlarmBlock(DBlock& block);
// The alarm block of the TALVEN 20: the fixed title, "TIME" and "EXIT" in
// places 1 and 2, no key 2, info and return on keys 3 and 4.
void FillTalven20AlarmBlock(DBlock& block);

// ---- graphic system blocks

// The title of every system-monitor block.
extern const char* const kSystemMonitorTitle;

// The alarm blocks of the K700 (with the alarm acknowledge key on the
// first firmware, the alarm info key later) and the K710 (touch keys; a
// second magnifier and zoom-down key on the first firmware): objects
// around the list on the 320 x 240 display, the title and the colour.
void FillK700AlarmBlock(Terminal& model, DBlock& block, bool firstFirmware);
void FillK710AlarmBlock(Terminal& model, DBlock& block, bool firstFirmware);
// The K900 alarm block with its key box of six positions beside the list.
void FillKeyBoxAlarmBlock(Terminal& model, DBlock& block);
// The system monitor beside a key box of so many positions (K900: 6,
// K700: 4) whose keys from firstKey on zoom up and down.
void FillKeyBoxSystemMonitorBlock(Terminal& model, DBlock& block, int positions, int firstKey);
// The system monitor beside a column of touch keys (K710 4.00).
void FillK710SystemMonitorBlock(Terminal& model, DBlock& block);
// The K910's alarm and system-monitor blocks on its 640 x 480 display.
void FillK910AlarmBlock(Terminal& model, DBlock& block);
void FillK910SystemMonitorBlock(Terminal& model, DBlock& block);
// The touch models K610, K615 and K410, landscape or portrait as the model
// is now, in their frame and key colour.
void FillTouchAlarmBlock(Terminal& model, DBlock& block, int color);
void FillTouchSystemMonitorBlock(Terminal& model, DBlock& block, int color);
// Every "page down" touch key of the block that reaches below the display
// ends on its last row.
void LimitPageDownKeys(Terminal& model, DBlock& block);

} // namespace SystemBlockDefaults
