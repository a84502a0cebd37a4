#include "ConvertCommand.h"

#include "ConvertArguments.h"
#include "ConvertRuns.h"
#include "FileList.h"
#include "ResultsCommand.h"

namespace orbelin {

int runConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Language language,
                      FileSystem& fs)
{
    using namespace cli;
    const Console console{out, err, language};
    int status = 0;
    const std::optional<Options> options = readArguments(args, console, status);
    if (!options) {
        return status;
    }
    if (options->results) {
        return runResultsCommand(options->paths[0], options->paths[1], console, fs);
    }
    try {
        FileList list(console, fs);
        for (const std::string& path : options->paths) {
            list.add(path);
        }
        return options->check ? runCheck(console, list, fs, options->style) : runConvert(console, list, fs, *options);
    } catch (const OutputError&) {
        err << "orbelin-convert: " << console.words.outputLost;
        return OutputLost;
    }
}

} // namespace orbelin
