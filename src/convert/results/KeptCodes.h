#pragma once

// The codes of the whole class, kept beside the question file ("quiz-codes.txt"): each run adds
// the codes it accepts, so the table and the report always hold every pupil marked so far, however
// the codes came (files, pastes, a second class's chat).

#include "convert/files/TextFile.h"
#include "convert/results/ClassCodes.h"
#include "convert/results/ClassMarking.h"

#include <optional>
#include <string>
#include <vector>

namespace orbelin {

// What the codes given to one run change of the kept ones.
struct ClassUpdate
{
    // The class to keep: the kept pupils in their order, a pupil's newly accepted code in their
    // place, new pupils after them; each line numbered as the kept file is written.
    ClassCodes whole;
    std::uint64_t added = 0;     // pupils new to the class
    std::uint64_t replaced = 0;  // pupils who sent another code than the one kept
    std::uint64_t unchanged = 0; // codes kept already
    // Kept codes the question file now refuses (it changed since): still kept, lines as written.
    std::vector<RefusedCode> keptRefused;

    std::uint64_t accepted() const { return added + replaced + unchanged; }
};

// The kept class with the given codes the marking accepted; the refused ones change nothing.
ClassUpdate updateClass(const ClassCodes& kept, const ClassCodes& given, const MarkedClass& markedGiven);

// The kept file: UTF-8 with a byte-order mark, "Name: CODE" a line (a tab in place of ": " for a
// name that holds a tab), as readClassCodes reads it back.
void writeClassCodes(TextFile& out, const ClassCodes& codes);

// A codes file read through the file layer; none when it holds more than MaxCodesFile.
std::optional<ClassCodes> readCodesFile(const std::string& path, FileSystem& fs);

// The kept codes of a question file's class, from `keptFile`; none kept yet when it is missing.
std::optional<ClassCodes> readKeptCodes(const std::string& keptFile, FileSystem& fs);

// Whether two paths name one file: the same resolved path, or the same file behind links.
bool sameFile(const std::string& a, const std::string& b, FileSystem& fs);

} // namespace orbelin
