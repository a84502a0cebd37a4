#pragma once

// What the exports for a learning platform's question bank share: a first pass that learns the file's
// facts and every question's kind, and a writer that follows the second pass a question at a time,
// its text converted to UTF-8 and its pictures found, and says to the format's own writer what comes.

#include "convert/output/Output.h"
#include "convert/output/TextOut.h"
#include "convert/read/Explanations.h"
#include "convert/read/Pictures.h"
#include "convert/read/PlatformText.h"
#include "convert/read/QuestionKind.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbelin {

// The picture files an export carries, each under a name unique in the export, whatever its capitals:
// the file's own name, or, when another file of that name came first (pictures/a.png and b/A.png), a
// number before it. A package's names can be asked for in ASCII letters, digits and "-._" alone, since
// a platform may read any other byte of a name in an encoding of its own.
class CarriedPictures
{
public:
    explicit CarriedPictures(bool asciiNames = false) : m_ascii(asciiNames) {}

    struct File
    {
        std::string path;
        std::string name;
    };

    // The picture's name in the export; the picture joins the files to write unless already there.
    const std::string& carry(const std::string& path);
    // The files to write, in the order they were first met.
    const std::vector<File>& files() const { return m_files; }
    // The files were written: the next ones are listed anew, their names stay taken.
    void written() { m_files.clear(); }

private:
    std::map<std::string, std::string> m_names; // by path
    std::set<std::string> m_taken;              // names given, in small letters
    std::vector<File> m_files;
    bool m_ascii;
};

// "@@PLUGINFILE@@/a%20b.png": a name in a URL, every byte but letters, digits and "-._~" escaped.
void appendUrlName(std::string_view name, std::string& out);

// A number in billionths halved, exactly: Moodle names a range by its middle and half its width.
std::string halfDecimalText(std::int64_t billionths);

// The percentage of the point a ticked answer of a question with "??" gives: the right ones share it,
// a wrong one takes it all away. Moodle gives no score below nothing, so a wrong tick costs the whole
// point, while some of the right answers without a wrong one earn their share: Moodle's multiple-answer
// question has no all-or-nothing rule, and this is as near to it as its percentages come. Moodle takes
// only the percentages of its own list (100/k for k up to 10), written to five decimals.
std::string shareOfPoint(bool correct, std::uint64_t rightAnswers);

// How many variants each question's typed answer gives the writer, none of them empty, from a pass one
// question ahead: its text converted, filtered and folded as the writer's, for a format that writes
// before the first variant what depends on how many follow. A typed answer is a question's only
// answer, marked "+", so only such a first answer is folded.
class VariantsAhead : public LineConsumer
{
public:
    explicit VariantsAhead(const FileFacts& facts) : m_out(facts) {}
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;
    void fileEnd(const ByteFacts&) override { completeOne(); }
    // Of question `number` while kept, as QuestionShapesAhead keeps shapes; 0 otherwise.
    std::uint64_t variants(std::uint64_t number) const
    {
        return number < m_complete && number + 2 >= m_complete ? m_kept[number % 2] : 0;
    }

private:
    struct Count : FoldedVariants
    {
        void folded(std::string_view bytes) override { some = some || !bytes.empty(); }
        void variantEnd() override { variants += std::exchange(some, false) ? 1 : 0; }
        std::uint64_t variants = 0;
        bool some = false;
    };
    void completeOne();

    TextOut m_out;
    XmlCharacters m_xml;
    Count m_count;
    std::optional<TypedAnswerFolder> m_folder;
    std::string m_converted;
    std::string m_filtered;
    std::uint64_t m_kept[2] = {0, 0};
    std::uint64_t m_complete = 0;
    bool m_answered = false; // the question has had an answer line
};

// The second pass, a question at a time. Each question is opened as what its shape makes it, with its
// number as on the page (0: the answers above the first question). The text of a title, question or
// choice answer comes to writeText() as UTF-8, a "??" question's second mark left out, and its
// pictures to writeImage(); a number answer is the writer's to take when the question closes, and so
// are a typed answer's variants, unless the format writes them as they come (writeVariant()). The characters XML cannot
// carry come as U+FFFD, in every format alike, and the title without the blanks around it.
class QuestionBankWriter : public LineConsumer
{
public:
    QuestionBankWriter(const FileFacts& facts, const QuestionShapesAhead& shapes, const SectionMap& sections,
                       const OutputSource& source);

    void title() final;
    void line(const QuestionLine& line) final;
    void text(std::string_view piece) final;
    void lineEnd(const LineFacts& facts) final;
    // After the pass.
    void end();

protected:
    enum class Field { Nothing, Title, Stem, Answer, TypedAnswer, Explanation };

    const FileFacts& facts() const { return m_facts; }
    std::uint64_t number() const { return m_number; }
    const QuestionShape& shape() const;
    // Whether the open question has answers; one without, or with a typed answer of blanks only, which
    // no platform takes, is a text to read.
    bool answers() const
    {
        return shape().tally.answers > 0 && (shape().kind() != QuestionKind::Typed || shape().anyVariant);
    }
    // "Вопрос 3", "Question 3".
    std::string questionName() const;
    // The title as written, tags left out; for a test with pools the untitled phrase when blank, as
    // its questions must go back to a category of their own after a pool's.
    std::string categoryTitle() const;
    // "Pool 1 (2 of 4): text", the name a pool's category or section goes by.
    std::string poolName(std::uint32_t pool, const Section& section) const;
    // The open question's typed answer, each variant trimmed, blanks collapsed, empty ones left out;
    // none when the format writes them as they come.
    const std::vector<std::string>& variants() const { return m_variants.variants; }
    // The file a tag's picture comes from, when an export can carry it: beside the question file and a
    // picture it can read. None: the picture's alt text is written instead (the checker says why).
    std::optional<std::string> pictureFile(const ImageTag& tag) const;
    // Writes the picture's alt text in its place.
    void writeAlt(const ImageTag& tag);
    // Writes a picture the export carries as a file of its own: the tag with its src at `folder` and
    // the picture's name, or the alt text when it cannot be carried.
    void writeCarried(const ImageTag& tag, CarriedPictures& pictures, std::string_view folder);
    // The open question's explanation (answer 0) or its answer's, kept as its "!" lines came: whether
    // there is one, and its text (paragraphs between "<br>") and pictures to writeText() and writeImage().
    bool explained(std::uint64_t answer) const;
    void writeExplanation(std::uint64_t answer);
    // The answers of the open question that have an explanation, in order.
    std::vector<std::uint64_t> explainedAnswers() const;
    FileSystem& fileSystem() const { return m_source.fs; }
    const std::string& questionFile() const { return m_source.questionFile; }

private:
    // The title's text follows (plain text, the teacher's tags left out), unless the title is blank.
    virtual void beginTitle() = 0;
    // A question opens, its text follows; the answers above the first question have none.
    virtual void openQuestion() = 0;
    // A choice answer opens, its text follows. Its end (fieldEnd) comes once its explanation, if it
    // has one, is known.
    virtual void openAnswer(bool correct, std::uint64_t index) = 0;
    virtual void writeText(std::string_view utf8) = 0;
    // A picture of the teacher's, in a question's or an answer's text.
    virtual void writeImage(const ImageTag& tag) = 0;
    // The title's, question's or answer's line has ended.
    virtual void fieldEnd(Field field) = 0;
    virtual void closeQuestion() = 0;
    // After the last question.
    virtual void endQuestions() {}
    // The questions from here on are drawn from this pool (from 1 in the file's order), or, with 0 and
    // no section, are the test's own again.
    virtual void enterPool(std::uint32_t pool, const Section* section)
    {
        (void)pool;
        (void)section;
    }
    // Whether the format leaves the question out, as its platform would refuse it.
    virtual bool leavesOut(const QuestionShape&) const { return false; }
    // Whether the format writes each variant of a typed answer that has answers() as it comes, so
    // that an answer of any length is never held: the next bytes of a variant (never empty; its first
    // ones start it), then its end.
    virtual bool writesVariants() const { return false; }
    // A typed answer that has answers() begins: its variants follow.
    virtual void openVariants() {}
    virtual void writeVariant(std::string_view) {}
    virtual void endVariant() {}

    class Collect : public FoldedVariants
    {
    public:
        explicit Collect(QuestionBankWriter& writer) : m_writer(writer) {}
        void folded(std::string_view bytes) override;
        void variantEnd() override;
        std::vector<std::string> variants;

    private:
        bool streamed() const { return m_writer.writesVariants() && m_writer.answers(); }

        QuestionBankWriter& m_writer;
        std::string m_variant;
        bool m_started = false; // a streamed variant
    };
    class Images : public ImageTagFinder::Sink
    {
    public:
        explicit Images(QuestionBankWriter& writer) : m_writer(writer) {}
        void text(std::string_view text) override { m_writer.writeText(text); }
        void image(const ImageTag& tag) override { m_writer.writeImage(tag); }

    private:
        QuestionBankWriter& m_writer;
    };

    void open(std::uint64_t number);
    void answer(bool correct);
    void explanationLine();
    void endAnswer();
    void writeTitle(std::string_view utf8);
    void pass(std::string_view utf8);

    const FileFacts& m_facts;
    const QuestionShapesAhead& m_shapes;
    const SectionMap& m_sections;
    std::uint32_t m_pool = 0; // the open question's
    std::string m_title;
    const OutputSource& m_source;
    TextOut m_out;
    ImageTagFinder m_finder;
    Images m_images{*this};
    Collect m_variants{*this};
    std::optional<TypedAnswerFolder> m_folder;
    std::string m_converted;
    Field m_field = Field::Nothing;
    XmlCharacters m_xml;
    std::string m_filtered;
    std::string m_titleBlanks; // blanks that end the title so far: a platform names it without them
    bool m_titleStarted = false;
    bool m_open = false;
    bool m_leftOut = false; // the open question is not written
    bool m_skipMark = false;
    std::uint64_t m_number = 0;
    std::uint64_t m_answers = 0;
    ExplanationReader m_explainer;
    // The open question's explanations by answer (0: the question's own), each a list of paragraphs.
    std::map<std::uint64_t, std::vector<std::string>> m_explanations;
    std::vector<std::string>* m_explanation = nullptr; // the one the current line adds to
    bool m_answerOpen = false;                         // a choice answer waits for its explanation
};

} // namespace orbelin
