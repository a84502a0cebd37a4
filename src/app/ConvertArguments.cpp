#include "ConvertArguments.h"

#include "convert/output/Maker.h"

namespace orbelin::cli {

namespace {

bool exportFormat(const std::string& name, OutputFormat& style)
{
    if (name == "gift") {
        style = OutputFormat::Gift;
    } else if (name == "moodle") {
        style = OutputFormat::Moodle;
    } else if (name == "qti") {
        style = OutputFormat::Qti;
    } else if (name == "scorm") {
        style = OutputFormat::Scorm;
    } else {
        return false;
    }
    return true;
}

bool pageStyle(const std::string& name, OutputFormat& style)
{
    if (name == "classic") {
        style = OutputFormat::Classic;
    } else if (name == "modern") {
        style = OutputFormat::Modern;
    } else {
        return false;
    }
    return true;
}

// Tells a mistake in the arguments; nothing runs.
std::optional<Options> mistake(const Console& console, const std::string& what, int& status)
{
    console.err << "orbelin-convert: " << what << console.words.tryHelp;
    status = Unreadable;
    return std::nullopt;
}

// --help and --version: their text on stdout, and nothing runs.
std::optional<Options> answer(const Console& console, std::string_view text, int& status)
{
    console.out << text;
    status = console.out.flush() ? 0 : OutputLost;
    return std::nullopt;
}

} // namespace

std::optional<Options> readArguments(const std::vector<std::string>& args, const Console& console, int& status)
{
    const Words& w = console.words;
    Options options;
    bool optionsEnded = false;
    bool styleNext = false;
    bool formatNext = false;
    for (const std::string& arg : args) {
        if (styleNext || (!optionsEnded && arg.starts_with("--page="))) {
            const std::string name = styleNext ? arg : arg.substr(7);
            styleNext = false;
            if (!pageStyle(name, options.style)) {
                return mistake(console, fill(w.unknownPageStyle, {name}), status);
            }
        } else if (formatNext || (!optionsEnded && arg.starts_with("--to="))) {
            const std::string name = formatNext ? arg : arg.substr(5);
            formatNext = false;
            if (!exportFormat(name, options.style)) {
                return mistake(console, fill(w.unknownExport, {name}), status);
            }
        } else if (!optionsEnded && arg == "--page") {
            styleNext = true;
        } else if (!optionsEnded && arg == "--to") {
            formatNext = true;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            return answer(console, w.usage, status);
        } else if (!optionsEnded && arg == "--version") {
            return answer(console, "orbelin-convert " + std::string(maker::Version) + '\n', status);
        } else if (!optionsEnded && arg == "--check") {
            options.check = true;
        } else if (!optionsEnded && arg == "--strict") {
            options.strict = true;
        } else if (!optionsEnded && arg == "--shuffle") {
            options.shuffle = true;
        } else if (!optionsEnded && arg == "--shuffle-questions") {
            options.shuffleQuestions = true;
        } else if (!optionsEnded && arg == "--results") {
            options.results = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return mistake(console, fill(w.unknownOption, {arg}), status);
        } else {
            options.paths.push_back(arg);
        }
    }
    if (formatNext) {
        return mistake(console, std::string(w.exportNeeded), status);
    }
    if (styleNext) {
        return mistake(console, std::string(w.pageStyleNeeded), status);
    }
    // The modern page's script puts the answers in order for each pupil, and so does a platform told by
    // its export; GIFT has no place for the choice.
    const bool shuffles = options.style == OutputFormat::Modern || options.style == OutputFormat::Moodle ||
                          options.style == OutputFormat::Qti || options.style == OutputFormat::Scorm;
    if (options.shuffle && !shuffles) {
        return mistake(console, std::string(w.shuffleNeedsModern), status);
    }
    // The questions' order is the page's script's alone: no platform takes it from an export.
    if (options.shuffleQuestions && options.style != OutputFormat::Modern && options.style != OutputFormat::Scorm) {
        return mistake(console, std::string(w.shuffleQuestionsNeedsModern), status);
    }
    if (options.paths.empty()) {
        return mistake(console, std::string(w.noQuestionFile), status);
    }
    if (options.results &&
        (options.paths.size() != 2 || options.check || options.strict || options.style != OutputFormat::Classic)) {
        return mistake(console, std::string(w.resultsArguments), status);
    }
    return options;
}

} // namespace orbelin::cli
