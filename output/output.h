// Standard output from the start of a program's run to its end, where it is known whether all
// of it was written.
#pragma once

// First thing in main: a reader of the output that has gone away ends the program, and away
// from a terminal or console what is written waits for the program's own flushes and the close.
void start_output();

// Last thing in main: closes standard output and returns whether everything written to it was
// written. Where it was not (a full disk, a closed or broken output, an I/O error), one line
// on standard error names program and the reason: "parity: cannot write the output: No space
// left on device".
bool output_written(const char *program);
