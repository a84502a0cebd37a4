#pragma once

#include "Console.h"
#include "FileList.h"

namespace orbelin::cli {

// Checks every file of the list and reports what it finds; the exit status.
int runCheck(const Console& console, const FileList& list, FileSystem& fs, OutputFormat style);
// Converts every file of the list; the exit status.
int runConvert(const Console& console, const FileList& list, FileSystem& fs, const Options& options);

} // namespace orbelin::cli
