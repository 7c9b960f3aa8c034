#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace kavrel {

// One factor e^(+j*2*pi*k/n) in single precision.
struct TwiddleFactor {
    float re = 0.0f;
    float im = 0.0f;
};

// "twiddle_float_128.h" and its kin for n = 64, 128 and 256; nothing for any other size.
std::optional<std::string> twiddleFileName(int n);

// Fills table[0..n): the angle is taken in double precision and each part rounded to float.
void fillTwiddleTable(std::span<TwiddleFactor> table);

// n/4 lines of four "re,  im," groups separated by tabs, each number "%10.6f"; every line,
// the last included, ends with a comma and LF. Ready to paste into an array initialiser.
std::string twiddleTableText(std::span<const TwiddleFactor> table);

// Fills the first n entries of table and writes them to the file for n in directory, replacing
// an older one. Returns whether the file was written: other sizes, a table shorter than n and a
// file that cannot be created write nothing (start-up goes on without the tables).
bool ExportTwiddleTables(std::span<TwiddleFactor> table, int n,
                         const std::filesystem::path& directory);

}  // namespace kavrel
