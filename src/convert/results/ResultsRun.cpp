#include "convert/results/ResultsRun.h"

#include "convert/Conversion.h"
#include "convert/files/TextFileError.h"

namespace orbelin {

namespace {

std::string writeOne(const std::string& questionFile, PageStyle style, ClassMarkingRun& run, FileSystem& fs)
{
    ConvertOptions options;
    options.fileSystem = &fs;
    options.results = &run;
    options.style = style;
    return Txt2Htm(questionFile, options);
}

} // namespace

std::string keptCodesName(const std::string& questionFile)
{
    return outputName(questionFile, PageStyle::ResultsCodes);
}

ResultsFiles writeClassResults(const std::string& questionFile, ClassMarkingRun& run, FileSystem& fs)
{
    const std::string keptFile = keptCodesName(questionFile);
    const std::optional<ClassCodes> kept = readKeptCodes(keptFile, fs);
    if (!kept) {
        throw TextFileError(oscode::FileTooLarge, FileOp::Read, keptFile);
    }
    // The kept codes live here: the run holds them only while it is marked.
    struct KeptFor
    {
        ClassMarkingRun& run;
        ~KeptFor() { run.kept = nullptr; }
    } keptFor{run};
    run.kept = &*kept;
    ResultsFiles files;
    files.codes = writeOne(questionFile, PageStyle::ResultsCodes, run, fs);
    if (files.written()) {
        files.table = writeOne(questionFile, PageStyle::ResultsTable, run, fs);
        files.report = writeOne(questionFile, PageStyle::ResultsReport, run, fs);
    }
    return files;
}

bool isResultsFile(const std::string& codesFile, const std::string& questionFile, FileSystem& fs)
{
    return sameFile(codesFile, outputName(questionFile, PageStyle::ResultsTable), fs) ||
           sameFile(codesFile, outputName(questionFile, PageStyle::ResultsReport), fs);
}

} // namespace orbelin
