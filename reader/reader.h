// Reads an answer from a C stream as C's scanf "%d" and "%lf" read it: the same white space
// skipped, the same characters consumed, the same character left for the next read. Unlike
// scanf, neither keeps the whole answer, so no answer, however long, can grow the memory used.
// Once the stream's end-of-file or error indicator is set, both fail at once and read nothing,
// whatever the C runtime would do.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstdio>

// The programs that read real values compute with them as double, rounding every operation
// to double: a wider evaluation keeps results finite that double makes infinite.
#if FLT_EVAL_METHOD != 0 && FLT_EVAL_METHOD != 1
#error "double expressions are evaluated wider than double here: on 32-bit x86 build with -msse2 -mfpmath=sse"
#endif

// Returns false, storing nothing, where the conversion fails (no number where one must start,
// or the end of the input). A value beyond the int range is stored as the nearest int of the
// same parity; within it, the value is what "%d" gives.
bool read_integer(std::FILE *in, int *number);

// Returns false, storing nothing, where the conversion fails. The value is the double nearest
// to the characters consumed, ties to even, on every platform.
bool read_real(std::FILE *in, double *number);
