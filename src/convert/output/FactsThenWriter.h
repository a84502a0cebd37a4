#pragma once

#include "convert/output/Output.h"
#include "convert/output/TextOut.h"

#include <optional>

namespace orbelin {

// The shape the exports share: a first pass that learns the whole file's facts (`Reader`, a
// FactsReader or one that learns more), then a second that feeds the `Writer` those facts set up,
// with every question's shape from a pass kept one question in front of it (and whatever more of each
// question the export asks that pass for, alsoAhead).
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
            m_ahead.also = alsoAhead();
            return {&*m_writer, false, &m_ahead};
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
    // The shapes, and what else the pass ahead tells.
    struct Ahead : LineConsumer
    {
        explicit Ahead(QuestionShapesAhead& s) : shapes(s) {}
        void title() override
        {
            each([](LineConsumer& c) { c.title(); });
        }
        void line(const QuestionLine& line) override
        {
            each([&](LineConsumer& c) { c.line(line); });
        }
        void text(std::string_view piece) override
        {
            each([&](LineConsumer& c) { c.text(piece); });
        }
        void lineEnd(const LineFacts& facts) override
        {
            each([&](LineConsumer& c) { c.lineEnd(facts); });
        }
        void fileEnd(const ByteFacts& facts) override
        {
            each([&](LineConsumer& c) { c.fileEnd(facts); });
        }
        template <class Event> void each(Event event)
        {
            event(shapes);
            if (also) {
                event(*also);
            }
        }
        QuestionShapesAhead& shapes;
        LineConsumer* also = nullptr;
    };

    virtual void start(std::optional<Writer>& writer) = 0;
    // Another consumer for the pass ahead, once start() has set the writer up.
    virtual LineConsumer* alsoAhead() { return nullptr; }
    virtual void end() {}

    Reader m_reader;
    FileFacts m_facts;
    QuestionShapesAhead m_shapes;
    Ahead m_ahead{m_shapes};
    std::optional<Writer> m_writer;
    int m_passes = 0;
};

} // namespace orbelin
