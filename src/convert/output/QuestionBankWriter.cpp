#include "convert/output/QuestionBankWriter.h"

#include "convert/output/ModernPhrases.h"

#include <algorithm>

namespace orbelin {

namespace {

// "карта 1.png" as "1.png", "карта.png" as "picture.png": the name's ASCII letters, digits and "-._",
// a run of any other bytes as one "-".
std::string asciiName(std::string_view own)
{
    std::string name;
    for (const char c : own) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (plain) {
            name += c;
        } else if (name.empty() || name.back() != '-') {
            name += '-';
        }
    }
    const std::size_t dot = name.find_last_of('.');
    std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    stem.erase(0, stem.find_first_not_of("-."));
    stem.erase(stem.find_last_not_of('-') + 1);
    return (stem.empty() ? "picture" : stem) + extension;
}

std::string smallLetters(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

const std::string& CarriedPictures::carry(const std::string& path)
{
    auto known = m_names.find(path);
    if (known == m_names.end()) {
        const std::size_t slash = path.find_last_of("/\\");
        const std::string_view file = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
        const std::string own = m_ascii ? asciiName(file) : std::string(file);
        std::string name = own;
        for (std::uint64_t n = 2; m_taken.contains(smallLetters(name)); ++n) {
            name = decimal(n) + "-" + own;
        }
        m_taken.insert(smallLetters(name));
        known = m_names.emplace(path, std::move(name)).first;
    }
    if (std::ranges::find(m_files, known->second, &File::name) == m_files.end()) {
        m_files.push_back({path, known->second});
    }
    return known->second;
}

void appendUrlName(std::string_view name, std::string& out)
{
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex(static_cast<unsigned char>(c), 2);
        }
    }
}

std::string halfDecimalText(std::int64_t billionths)
{
    std::string text = decimalText(billionths / 2);
    if (billionths % 2 == 0) {
        return text;
    }
    // Half a billionth more, away from zero: the tenth decimal.
    if (billionths / 2 == 0 && billionths < 0) {
        text.insert(0, "-");
    }
    std::size_t dot = text.find('.');
    if (dot == std::string::npos) {
        dot = text.size();
        text += '.';
    }
    text.append(9 - (text.size() - dot - 1), '0');
    text += '5';
    return text;
}

std::string shareOfPoint(bool correct, std::uint64_t rightAnswers)
{
    if (!correct) {
        return "-100";
    }
    const std::uint64_t hundredThousandths = (10'000'000 + rightAnswers / 2) / rightAnswers;
    return decimalText(static_cast<std::int64_t>(hundredThousandths) * 10'000);
}

void QuestionBankWriter::Collect::folded(std::string_view bytes)
{
    if (bytes.empty()) {
        return;
    }
    if (!streamed()) {
        m_variant += bytes;
        return;
    }
    m_started = true;
    m_writer.writeVariant(bytes);
}

void QuestionBankWriter::Collect::variantEnd()
{
    if (std::exchange(m_started, false)) {
        m_writer.endVariant();
    }
    if (!m_variant.empty()) {
        variants.push_back(std::move(m_variant));
    }
    m_variant.clear();
}

void VariantsAhead::line(const QuestionLine& line)
{
    if (line.kind == LineKind::Question) {
        completeOne();
        m_answered = false;
    } else if (countsAsAnswer(line) && !std::exchange(m_answered, true) && line.kind == LineKind::CorrectAnswer) {
        m_folder.emplace(m_count, Folding::BlanksOnly);
    }
}

void VariantsAhead::text(std::string_view piece)
{
    if (!m_folder) {
        return;
    }
    m_converted.clear();
    m_out.append(piece, m_converted);
    m_filtered.clear();
    m_xml.append(m_converted, &m_filtered);
    m_folder->feed(m_filtered);
}

void VariantsAhead::lineEnd(const LineFacts&)
{
    if (!m_folder) {
        return;
    }
    m_filtered.clear();
    m_xml.end(&m_filtered);
    m_folder->feed(m_filtered);
    m_folder->end();
    m_folder.reset();
}

void VariantsAhead::completeOne()
{
    m_kept[m_complete % 2] = std::exchange(m_count.variants, 0);
    ++m_complete;
}

QuestionBankWriter::QuestionBankWriter(const FileFacts& facts, const QuestionShapesAhead& shapes,
                                       const SectionMap& sections, const OutputSource& source)
    : m_facts(facts), m_shapes(shapes), m_sections(sections), m_source(source), m_out(facts)
{}

std::string QuestionBankWriter::categoryTitle() const
{
    const ModernPhrases& words = m_facts.cyrillic ? ModernPhrases::russian() : ModernPhrases::english();
    return m_title.empty() && m_sections.hasPools() ? std::string(words.untitled) : m_title;
}

std::string QuestionBankWriter::poolName(std::uint32_t pool, const Section& section) const
{
    const ModernPhrases& words = m_facts.cyrillic ? ModernPhrases::russian() : ModernPhrases::english();
    std::string name = std::string(words.pool) + " " + decimal(pool) + " (" + decimal(section.draw) + " " +
                       std::string(words.of) + " " + decimal(section.count) + ")";
    if (!section.text.empty()) {
        std::string text;
        TextOut convert(m_facts);
        convert.append(section.text, text);
        name += ": " + text;
    }
    return name;
}

const QuestionShape& QuestionBankWriter::shape() const
{
    return m_shapes.shape(m_number);
}

std::string QuestionBankWriter::questionName() const
{
    return (m_facts.cyrillic ? "Вопрос " : "Question ") + decimal(m_number);
}

void QuestionBankWriter::title()
{
    m_out.beginTitle(true);
    m_field = Field::Title;
    beginTitle();
}

// The title without the blanks before and after it (a picture at its start leaves one).
void QuestionBankWriter::writeTitle(std::string_view utf8)
{
    std::string shown;
    for (const char c : utf8) {
        if (c == ' ' || c == '\t') {
            if (m_titleStarted) {
                m_titleBlanks += c;
            }
        } else {
            shown += std::exchange(m_titleBlanks, {});
            shown += c;
            m_titleStarted = true;
        }
    }
    if (!shown.empty()) {
        m_title += shown;
        writeText(shown);
    }
}

void QuestionBankWriter::line(const QuestionLine& line)
{
    m_field = Field::Nothing;
    m_explainer.line(line);
    if (m_explainer.explains()) {
        explanationLine();
        return;
    }
    endAnswer();
    if (isAnswer(line.kind) && !countsAsAnswer(line)) {
        return; // a mark, no answer
    }
    switch (line.kind) {
    case LineKind::Separator:
    case LineKind::Score:
        return;
    case LineKind::Question:
        open(line.question);
        m_skipMark = shape().allThatApply; // "??": the second mark says the kind, the text follows it
        m_field = m_leftOut ? Field::Nothing : Field::Stem;
        return;
    case LineKind::CorrectAnswer:
    case LineKind::PlainAnswer:
        if (!m_open) {
            open(0); // answers above the first question: a question of their own, as on the page
            if (!m_leftOut) {
                fieldEnd(Field::Stem);
            }
        }
        if (!m_leftOut) {
            answer(line.kind == LineKind::CorrectAnswer);
        }
        return;
    }
}

// An explanation line adds a paragraph to its place's explanation, which the format writes where its
// platform keeps it.
void QuestionBankWriter::explanationLine()
{
    if (!m_open) {
        open(0); // above the first question: question 0's, like its answers
        if (!m_leftOut) {
            fieldEnd(Field::Stem);
        }
    }
    const ExplanationPlace place = m_explainer.place(shape());
    if (place.answer == 0) {
        endAnswer();
    }
    if (m_leftOut) {
        return;
    }
    m_explanation = &m_explanations[place.answer];
    m_explanation->emplace_back();
    m_field = Field::Explanation;
}

void QuestionBankWriter::endAnswer()
{
    if (m_answerOpen) {
        m_answerOpen = false;
        fieldEnd(Field::Answer);
    }
}

bool QuestionBankWriter::explained(std::uint64_t answer) const
{
    return m_explanations.contains(answer);
}

std::vector<std::uint64_t> QuestionBankWriter::explainedAnswers() const
{
    std::vector<std::uint64_t> answers;
    for (const auto& [answer, paragraphs] : m_explanations) {
        if (answer > 0) {
            answers.push_back(answer);
        }
    }
    return answers;
}

void QuestionBankWriter::writeExplanation(std::uint64_t answer)
{
    const auto found = m_explanations.find(answer);
    if (found == m_explanations.end()) {
        return;
    }
    bool first = true;
    for (const std::string& paragraph : found->second) {
        if (!std::exchange(first, false)) {
            writeText("<br>");
        }
        m_finder.feed(paragraph, m_images);
        m_finder.lineEnd(m_images);
    }
}

void QuestionBankWriter::open(std::uint64_t number)
{
    endAnswer();
    if (m_open && !m_leftOut) {
        closeQuestion();
    }
    m_explanations.clear();
    m_number = number;
    m_answers = 0;
    if (const std::uint32_t pool = m_sections.poolOf(number); pool != m_pool) {
        m_pool = pool;
        enterPool(pool, m_sections.sectionOf(number));
    }
    m_variants.variants.clear();
    m_open = true;
    m_leftOut = leavesOut(shape());
    if (!m_leftOut) {
        openQuestion();
    }
}

void QuestionBankWriter::answer(bool correct)
{
    ++m_answers;
    switch (shape().kind()) {
    case QuestionKind::Typed:
        if (answers()) {
            openVariants();
        }
        m_folder.emplace(m_variants, Folding::BlanksOnly);
        m_field = Field::TypedAnswer;
        return;
    case QuestionKind::Number:
        return; // its numbers are in its shape
    case QuestionKind::Choice:
    case QuestionKind::AllThatApply:
        openAnswer(correct, m_answers);
        m_field = Field::Answer;
        return;
    }
}

void QuestionBankWriter::text(std::string_view piece)
{
    if (m_field == Field::Nothing || (m_field == Field::Title && m_facts.titleBlank)) {
        return;
    }
    if (m_skipMark) {
        m_skipMark = false;
        piece.remove_prefix(1);
        if (piece.empty()) {
            return;
        }
    }
    if (m_field == Field::Explanation) {
        piece = m_explainer.text(piece);
    }
    m_converted.clear();
    m_out.append(piece, m_converted);
    m_filtered.clear();
    m_xml.append(m_converted, &m_filtered);
    pass(m_filtered);
}

// The text, converted and filtered, to the field it is in.
void QuestionBankWriter::pass(std::string_view utf8)
{
    switch (m_field) {
    case Field::Title:
        writeTitle(utf8);
        break;
    case Field::Stem:
    case Field::Answer:
        m_finder.feed(utf8, m_images);
        break;
    case Field::TypedAnswer:
        m_folder->feed(utf8);
        break;
    case Field::Explanation:
        m_explanation->back() += utf8;
        break;
    case Field::Nothing:
        break;
    }
}

void QuestionBankWriter::lineEnd(const LineFacts&)
{
    m_filtered.clear();
    m_xml.end(&m_filtered);
    if (!m_filtered.empty()) {
        pass(m_filtered);
    }
    switch (m_field) {
    case Field::Title:
        m_out.endTitle();
        break;
    case Field::Stem:
    case Field::Answer:
        m_finder.lineEnd(m_images);
        break;
    case Field::TypedAnswer:
        m_folder->end();
        m_folder.reset();
        break;
    case Field::Explanation:
        // A line of blanks adds nothing (the checker says so); an explanation of blank lines alone is none.
        m_explainer.lineEnd();
        if (m_explainer.blank()) {
            m_explanation->pop_back();
            if (m_explanation->empty()) {
                m_explanations.erase(m_explainer.place(shape()).answer);
            }
        }
        m_field = Field::Nothing;
        return;
    case Field::Nothing:
        return;
    }
    m_skipMark = false;
    if (m_field == Field::Answer) {
        m_field = Field::Nothing;
        m_answerOpen = true; // ended once its explanation lines, if any, have come
        return;
    }
    fieldEnd(std::exchange(m_field, Field::Nothing));
}

void QuestionBankWriter::end()
{
    endAnswer();
    if (m_open && !m_leftOut) {
        closeQuestion();
        m_open = false;
    }
    endQuestions();
}

std::optional<std::string> QuestionBankWriter::pictureFile(const ImageTag& tag) const
{
    const PicturePath path = tag.hasSrc ? picturePath(m_source.questionFile, tag.src()) : PicturePath{};
    if (path.where != PictureWhere::Beside ||
        readPicture(m_source.fs, path.path, false, m_source.questionFile).fault != PictureFault::None) {
        return std::nullopt;
    }
    return path.path;
}

void QuestionBankWriter::writeCarried(const ImageTag& tag, CarriedPictures& pictures, std::string_view folder)
{
    const std::optional<std::string> path = pictureFile(tag);
    if (!path) {
        writeAlt(tag);
        return;
    }
    std::string src(folder);
    appendUrlName(pictures.carry(*path), src);
    std::string written;
    appendWithSrc(tag, src, written);
    writeText(written);
}

void QuestionBankWriter::writeAlt(const ImageTag& tag)
{
    std::string alt;
    for (const char c : tag.alt) {
        if (c == '<') {
            alt += "&lt;";
        } else {
            alt += c;
        }
    }
    writeText(alt);
}

} // namespace orbelin
