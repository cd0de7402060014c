#pragma once
// The references between blocks go to the block diagram of the block
// manager, which the editors own. Document objects report each reference
// through here; the editors enter the routine that adds it to their
// diagram. Without a routine the references go nowhere.
//
// Reference kinds: 1 a jump object, 2 a key or macro step that jumps to a
// block, 3 a key whose address is shown by a block, 4 a touch key that
// jumps to a block, 5 a touch key whose address is shown by a block. Global
// keys use the source number 0xFFFF.

class BlockDiagram;
class DBase;

using BlockReferenceAdder = void (*)(BlockDiagram* diagram, unsigned source, unsigned target, int kind, DBase* object);

// Answers the routine entered before.
BlockReferenceAdder SetBlockReferenceAdder(BlockReferenceAdder adder);
void AddBlockReference(BlockDiagram* diagram, unsigned source, unsigned target, int kind, DBase* object);
