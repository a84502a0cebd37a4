#include "convert/output/ModernPage.h"

#include "convert/output/Maker.h"
#include "convert/output/ModernPhrases.h"
#include "convert/output/TextOut.h"
#include "convert/read/Explanations.h"
#include "convert/read/Pictures.h"
#include "convert/read/QuestionKind.h"
#include "convert/read/QuestionModel.h"
#include "convert/read/QuestionPass.h"
#include "convert/read/TestIdentity.h"
#include "convert/text/ByteSearch.h"
#include "convert/text/Encoding.h"
#include "convert/text/PageHash.h"
// The page's style sheet and script, embedded from modern/ when building: everything the page needs
// comes with it, no fonts, scripts or pictures from elsewhere.
#include "convert/output/modern/explanations.css.h"
#include "convert/output/modern/page.css.h"
#include "convert/output/modern/page.js.h"
#include "convert/output/modern/pure.js.h"
#include "convert/output/modern/sections.js.h"

#include <charconv>
#include <memory>
#include <optional>
#include <utility>

namespace orbelin {

namespace {

// The page's key hash, as eight hexadecimal digits.
class KeyHash
{
public:
    void feed(std::string_view bytes) { m_hash.feed(bytes); }
    std::string value() const { return hex(m_hash.value(), 8); }

private:
    PageHash m_hash;
};

// A typed answer's keys, one per variant: its folded text hashed behind the question's salted prefix.
// The variants go on to the key's print as they come.
class TypedKeys : public FoldedVariants
{
public:
    TypedKeys(std::string prefix, std::string& keys, KeyPrint& print)
        : m_prefix(std::move(prefix)), m_keys(keys), m_print(print)
    {
        restart();
    }
    void folded(std::string_view bytes) override
    {
        m_hash.feed(bytes);
        m_print.variantPart(bytes);
        m_empty = false;
    }
    void variantEnd() override
    {
        if (!m_empty) {
            m_keys += m_keys.empty() ? "" : " ";
            m_keys += m_hash.value();
        }
        m_print.variantEnd();
        restart();
    }

private:
    void restart()
    {
        m_hash = {};
        m_hash.feed(m_prefix);
        m_empty = true;
    }

    std::string m_prefix;
    std::string& m_keys;
    KeyPrint& m_print;
    KeyHash m_hash;
    bool m_empty = true;
};

// The kind of a question other than a choice, for the script.
std::string_view kindName(QuestionKind kind)
{
    switch (kind) {
    case QuestionKind::AllThatApply:
        return "\" data-orbelin-kind=\"all";
    case QuestionKind::Typed:
        return "\" data-orbelin-kind=\"typed";
    case QuestionKind::Number:
        return "\" data-orbelin-kind=\"number";
    case QuestionKind::Choice:
        break;
    }
    return "";
}

// The browser tab's title: the title line read once more, on its own, since the page shows it twice
// with the whole style sheet between them.
class TabTitleWriter : public LineConsumer
{
public:
    explicit TabTitleWriter(TextOut& out) : m_out(out) {}
    void title() override { m_out.beginTitle(true); }
    void text(std::string_view piece) override { m_out.write(piece); }
    void lineEnd(const LineFacts&) override { m_out.endTitle(); }

private:
    TextOut& m_out;
};

// The teacher's pictures carried in the page: a relative src becomes a data: URI of the file beside
// the question file, so the page still needs nothing else; a picture the page cannot carry leaves
// its alt text in its place (the checker says why). Other URLs stay as written.
class PictureEmbedder : private ImageTagFinder::Sink
{
public:
    explicit PictureEmbedder(const OutputSource& source) : m_fs(source.fs), m_questionFile(source.questionFile) {}

    // Appends the text, its pictures embedded, to `out`.
    void feed(std::string_view text, std::string& out)
    {
        m_out = &out;
        m_finder.feed(text, *this);
    }
    void lineEnd(std::string& out)
    {
        m_out = &out;
        m_finder.lineEnd(*this);
    }

private:
    void text(std::string_view text) override { *m_out += text; }
    void image(const ImageTag& tag) override;
    bool embed(const ImageTag& tag);

    FileSystem& m_fs;
    std::string m_questionFile;
    ImageTagFinder m_finder;
    std::string* m_out = nullptr;
};

void PictureEmbedder::image(const ImageTag& tag)
{
    if (embed(tag)) {
        return;
    }
    for (const char c : tag.alt) {
        if (c == '<') {
            *m_out += "&lt;";
        } else {
            *m_out += c;
        }
    }
}

// False when the tag is to be replaced by its alt text.
bool PictureEmbedder::embed(const ImageTag& tag)
{
    const PicturePath path = tag.hasSrc ? picturePath(m_questionFile, tag.src()) : PicturePath{};
    if (path.where == PictureWhere::LeftAsWritten) {
        *m_out += tag.whole;
        return true;
    }
    if (path.where == PictureWhere::Outside) {
        return false;
    }
    const Picture picture = readPicture(m_fs, path.path, true, m_questionFile);
    if (picture.fault != PictureFault::None) {
        return false;
    }
    std::string uri;
    appendDataUri(picture, uri);
    appendWithSrc(tag, uri, *m_out);
    return true;
}

// The second pass: the page itself, a line of the question file at a time.
class ModernWriter : public LineConsumer
{
public:
    ModernWriter(PageOut page, const FileFacts& facts, const QuestionShapesAhead& shapes, const SectionMap& sections,
                 const OutputSource& source, std::string_view moreScript)
        : m_page(page), m_facts(facts), m_shapes(shapes), m_sections(sections),
          m_words(facts.cyrillic ? ModernPhrases::russian() : ModernPhrases::english()), m_out(m_page, facts),
          m_prefix("o" + facts.salt + "-"), m_moreScript(moreScript), m_shuffle(source.shuffle),
          m_shuffleQuestions(source.shuffleQuestions), m_pictures(source)
    {}

    // The page up to the tab's title, which the caller writes.
    void beginHead();
    // The rest of the head, up to the main heading, which the pass's title line gives.
    void endHead();

    void title() override;
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;
    void end();

    TextOut& out() { return m_out; }

private:
    // Where the current line's text goes.
    enum class TextGoes { Nowhere, ToTitle, ToQuestion, ToAnswer, ToKey, ToBands, ToExplanation };

    void openQuestion();
    void writeSection();
    void closeQuestion();
    void answer(const QuestionLine& line);
    void choice(const QuestionLine& line, std::string_view type);
    void field(const QuestionShape& shape);
    void typedKey(std::string_view piece);
    void endKey();
    void explanationLine();
    void endExplanationLine();
    void openExplanation(std::uint64_t answer);
    void closeAnswerExplanation();
    const QuestionShape& shape() const;
    void addPrint();
    void writePupil();
    void writeProgress();
    void writeActions();
    void writeBands();
    void writeFooter();
    void writeScript();
    void writeTestIdentity();
    // An id or a radio group's name of the page's own, `P-` plus `name`: P holds the salt, so no
    // teacher's markup in the question file can carry the same.
    std::string own(std::string_view name) const;

    PageOut m_page;
    const FileFacts& m_facts;
    const QuestionShapesAhead& m_shapes; // from a pass one question ahead
    const SectionMap& m_sections;
    const ModernPhrases& m_words;
    TextOut m_out;
    std::string m_prefix;
    std::string_view m_moreScript;
    bool m_shuffle;
    bool m_shuffleQuestions;
    PictureEmbedder m_pictures;
    std::string m_converted; // the current piece of text as UTF-8
    std::string m_text;      // the same, its pictures embedded
    TextGoes m_textGoes = TextGoes::Nowhere;
    std::string m_bands;
    std::size_t m_bandStart = 0; // where the current score line's text begins in m_bands
    ScoreBandReader m_band;      // the current score line's range, read as the checker reads it
    std::string m_keys;          // the current question's keys, one per answer marked "+"
    std::string m_accepted;      // a number answer's range, which no hash can stand for
    std::optional<TypedKeys> m_typedKeys;
    std::optional<TypedAnswerFolder> m_folder;
    std::uint32_t m_wordingValue = 0; // the current question's WordingHash, for the code's test
    std::optional<WordingHash> m_wording;
    IdentityBuilder m_identity;
    KeyPrint m_keyPrint;
    bool m_skipMark = false;
    bool m_open = false;
    std::uint64_t m_question = 0;
    QuestionTally m_tally; // the current question's answers
    ExplanationReader m_explainer;
    ExplanationPlace m_place;         // of the current explanation line
    std::string m_explanationLine;    // its text, its pictures embedded, until it is known not blank
    std::string m_explanation;        // the question's own explanation, shown under its verdict
    bool m_answerExplanation = false; // an answer's explanation is open, under its answer
};

void ModernWriter::beginHead()
{
    m_page.writeLine("<!DOCTYPE html>");
    m_page.write("<html lang=\"");
    m_page.write(m_words.lang);
    m_page.writeLine("\">");
    m_page.writeLine("<head>");
    m_page.writeLine("<meta charset=\"utf-8\">");
    m_page.writeLine("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    m_page.write("<meta name=\"generator\" content=\"Orbelin ");
    m_page.write(maker::Version);
    m_page.writeLine("\">");
    m_page.write("<title>");
    if (m_facts.tabTitleBlank) {
        m_page.write(m_words.untitled);
    }
}

void ModernWriter::endHead()
{
    m_page.writeLine("</title>");
    m_page.writeLine("<style>");
    writeLines(m_page, embedded::PageCss);
    if (m_facts.explained) {
        writeLines(m_page, embedded::ExplanationsCss);
    }
    m_page.writeLine("</style>");
    m_page.writeLine("</head>");
    m_page.writeLine("<body>");
    // The script puts each pupil's answers in an order of their own where asked.
    m_page.write(m_shuffle ? "<main data-orbelin-order=\"shuffled\"" : "<main");
    m_page.writeLine(m_shuffleQuestions ? " data-orbelin-questions=\"shuffled\">" : ">");
}

void ModernWriter::title()
{
    m_page.write("<h1>");
    if (m_facts.titleBlank) {
        m_page.write(m_words.untitled);
    }
    m_out.beginTitle(false);
    m_textGoes = TextGoes::ToTitle;
}

void ModernWriter::line(const QuestionLine& line)
{
    m_explainer.line(line);
    if (m_explainer.explains()) {
        explanationLine();
        return;
    }
    closeAnswerExplanation();
    if (isAnswer(line.kind) && !countsAsAnswer(line)) {
        m_textGoes = TextGoes::Nowhere; // a mark, no answer
        return;
    }
    switch (line.kind) {
    case LineKind::Separator:
        m_textGoes = TextGoes::Nowhere;
        break;
    case LineKind::Question:
        closeQuestion();
        addPrint();
        ++m_question;
        openQuestion();
        m_wording.emplace();
        m_textGoes = TextGoes::ToQuestion;
        m_skipMark = shape().allThatApply; // "??": the second mark says the kind, the text follows it
        break;
    case LineKind::Score:
        m_bands += "<li";
        m_bandStart = m_bands.size();
        m_band = ScoreBandReader();
        m_textGoes = TextGoes::ToBands;
        break;
    case LineKind::CorrectAnswer:
    case LineKind::PlainAnswer:
        if (!m_open) {
            openQuestion(); // answers above the first question: a group of their own, number 0
            m_page.writeLine("</div>");
        }
        answer(line);
        break;
    }
}

void ModernWriter::text(std::string_view piece)
{
    if (m_textGoes == TextGoes::ToTitle && m_facts.titleBlank) {
        return; // blanks only, shown as the untitled phrase
    }
    if (m_textGoes == TextGoes::Nowhere) {
        return;
    }
    if (m_textGoes == TextGoes::ToQuestion && m_skipMark) {
        m_skipMark = false;
        piece.remove_prefix(1);
        if (piece.empty()) {
            return;
        }
    }
    if (m_textGoes == TextGoes::ToKey) {
        typedKey(piece);
        return;
    }
    if (m_textGoes == TextGoes::ToExplanation) {
        piece = m_explainer.text(piece);
        m_converted.clear();
        m_out.append(piece, m_converted);
        m_pictures.feed(m_converted, m_explanationLine);
        return;
    }
    m_converted.clear();
    m_out.append(piece, m_converted);
    if (m_textGoes == TextGoes::ToQuestion && m_wording) {
        m_wording->feed(m_converted);
    }
    if (m_textGoes == TextGoes::ToBands) {
        m_band.feed(piece);
        m_pictures.feed(m_converted, m_bands);
    } else {
        m_text.clear();
        m_pictures.feed(m_converted, m_text);
        m_page.write(m_text);
    }
}

void ModernWriter::lineEnd(const LineFacts&)
{
    if (m_textGoes == TextGoes::ToBands) {
        m_pictures.lineEnd(m_bands);
    } else if (m_textGoes == TextGoes::ToExplanation) {
        m_pictures.lineEnd(m_explanationLine);
    } else if (m_textGoes != TextGoes::Nowhere && m_textGoes != TextGoes::ToKey) {
        m_text.clear();
        m_pictures.lineEnd(m_text);
        m_page.write(m_text);
    }
    switch (m_textGoes) {
    case TextGoes::ToTitle:
        m_out.endTitle();
        m_page.writeLine("</h1>");
        // The count first: the name field is followed by the questions in the keyboard's order.
        writeProgress();
        writePupil();
        break;
    case TextGoes::ToQuestion:
        m_page.writeLine("</div>");
        if (m_wording) {
            m_wordingValue = m_wording->value();
        }
        m_wording.reset();
        break;
    case TextGoes::ToAnswer:
        m_page.writeLine("</span></label>");
        break;
    case TextGoes::ToKey:
        endKey();
        break;
    case TextGoes::ToExplanation:
        endExplanationLine();
        break;
    case TextGoes::ToBands: {
        // The range goes before the text, which is known only now: it is put in front of it.
        std::string attributes;
        if (const std::optional<ScoreRange> range = m_band.range()) {
            attributes = " data-min=\"" + decimal(range->low) + "\" data-max=\"" + decimal(range->high) + "\"";
        }
        attributes += '>';
        m_bands.insert(m_bandStart, attributes);
        m_bands += "</li>\r\n";
        break;
    }
    case TextGoes::Nowhere:
        break;
    }
    m_textGoes = TextGoes::Nowhere;
}

void ModernWriter::openQuestion()
{
    // The question names the group but is no legend: a teacher's table or picture would be invalid
    // there, so the group is a plain block that points to the question and to its verdict.
    const std::string number = decimal(m_question);
    m_page.write("<div role=\"group\" class=\"question\" data-orbelin-q=\"");
    m_page.write(number);
    m_page.write(kindName(shape().kind()));
    writeSection();
    m_page.write("\" aria-labelledby=\"");
    m_page.write(own("t" + number));
    m_page.write("\" aria-describedby=\"");
    m_page.write(own("v" + number));
    m_page.writeLine("\">");
    m_page.write("<div class=\"q\" id=\"");
    m_page.write(own("t" + number));
    m_page.write("\"><span class=\"n\">");
    m_page.write(number);
    m_page.write(".</span> ");
    m_open = true;
    m_tally = {};
    m_keys.clear();
    m_accepted.clear();
    if (shape().tally.answers > 0) {
        m_keyPrint.question(m_question); // its right answers and variants follow as they come
    }
}

// A question of a group or a pool says which, for the script that orders and draws the questions;
// a pool's questions also say how many of them each pupil gets.
void ModernWriter::writeSection()
{
    const Section* section = m_sections.sectionOf(m_question);
    if (!section) {
        return;
    }
    m_page.write("\" data-orbelin-s=\"");
    m_page.write(decimal(static_cast<std::uint64_t>(section - m_sections.sections.data()) + 1));
    if (section->kind == SectionKind::Pool) {
        m_page.write("\" data-orbelin-draw=\"");
        m_page.write(decimal(section->draw));
    }
}

const QuestionShape& ModernWriter::shape() const
{
    return m_shapes.shape(m_question);
}

// Every question, opened or not (the answers above the first may be none), joins the test's identity
// once its lines are over.
void ModernWriter::addPrint()
{
    m_identity.add(
        {shape().kind(), shape().tally.answers, std::exchange(m_wordingValue, 0), m_sections.poolOf(m_question)});
}

void ModernWriter::answer(const QuestionLine& line)
{
    const QuestionShape& shape = this->shape();
    switch (shape.kind()) {
    case QuestionKind::Choice:
        choice(line, "radio");
        break;
    case QuestionKind::AllThatApply:
        choice(line, "checkbox");
        break;
    case QuestionKind::Typed:
    case QuestionKind::Number:
        field(shape);
        break;
    }
}

void ModernWriter::choice(const QuestionLine& line, std::string_view type)
{
    ++m_tally.answers;
    if (line.kind == LineKind::CorrectAnswer) {
        if (m_tally.correct++ > 0) {
            m_keys += ' ';
        }
        m_keys += answerKey(m_facts.salt, m_question, m_tally.answers);
        m_keyPrint.right(m_tally.answers);
    }
    m_page.write("<label class=\"a\"><input type=\"");
    m_page.write(type);
    m_page.write("\" name=\"");
    m_page.write(own("q" + decimal(m_question)));
    if (type == "checkbox") {
        m_page.write("-" + decimal(m_tally.answers)); // a box's name is its own
    }
    m_page.write("\" value=\"");
    m_page.write(decimal(m_tally.answers));
    m_page.write("\"> <span>");
    m_textGoes = TextGoes::ToAnswer;
}

// The one answer of a typed or number question is the key, never shown: the pupil gets a field.
void ModernWriter::field(const QuestionShape& shape)
{
    const bool number = shape.kind() == QuestionKind::Number;
    const std::string id = own("f" + decimal(m_question));
    // The field is named by its question, then by what it takes: "3. Capital of France Your answer".
    const std::string label = own("l" + decimal(m_question));
    m_page.write("<p class=\"f\"><label for=\"");
    m_page.write(id);
    m_page.write("\" id=\"");
    m_page.write(label);
    m_page.write("\">");
    m_page.write(number ? m_words.numberAnswer : m_words.typedAnswer);
    m_page.write("</label><br><input aria-labelledby=\"");
    m_page.write(own("t" + decimal(m_question)) + " " + label);
    m_page.write("\" id=\"");
    m_page.write(id);
    m_page.write(number ? "\" type=\"text\" inputmode=\"decimal\"" : "\" type=\"text\"");
    m_page.writeLine(" autocomplete=\"off\" autocapitalize=\"off\" spellcheck=\"false\"></p>");
    m_textGoes = TextGoes::Nowhere;
    if (!number) {
        m_typedKeys.emplace(m_facts.salt + "/" + decimal(m_question) + "/", m_keys, m_keyPrint);
        m_folder.emplace(*m_typedKeys);
        m_textGoes = TextGoes::ToKey;
        return;
    }
    const NumberAnswer& accepted = *shape.number;
    if (accepted.exact()) {
        KeyHash key;
        key.feed(m_facts.salt + "/" + decimal(m_question) + "/" + decimalText(accepted.low));
        m_keys = key.value();
    } else {
        m_accepted = " data-orbelin-min=\"" + decimalText(accepted.low) + "\" data-orbelin-max=\"" +
                     decimalText(accepted.high) + "\"";
    }
}

// A typed answer's variants are compared as UTF-8, whatever the question file's encoding.
void ModernWriter::typedKey(std::string_view piece)
{
    m_converted.clear();
    m_out.append(piece, m_converted);
    m_folder->feed(m_converted);
}

void ModernWriter::endKey()
{
    m_folder->end();
    m_folder.reset();
    m_typedKeys.reset();
}

// An explanation line: an answer's goes under its answer, where the script shows it once the
// question is scored; the question's is kept for its place under the verdict.
void ModernWriter::explanationLine()
{
    if (!m_open) {
        openQuestion(); // above the first question: question 0's, like its answers
        m_page.writeLine("</div>");
    }
    m_place = m_explainer.place(shape());
    if (!m_explainer.continues()) {
        closeAnswerExplanation();
    }
    m_explanationLine.clear();
    m_textGoes = TextGoes::ToExplanation;
}

// Each line a paragraph; a line of blanks shows nothing (the checker says so).
void ModernWriter::endExplanationLine()
{
    m_explainer.lineEnd();
    if (m_explainer.blank()) {
        return;
    }
    if (m_place.answer == 0) {
        m_explanation += "<div>" + m_explanationLine + "</div>\r\n";
        return;
    }
    if (!m_answerExplanation) {
        openExplanation(m_place.answer);
        m_answerExplanation = true;
    }
    m_page.writeLine("<div>" + m_explanationLine + "</div>");
}

// Hidden until the script shows it: named, so that the question's group is described by it then.
void ModernWriter::openExplanation(std::uint64_t answer)
{
    const std::string number = decimal(answer);
    m_page.write("<div class=\"x\" data-orbelin-x=\"");
    m_page.write(number);
    m_page.write("\" id=\"");
    m_page.write(own("x" + decimal(m_question) + "-" + number));
    m_page.write("\" hidden><p class=\"xl\">");
    m_page.write(m_words.explanation);
    m_page.writeLine("</p>");
}

void ModernWriter::closeAnswerExplanation()
{
    if (m_answerExplanation) {
        m_page.writeLine("</div>");
        m_answerExplanation = false;
    }
}

// The verdict's place, which also holds the question's keys: they are known once its answers are.
void ModernWriter::closeQuestion()
{
    if (!m_open) {
        return;
    }
    closeAnswerExplanation();
    const QuestionShape& shape = this->shape();
    if (shape.tally.answers > 0 && shape.kind() == QuestionKind::Number && shape.number) {
        m_keyPrint.range(*shape.number);
    }
    m_page.write("<p class=\"v\" id=\"");
    m_page.write(own("v" + decimal(m_question)));
    m_page.write("\" data-orbelin-k=\"");
    m_page.write(m_keys);
    m_page.write("\"");
    m_page.write(m_accepted);
    m_page.writeLine("></p>");
    if (!m_explanation.empty()) {
        openExplanation(0);
        m_page.write(m_explanation);
        m_page.writeLine("</div>");
        m_explanation.clear();
    }
    m_page.writeLine("</div>");
    m_open = false;
}

void ModernWriter::end()
{
    closeQuestion();
    addPrint();
    writeActions();
    writeBands();
    m_page.writeLine("</main>");
    writeFooter();
    writeScript();
    m_page.writeLine("</body>");
    m_page.writeLine("</html>");
}

// What the pupil's code and kept answers know the test by: K, the shape's hash, and C, the code's
// bits that say which test it is (see results/ResultCode.h).
void ModernWriter::writeTestIdentity()
{
    const TestIdentity identity = m_identity.identity();
    const auto bits = [](std::uint32_t value, unsigned count) {
        std::string text;
        for (unsigned i = count; i-- > 0;) {
            text += ((value >> i) & 1) ? '1' : '0';
        }
        return text;
    };
    m_page.write("const K = \"");
    m_page.write(identity.shapeText());
    m_page.writeLine("\";");
    m_page.write("const C = \"");
    m_page.write(bits(identity.shape, 6) + bits(identity.sketch, 16) + bits(m_keyPrint.value(), 4));
    m_page.writeLine("\";");
}

std::string ModernWriter::own(std::string_view name) const
{
    return m_prefix + std::string(name);
}

// The name and the date, with the result above the questions for the printed sheet. The name is a
// field of the page's own, outside any form: nothing on the page is ever submitted.
void ModernWriter::writePupil()
{
    m_page.write("<noscript><p class=\"warn\">");
    m_page.write(m_words.noscript);
    m_page.writeLine("</p></noscript>");
    m_page.write("<p class=\"pupil\"><label for=\"");
    m_page.write(own("pupil"));
    m_page.write("\">");
    m_page.write(m_words.pupil);
    m_page.write("</label><br><input id=\"");
    m_page.write(own("pupil"));
    m_page.writeLine("\" data-orbelin=\"pupil\" type=\"text\" autocomplete=\"off\"></p>");
    m_page.write("<p class=\"date\">");
    m_page.write(m_words.date);
    m_page.writeLine(" <span data-orbelin=\"date\"></span></p>");
    m_page.writeLine("<p class=\"sheet\" data-orbelin=\"sheet\"></p>");
}

// How many questions have an answer, kept in view by the style sheet; the script fills it in and
// shows it, and pressing it goes to the first question without an answer.
void ModernWriter::writeProgress()
{
    m_page.writeLine("<p class=\"progress\" hidden><button type=\"button\" data-orbelin=\"progress\"></button></p>");
}

// The buttons and the score. The buttons stay hidden until the script runs and shows those that
// apply; without it nothing could score, and nothing submits or loses the answers.
void ModernWriter::writeActions()
{
    // What screen readers announce, the unanswered questions and the score: a live region there from
    // the start, so the first announcement is not lost to a region that appears with its text.
    m_page.writeLine("<p class=\"live\" data-orbelin=\"live\" role=\"status\"></p>");
    m_page.writeLine("<p class=\"note\" data-orbelin=\"note\"></p>");
    m_page.writeLine("<div class=\"actions\" data-orbelin=\"actions\" hidden>");
    const auto button = [&](std::string_view name, std::string_view words) {
        m_page.write("<button type=\"button\" data-orbelin=\"");
        m_page.write(name);
        m_page.write("\">");
        m_page.write(words);
        m_page.writeLine("</button>");
    };
    button("check", m_words.check);
    button("again", m_words.tryAgain);
    button("clear", m_words.reset);
    button("next", m_words.nextPupil);
    m_page.writeLine("</div>");
    m_page.write("<p class=\"score\" data-orbelin=\"result\" hidden><span id=\"");
    m_page.write(own("result"));
    m_page.write("\">");
    m_page.write(m_words.result);
    m_page.write("</span> <output data-orbelin=\"score\" aria-labelledby=\"");
    m_page.write(own("result"));
    m_page.write("\"></output><span data-orbelin=\"attempt\"></span>");
    m_page.writeLine(" <span class=\"first\" data-orbelin=\"first\"></span></p>");
    m_page.write("<p class=\"code\" data-orbelin=\"code-line\" hidden><span id=\"");
    m_page.write(own("code"));
    m_page.write("\">");
    m_page.write(m_words.code);
    m_page.write("</span> <output data-orbelin=\"code\" aria-labelledby=\"");
    m_page.write(own("code"));
    m_page.write("\"></output> <button type=\"button\" data-orbelin=\"copy\">");
    m_page.write(m_words.copy);
    m_page.writeLine("</button> <span data-orbelin=\"copied\" aria-live=\"polite\"></span></p>");
}

void ModernWriter::writeBands()
{
    if (m_bands.empty()) {
        return;
    }
    m_page.write("<section aria-labelledby=\"");
    m_page.write(own("bands"));
    m_page.write("\"><h2 id=\"");
    m_page.write(own("bands"));
    m_page.write("\">");
    m_page.write(m_words.bands);
    m_page.writeLine("</h2>");
    m_page.writeLine("<ul class=\"bands\" data-orbelin=\"bands\">");
    m_page.write(m_bands);
    m_page.writeLine("</ul></section>");
}

// The program is named; it links to the maker's web page only where the build sets one.
void ModernWriter::writeFooter()
{
    m_page.write("<footer><p>");
    m_page.write(m_words.credit);
    if (maker::WebPage.empty()) {
        m_page.writeLine(" Orbelin</p></footer>");
        return;
    }
    m_page.write(" <a href=\"");
    m_page.write(maker::WebPage);
    m_page.writeLine("\">Orbelin</a></p></footer>");
}

void ModernWriter::writeScript()
{
    m_page.writeLine("<script>");
    m_page.writeLine("\"use strict\";");
    m_page.write("const S = \"");
    m_page.write(m_facts.salt);
    m_page.writeLine("\";");
    const auto phrase = [&](std::string_view name, std::string_view words, bool last = false) {
        m_page.write("  ");
        m_page.write(name);
        m_page.write(": \"");
        m_page.write(words);
        m_page.writeLine(last ? "\"" : "\",");
    };
    writeTestIdentity();
    m_page.writeLine("const T = {");
    phrase("of", m_words.of);
    phrase("right", m_words.right);
    phrase("wrong", m_words.wrong);
    phrase("unanswered", m_words.unanswered);
    phrase("unscored", m_words.unscored);
    phrase("missing", m_words.missing);
    phrase("again", m_words.again);
    phrase("confirmReset", m_words.confirmReset);
    phrase("confirmNextPupil", m_words.confirmNextPupil);
    phrase("result", m_words.result);
    phrase("attempt", m_words.attempt);
    phrase("firstAttempt", m_words.firstAttempt);
    phrase("yourBand", m_words.yourBand);
    phrase("answered", m_words.answered);
    phrase("code", m_words.code);
    phrase("codeNeedsName", m_words.codeNeedsName);
    if (m_facts.explained) {
        phrase("explained", m_words.explained);
    }
    phrase("copied", m_words.copied);
    phrase("inFile", m_words.inFile, true);
    m_page.writeLine("};");
    writeLines(m_page, embedded::PureJs);
    writeLines(m_page, embedded::SectionsJs);
    writeLines(m_page, embedded::PageJs);
    writeLines(m_page, m_moreScript);
    m_page.writeLine("</script>");
}

} // namespace

std::string answerKey(std::string_view salt, std::uint64_t question, std::uint64_t answer)
{
    KeyHash key;
    key.feed(std::string(salt) + "/" + decimal(question) + "/" + decimal(answer));
    return key.value();
}

namespace {

// The modern page's passes: the facts of the whole file first, since the encoding and the page's
// language depend on every byte of it; then the title line alone for the browser's tab, since the
// page shows the title twice with the whole style sheet between; then the page itself.
class ModernPage : public Output
{
public:
    ModernPage(PageOut page, std::string_view moreScript, const OutputSource& source)
        : m_page(page), m_moreScript(moreScript), m_source(source)
    {}

    OutputPass nextPass() override
    {
        switch (m_passes++) {
        case 0:
            return {&m_reader};
        case 1:
            m_facts = m_reader.facts();
            m_writer.emplace(m_page, m_facts, m_shapes, m_reader.sections(), m_source, m_moreScript);
            m_tab.emplace(m_writer->out());
            m_writer->beginHead();
            if (!m_facts.tabTitleBlank) {
                return {&*m_tab, true};
            }
            ++m_passes;
            [[fallthrough]];
        case 2:
            m_writer->endHead();
            return {&*m_writer, false, &m_shapes};
        default:
            return {};
        }
    }
    void finish() override { m_writer->end(); }

private:
    PageOut m_page;
    std::string_view m_moreScript;
    OutputSource m_source;
    FactsAndSectionsReader m_reader;
    FileFacts m_facts;
    QuestionShapesAhead m_shapes;
    std::optional<ModernWriter> m_writer;
    std::optional<TabTitleWriter> m_tab;
    int m_passes = 0;
};

} // namespace

std::unique_ptr<Output> modernPage(TextFile& page, const OutputSource& source)
{
    return std::make_unique<ModernPage>(page, std::string_view(), source);
}

std::unique_ptr<Output> modernPage(PageOut page, std::string_view moreScript, const OutputSource& source)
{
    return std::make_unique<ModernPage>(page, moreScript, source);
}

} // namespace orbelin
