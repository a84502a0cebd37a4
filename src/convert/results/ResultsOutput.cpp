#include "convert/results/ResultsOutput.h"

#include "convert/output/SourceText.h"
#include "convert/results/TestKey.h"

#include <optional>

namespace orbelin {

namespace {

class ResultsOutput : public Output
{
public:
    using Writer = void (*)(TextFile&, const ClassResults&, Language);

    ResultsOutput(TextFile& file, ClassMarkingRun& run, Writer writer) : m_file(file), m_run(run), m_writer(writer) {}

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

    void finish() override
    {
        static const ClassCodes none;
        m_run.marked = markClass(m_key->key(), m_run.codes ? *m_run.codes : none);
        m_writer(m_file, m_run.marked.results, m_run.language);
    }

private:
    TextFile& m_file;
    ClassMarkingRun& m_run;
    Writer m_writer;
    int m_passes = 0;
    FactsReader m_facts;
    std::optional<TestKeyReader> m_key;
};

} // namespace

std::unique_ptr<Output> resultsTable(TextFile& file, ClassMarkingRun& run)
{
    return std::make_unique<ResultsOutput>(file, run, writeResultsTable);
}

std::unique_ptr<Output> resultsReport(TextFile& file, ClassMarkingRun& run)
{
    return std::make_unique<ResultsOutput>(file, run, writeResultsReport);
}

bool resultsConcern(FindingScope scope)
{
    return scope == FindingScope::EveryPage || scope == FindingScope::ModernPage ||
           scope == FindingScope::CarriedPictures;
}

} // namespace orbelin
