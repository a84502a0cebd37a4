#include "ConvertCommand.h"

#include "Maker.h"
#include "TextFileError.h"
#include "Txt2Htm.h"

#include <ostream>

namespace orbelin {

namespace {

constexpr const char* Usage = R"(Usage: orbelin-convert FILE...

Turns each question file into a test page: an HTML file beside it whose name is the
question file's with its last three characters replaced by "htm" (quiz.txt gives quiz.htm).
Prints the path of each page written. A file that fails is reported on stderr and the
others are still converted; the exit status is 1 if any file failed.

Options:
  --help      show this text
  --version   show the version
)";

} // namespace

int runConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            out << Usage;
            return 0;
        } else if (!optionsEnded && arg == "--version") {
            out << "orbelin-convert " << maker::Version << '\n';
            return 0;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            err << "orbelin-convert: unknown option " << arg << "\n" << "Try 'orbelin-convert --help'.\n";
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        err << "orbelin-convert: no question file given\n" << "Try 'orbelin-convert --help'.\n";
        return 2;
    }

    int status = 0;
    for (const std::string& file : files) {
        try {
            out << Txt2Htm(file, {.lineEnds = LineEnds::AsLoaded}) << '\n';
        } catch (const TextFileError& e) {
            err << file << ": " << e.what() << '\n';
            status = 1;
        }
    }
    return status;
}

} // namespace orbelin
