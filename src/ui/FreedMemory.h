#pragma once
// Memory freed by a large change, given back to the system.
//
// A map's cells are kept in many small blocks. After a change that drops
// many of them (a new floating selection over a large area, a paste), the C
// library keeps the freed blocks for later allocations rather than giving
// them back, so the program's resident memory stays at its height. This
// hands the whole free pages among them back at once.

// Gives the free pages the C library keeps back to the system (nothing
// where the library cannot).
void ReturnFreedMemory();
