#pragma once
// The registers a block of consecutive controller registers occupies in
// the I/O cross reference: objects that read count registers from a first
// address (a diagram's curve, a numeric table) enter every one of them.

class DBase;
class DIOValue;
class IORefRange;

// Enters the count - 1 registers after first, each the one before advanced
// by one register through the controller driver, as uses of field by
// object. The walk ends at the first address that is invalid, that the
// driver cannot advance or that the cross reference refuses; the answer is
// 0 only after a refusal (the cross reference takes no more entries).
int AddRegisterSpan(IORefRange* range, DBase* object, DIOValue* field, const DIOValue& first, long count);
