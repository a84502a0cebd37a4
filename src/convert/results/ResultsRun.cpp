/*
 * Runs a whole class marking without the conversion driver's outputs: it reads the kept codes and
 * the test key, marks kept and given codes together, and writes three files. KeyReading is an
 * output that writes nothing and serves only to collect the key. Reading and marking are finished
 * before the first file is written, so a failure there leaves the old files alone.
 */
#include "convert/results/ResultsRun.h"

#include "convert/Conversion.h"
#include "convert/files/FilePath.h"
#include "convert/files/TextFileError.h"
#include "convert/read/FileFacts.h"
#include "convert/results/TestKey.h"

#include <optional>

namespace orbelin {

namespace {

// The key's two passes: the file's facts (its encoding), then what marking needs.
class KeyReading : public Output
{
public:
    OutputPass nextPass() override
    {
        switch (m_passes++) {
        case 0:
            return {&m_facts};
        case 1:
            m_key.emplace(m_facts.facts());
            return {&*m_key};
        default:
            return {};
        }
    }
    void finish() override {}

    // To be called only after both passes have run: until the second one is set up, m_key is
    // empty.
    const TestKey& key() const { return m_key->key(); }

private:
    int m_passes = 0;
    FactsReader m_facts;
    std::optional<TestKeyReader> m_key;
};

// The name comes back only when creating, writing and closing have all gone through without
// throwing, so a name in ResultsFiles stands for a finished file.
template <typename Write> std::string writeFile(const std::string& name, FileSystem& fs, Write write)
{
    TextFile out = TextFile::create(name, fs);
    write(out);
    out.close();
    return name;
}

} // namespace

TestKey readTestKey(const std::string& questionFile, FileSystem& fs)
{
    KeyReading reading;
    readQuestionFile(questionFile, fs, reading);
    // Returned as a copy, since `reading` and the key inside it end with this function.
    return reading.key();
}

// Marks twice: first the given codes alone, to learn which may enter the class, then the merged
// class, to get everyone's results under the present key.
MarkedRun markRun(const TestKey& key, const ClassCodes& given, const ClassCodes& kept)
{
    MarkedRun run;
    const MarkedClass markedGiven = markClass(key, given);
    run.update = updateClass(kept, given, markedGiven);
    MarkedClass whole = markClass(key, run.update.whole);
    // Moved out first, because the next line replaces this list with the given codes' refusals.
    // With 2 given and 1 kept refused, the total below is 3.
    run.update.keptRefused = std::move(whole.refused);
    whole.refused = markedGiven.refused;
    whole.results.refused = whole.refused.size() + run.update.keptRefused.size();
    run.marked = std::move(whole);
    return run;
}

ClassResultsRun writeClassResults(const std::string& questionFile, const ClassCodes& given, Language language,
                                  FileSystem& fs)
{
    const std::string keptFile = keptCodesName(questionFile);
    const std::optional<ClassCodes> kept = readKeptCodes(keptFile, fs);
    // None here means a kept file over the limit, while a missing one gives an empty class. Going
    // on as if nothing were kept would replace the file with the new codes alone.
    if (!kept) {
        throw TextFileError(oscode::FileTooLarge, FileOp::Read, keptFile);
    }
    ClassResultsRun run{markRun(readTestKey(questionFile, fs), given, *kept), {}};
    if (run.marking.update.accepted() == 0) {
        // The file names are still empty here, so written() is false.
        return run; // nothing to add: yesterday's files stay
    }
    const MarkedRun& marking = run.marking;
    run.files.codes = writeFile(keptFile, fs, [&](TextFile& out) { writeClassCodes(out, marking.update.whole); });
    run.files.table = writeFile(resultsTableName(questionFile), fs,
                                [&](TextFile& out) { writeResultsTable(out, marking.marked.results, language); });
    run.files.report = writeFile(resultsReportName(questionFile), fs,
                                 [&](TextFile& out) { writeResultsReport(out, marking.marked.results, language); });
    return run;
}

std::string keptCodesName(const std::string& questionFile)
{
    return withExtension(questionFile, "-codes.txt");
}

std::string resultsTableName(const std::string& questionFile)
{
    return withExtension(questionFile, "-results.csv");
}

std::string resultsReportName(const std::string& questionFile)
{
    return withExtension(questionFile, "-results.htm");
}

// The kept codes file is not among those tested, so naming it as the codes file gives false.
bool isResultsFile(const std::string& codesFile, const std::string& questionFile, FileSystem& fs)
{
    return sameFile(codesFile, resultsTableName(questionFile), fs) ||
           sameFile(codesFile, resultsReportName(questionFile), fs);
}

} // namespace orbelin
