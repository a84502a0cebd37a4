#include "convert/results/ResultsOutput.h"

#include "convert/output/SourceText.h"
#include "convert/results/TestKey.h"

#include <optional>

namespace orbelin {

namespace {

class ResultsOutput : public Output
{
public:
    using Writer = void (*)(TextFile&, const ClassMarkingRun&);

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
        if (!m_run.markedAlready) {
            mark();
            m_run.markedAlready = true;
        }
        if (keepsFile()) {
            m_writer(m_file, m_run);
        }
    }

    bool keepsFile() const override { return m_run.update.accepted() > 0; }

private:
    void mark()
    {
        static const ClassCodes none;
        const ClassCodes& given = m_run.codes ? *m_run.codes : none;
        const MarkedClass markedGiven = markClass(m_key->key(), given);
        m_run.update = updateClass(m_run.kept ? *m_run.kept : none, given, markedGiven);
        MarkedClass whole = markClass(m_key->key(), m_run.update.whole);
        m_run.update.keptRefused = std::move(whole.refused);
        whole.refused = markedGiven.refused;
        whole.results.refused = whole.refused.size() + m_run.update.keptRefused.size();
        m_run.marked = std::move(whole);
    }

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
    return std::make_unique<ResultsOutput>(file, run, [](TextFile& out, const ClassMarkingRun& r) {
        writeResultsTable(out, r.marked.results, r.language);
    });
}

std::unique_ptr<Output> resultsReport(TextFile& file, ClassMarkingRun& run)
{
    return std::make_unique<ResultsOutput>(file, run, [](TextFile& out, const ClassMarkingRun& r) {
        writeResultsReport(out, r.marked.results, r.language);
    });
}

std::unique_ptr<Output> resultsCodes(TextFile& file, ClassMarkingRun& run)
{
    return std::make_unique<ResultsOutput>(
        file, run, [](TextFile& out, const ClassMarkingRun& r) { writeClassCodes(out, r.update.whole); });
}

bool resultsConcern(FindingScope scope)
{
    return scope == FindingScope::EveryPage || scope == FindingScope::ModernPage ||
           scope == FindingScope::CarriedPictures;
}

} // namespace orbelin
