#include "convert/results/TestKey.h"

#include "convert/text/ByteSearch.h"

#include <algorithm>

namespace orbelin {

namespace {

// Enough of a question's or an answer's text to name it in the report.
constexpr std::size_t ShortText = 120;

// Cuts UTF-8 text to at most `size` bytes, never inside a character.
void cutShort(std::string& text, std::size_t size)
{
    if (text.size() <= size) {
        return;
    }
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) {
        --size;
    }
    text.resize(size);
    text += "…";
}

std::string trimmed(const std::string& text)
{
    return std::string(trimBlanks(text));
}

} // namespace

AnswerSlot KeyQuestion::slot() const
{
    if (answers.empty()) {
        return {AnswerSlot::Kind::None, 0, pool};
    }
    switch (kind) {
    case QuestionKind::Typed:
        return {AnswerSlot::Kind::Typed, 1, pool};
    case QuestionKind::Number:
        return {AnswerSlot::Kind::Number, 1, pool};
    case QuestionKind::AllThatApply:
    case QuestionKind::Choice:
        break;
    }
    std::uint64_t largest = 0;
    for (const KeyAnswer& answer : answers) {
        largest = std::max(largest, answer.number);
    }
    return {kind == QuestionKind::AllThatApply ? AnswerSlot::Kind::AllThatApply : AnswerSlot::Kind::Choice, largest,
            pool};
}

bool KeyQuestion::scores() const
{
    if (answers.empty()) {
        return false;
    }
    return std::any_of(answers.begin(), answers.end(), [](const KeyAnswer& answer) { return answer.correct; });
}

std::vector<AnswerSlot> TestKey::slots() const
{
    std::vector<AnswerSlot> slots;
    for (const KeyQuestion& question : questions) {
        slots.push_back(question.slot());
    }
    return slots;
}

std::vector<QuestionPrint> TestKey::prints() const
{
    std::vector<QuestionPrint> prints;
    for (const KeyQuestion& question : questions) {
        prints.push_back({question.kind, question.answers.size(), question.wording, question.pool});
    }
    return prints;
}

CodeTest codeTestOf(const std::vector<KeyQuestion>& questions)
{
    std::vector<QuestionPrint> prints;
    KeyPrint key;
    for (const KeyQuestion& question : questions) {
        prints.push_back({question.kind, question.answers.size(), question.wording, question.pool});
        if (question.answers.empty()) {
            continue;
        }
        key.question(question.number);
        for (const KeyAnswer& answer : question.answers) {
            if (answer.correct && question.kind != QuestionKind::Typed && question.kind != QuestionKind::Number) {
                key.right(answer.number);
            }
        }
        for (const std::string& variant : question.variants) {
            key.variant(variant);
        }
        if (question.range) {
            key.range(*question.range);
        }
    }
    return {identityOf(prints), key.value()};
}

TestKeyReader::TestKeyReader(const FileFacts& facts) : m_convert(facts) {}

void TestKeyReader::title()
{
    m_reading = Reading::Title;
    m_convert.beginTitle(true);
}

void TestKeyReader::line(const QuestionLine& line)
{
    if (line.kind == LineKind::Question) {
        endQuestion();
        m_question.number = line.question;
    }
    m_shape.line(line);
    m_sections.line(line);
    m_tags = {};
    m_reading = Reading::Nothing;
    if (line.kind == LineKind::Question) {
        m_reading = Reading::Question;
        m_wording.emplace();
    } else if (countsAsAnswer(line)) {
        m_question.answers.push_back({m_question.answers.size() + 1, line.kind == LineKind::CorrectAnswer, {}});
        m_reading = Reading::Answer;
        if (m_question.answers.size() == 1) {
            m_variants = {};
            m_folder.emplace(m_variants);
        }
    } else if (line.kind == LineKind::Score) {
        m_band = {};
        m_bandText.clear();
        m_bandColon = false;
        m_reading = Reading::Band;
    }
}

void TestKeyReader::keep(std::string_view piece, std::string& into)
{
    if (into.size() > ShortText) {
        return;
    }
    for (const char c : piece) {
        if (m_tags.shows(c)) {
            into += c;
        }
    }
}

void TestKeyReader::text(std::string_view piece)
{
    m_shape.text(piece);
    m_sections.text(piece);
    std::string converted;
    m_convert.append(piece, converted);
    switch (m_reading) {
    case Reading::Title:
        keep(converted, m_key.title);
        break;
    case Reading::Question:
        keep(converted, m_question.text);
        m_wording->feed(converted);
        break;
    case Reading::Answer:
        keep(converted, m_question.answers.back().text);
        if (m_question.answers.size() == 1 && m_folder) {
            m_folder->feed(converted);
        }
        break;
    case Reading::Band:
        m_band.feed(piece);
        if (!m_bandColon) {
            const std::size_t colon = converted.find(':');
            if (colon == std::string::npos) {
                break;
            }
            m_bandColon = true;
            converted.erase(0, colon + 1);
        }
        keep(converted, m_bandText);
        break;
    case Reading::Nothing:
        break;
    }
}

void TestKeyReader::lineEnd(const LineFacts& facts)
{
    m_shape.lineEnd();
    m_sections.lineEnd(facts);
    if (m_reading == Reading::Title) {
        m_convert.endTitle();
        m_key.title = trimmed(m_key.title);
        cutShort(m_key.title, ShortText);
    }
    if (m_reading == Reading::Answer && m_question.answers.size() == 1 && m_folder) {
        m_folder->end();
        m_folder.reset();
    }
    if (m_reading == Reading::Band) {
        if (const std::optional<ScoreRange> range = m_band.range()) {
            std::string text = trimmed(m_bandText);
            cutShort(text, ShortText);
            m_key.bands.push_back({*range, text});
        }
    }
    m_reading = Reading::Nothing;
}

void TestKeyReader::fileEnd(const ByteFacts& facts)
{
    endQuestion();
    m_sections.fileEnd(facts);
    for (KeyQuestion& question : m_key.questions) {
        question.pool = m_sections.map().poolOf(question.number);
    }
    m_key.test = codeTestOf(m_key.questions);
}

void TestKeyReader::endQuestion()
{
    KeyQuestion& question = m_question;
    question.kind = m_shape.shape().kind();
    if (m_wording) {
        question.wording = m_wording->value();
        m_wording.reset();
    }
    if (question.kind == QuestionKind::AllThatApply && question.text.starts_with('?')) {
        question.text.erase(0, 1); // the marker's second "?"
    }
    question.text = trimmed(question.text);
    cutShort(question.text, ShortText);
    for (KeyAnswer& answer : question.answers) {
        answer.text = trimmed(answer.text);
        cutShort(answer.text, ShortText);
    }
    if (question.kind == QuestionKind::Typed) {
        m_variants.variants.pop_back(); // the empty one after the last variant's end
        question.variants = std::move(m_variants.variants);
    }
    if (question.kind == QuestionKind::Number) {
        question.range = m_shape.shape().number;
    }
    m_key.questions.push_back(std::move(question));
    m_question = {};
}

} // namespace orbelin
