#pragma once

#include <string>
#include <vector>

namespace orbelin {

// The program's arguments after its name, in UTF-8. On Windows they are taken from the UTF-16
// command line, so any name reaches the program, not only those of the ANSI code page.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// While it exists, stdout and stderr take UTF-8 as it is: a Windows console shows it (its output
// code page is UTF-8 meanwhile), files and pipes get the bytes unchanged, "\n" without a CR.
// Nothing to do elsewhere.
class Utf8Output
{
public:
    Utf8Output();
    ~Utf8Output();
    Utf8Output(const Utf8Output&) = delete;
    Utf8Output& operator=(const Utf8Output&) = delete;

private:
    unsigned m_savedCodePage = 0;
};

} // namespace orbelin
