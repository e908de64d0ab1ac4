#pragma once

// Marks the current design modified without an undo step, for edits the user keeps but does
// not take back (a lamp switched, a cube shown): the main window counts every change of the
// history as a modification, so closing or opening another design asks before losing them.
void markDesignModified();
