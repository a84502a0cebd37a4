#pragma once

// The question rules: follows the classified lines of a reading pass, a question at a time, and
// finds what makes a page score otherwise than its author expects.

#include "convert/check/CheckSupport.h"
#include "convert/check/EncodingMix.h"
#include "convert/check/ScoreBands.h"
#include "convert/read/Explanations.h"
#include "convert/read/QuestionKind.h"
#include "convert/read/QuestionPass.h"
#include "convert/read/Sections.h"

#include <vector>

namespace orbelin::check {

class QuestionRules : public LineConsumer
{
public:
    QuestionRules(CheckReport& report, Language language, CheckTarget target = CheckTarget::Pages)
        : m_report(report), m_language(language), m_target(target), m_encoding(language)
    {}

    void title() override;
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;
    // After the last line.
    void finish();

private:
    // Answers on consecutive lines: a question of any length, or a whole file of answers, takes a few runs.
    struct Run
    {
        Number firstLine = 0;
        Number firstPlace = 0; // 0 for the question's first answer
    };
    // A correct answer whose scoring line points past it, settled once the question's length is known.
    struct Pending
    {
        Number line = 0;
        Number index = 0;
    };
    // What the current line's text is read for.
    enum class Reading { Nothing, Title, Blanks, Band };
    bool m_sawBand = false; // the exports' loss of bands is said once, at the first
    static constexpr std::size_t NamedSeparators = 5;

    const char* say(const char* russian, const char* english) const
    {
        return orbelin::say(m_language, russian, english);
    }
    void add(Number line, Severity severity, std::string message)
    {
        m_report.add({line, severity, std::move(message)});
    }
    // An error of the classic page's numbering of answers (see FindingScope::ClassicNumbering).
    void addClassicError(Number line, std::string message)
    {
        m_report.add({line, Severity::Error, std::move(message), FindingScope::ClassicNumbering});
    }

    // What the classic page makes otherwise than meant of a kind only the modern page knows.
    void addClassicWarning(Number line, std::string message)
    {
        m_report.add({line, Severity::Warning, std::move(message), FindingScope::ClassicNumbering});
    }

    // What an export for a learning platform loses or changes (see FindingScope::ExportLoss).
    void addExportLoss(Number line, std::string message)
    {
        m_report.add({line, Severity::Warning, std::move(message), FindingScope::ExportLoss});
    }

    // What the modern page alone does (see FindingScope::ModernPage).
    void addModern(Number line, Severity severity, std::string message)
    {
        m_report.add({line, severity, std::move(message), FindingScope::ModernPage});
    }

    void readBand();
    void checkSeparator(const QuestionLine& line);
    void checkAnswer(const QuestionLine& line);
    void readBlanks(std::string_view piece);
    void checkBlankBeforeMarker(char marker);
    void checkCorrectAnswer(const QuestionLine& line, Number place);
    void closeQuestion();
    void checkQuestionShape();
    void checkSections();
    void checkExportShape();
    void checkModernKind();
    void checkNumberAnswer(Number line, const NumberAnswer& number);
    void checkExplanation(const QuestionLine& line);
    void checkBlankExplanation();
    void checkExplainedText();
    void settleCorrectAnswers();
    Number answerLine(Number place) const;

    CheckReport& m_report;
    Language m_language;
    CheckTarget m_target;
    EncodingMix m_encoding;
    // The current line.
    Number m_line = 0;
    bool m_separator = false;
    Reading m_reading = Reading::Nothing;
    char m_firstBlank = 0; // a plain answer's first byte, while only blanks have come
    ScoreBandReader m_band;
    // The current question; while m_questionLine is 0, the answers before the first question.
    Number m_questionLine = 0;
    Number m_answers = 0;
    Number m_lastAnswerLine = 0;
    bool m_hasCorrect = false;
    QuestionTally m_tally;
    QuestionShapeReader m_shape; // the kind the modern page gives the question
    ExplanationReader m_explainer;
    Number m_explainedLine = 0; // the question's first "!" line
    SectionList m_sections;
    std::vector<bool> m_answerless; // by question number: nothing to answer
    std::vector<Run> m_runs;
    std::vector<Pending> m_pending;
    Number m_separators = 0;               // separator lines after the question's first answer
    std::vector<Number> m_firstSeparators; // the first NamedSeparators of them
    // A title typed on line 2 below an empty line 1 (a fresh window's pane starts with one).
    bool m_titleEmpty = true;
    bool m_textOnLine2 = false;
    // The score bands.
    Number m_scoreLines = 0;
    bool m_bandsAreNumbers = true;
    Number m_scored = 0;              // questions that score, the answers above the first one included
    std::vector<Number> m_poolScored; // of them, in each pool, by the section's index
    std::vector<Band> m_bands;
};

} // namespace orbelin::check
