// Reads an answer from a C stream as scanf's "%d" and "%lf" read it: the same white space
// skipped, the same characters consumed, the same character left for the next read. Unlike
// scanf, neither keeps the whole answer, so no answer, however long, can grow the memory used.
#pragma once

#include <cstdio>

// Returns false, storing nothing, where the conversion fails (no number where one must start,
// or the end of the input). A value beyond the int range is stored as the nearest int of the
// same parity; within it, the value is what "%d" gives.
bool read_integer(std::FILE *in, int *number);

// Returns false, storing nothing, where the conversion fails. The value is bit for bit what
// strtod gives for the characters consumed.
bool read_real(std::FILE *in, double *number);
