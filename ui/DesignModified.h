#pragma once

// Marks the current design modified without an undo step, for edits the user keeps but does
// not take back (a lamp switched, a cube shown): no undo comes back to the saved design
// after it, so closing or opening another design asks before losing it.
void markDesignModified();
