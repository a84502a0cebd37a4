#pragma once

#include "convert/output/Output.h"
#include "convert/output/SourceText.h"

#include <optional>

namespace orbelin {

// The shape the exports share: a first pass that learns the whole file's facts (`Reader`, a
// FactsReader or one that learns more), then a second that feeds the `Writer` those facts set up,
// with every question's shape from a pass kept one question in front of it.
// An export says how its writer is made, with whatever comes before it (start), and what comes
// after the writer's end (end).
template <class Reader, class Writer> class FactsThenWriter : public Output
{
public:
    OutputPass nextPass() override
    {
        switch (m_passes++) {
        case 0:
            return {&m_reader};
        case 1:
            m_facts = m_reader.facts();
            start(m_writer);
            return {&*m_writer, false, &m_shapes};
        default:
            return {};
        }
    }
    void finish() override
    {
        m_writer->end();
        end();
    }

protected:
    const Reader& reader() const { return m_reader; }
    const FileFacts& facts() const { return m_facts; }
    const QuestionShapesAhead& shapes() const { return m_shapes; }

private:
    virtual void start(std::optional<Writer>& writer) = 0;
    virtual void end() {}

    Reader m_reader;
    FileFacts m_facts;
    QuestionShapesAhead m_shapes;
    std::optional<Writer> m_writer;
    int m_passes = 0;
};

} // namespace orbelin
