/*
 * Reads a question file line by line and hands each line to the consumers as a start, its text in
 * pieces and an end. readTitle() has to come first, since readNextLine() classifies whatever line
 * is next; readLine() serves both. m_state carries the question, answer and line numbers from line
 * to line, while m_facts, m_valid and m_sawHighByte gather what fileEnd() reports. When the input
 * ends, readNextLine() saves the digest, reads on to the file's end if asked, and tells the
 * consumers the facts once.
 */
#include "convert/read/QuestionPass.h"

#include "convert/text/ByteSearch.h"

#include <algorithm>
#include <cstdint>

namespace orbelin {

LineKind classify(std::string_view line)
{
    // A lone "?" or "+" is a separator too, so the kinds below have at least one byte after the
    // first.
    if (line.size() < 2) {
        return LineKind::Separator;
    }
    switch (line.front()) {
    case '?':
        return LineKind::Question;
    case '+':
        return LineKind::CorrectAnswer;
    case '=':
        return LineKind::Score;
    default:
        return LineKind::PlainAnswer;
    }
}

LineMark markOf(LineKind kind, std::string_view line)
{
    if (kind != LineKind::PlainAnswer || line.empty()) {
        return LineMark::None;
    }
    switch (line.front()) {
    case '!':
        return LineMark::Explanation;
    case '*':
        return LineMark::Section;
    default:
        return LineMark::None;
    }
}

std::string_view handedText(LineKind kind, std::string_view line)
{
    switch (kind) {
    case LineKind::Separator:
        return {};
    case LineKind::PlainAnswer:
        return line;
    default:
        // The kind must come from classify() on this same line: substr(1) throws on an empty one.
        return line.substr(1);
    }
}

namespace {

ByteOrderMark byteOrderMark(std::string_view start)
{
    if (start.starts_with("\xEF\xBB\xBF")) {
        return ByteOrderMark::Utf8;
    }
    if (start.starts_with("\xFF\xFE")) {
        return ByteOrderMark::Utf16LittleEndian;
    }
    if (start.starts_with("\xFE\xFF")) {
        return ByteOrderMark::Utf16BigEndian;
    }
    return ByteOrderMark::None;
}

bool endsLine(LineBreak lineBreak)
{
    return lineBreak == LineBreak::CrLf || lineBreak == LineBreak::Cr || lineBreak == LineBreak::Lf;
}

} // namespace

QuestionPass::QuestionPass(const std::string& path, FileSystem& fs, ReadTo readTo)
    : m_file(TextFile::openRead(path, fs)), m_readTo(readTo)
{}

void QuestionPass::readTitle()
{
    readLine(true);
}

void QuestionPass::readLines()
{
    while (readNextLine()) {
    }
}

bool QuestionPass::readNextLine()
{
    if (!m_file.eof()) {
        readLine(false);
        return true;
    }
    // Later calls stop here, so the consumers hear fileEnd() once.
    if (m_ended) {
        return false;
    }
    m_ended = true;
    m_digest = m_file.digest(); // the input's bytes, not what a reader to the file's end reads beyond
    if (m_readTo == ReadTo::FileEnd) {
        readPastInputEnd();
    }
    // A pure ASCII file is valid UTF-8 too, but leaves this false.
    m_facts.utf8 = m_valid && m_sawHighByte;
    for (LineConsumer* consumer : m_consumers) {
        consumer->fileEnd(m_facts);
    }
    return false;
}

void QuestionPass::hand(std::string_view text)
{
    if (text.empty()) {
        return;
    }
    for (LineConsumer* consumer : m_consumers) {
        consumer->text(text);
    }
}

void QuestionPass::deliver(const LinePiece& piece)
{
    // Plain ASCII leaves a line valid UTF-8, unless it cuts a character short.
    if (piece.highByte || m_line.inCharacter()) {
        // After a piece ending in the byte C3, a piece "abc" must still be fed, or the broken
        // character would go unnoticed.
        m_line.feed(piece.text);
    }
    hand(piece.text);
}

// The first bytes of a line tell its kind; when a read comes between them, they are kept aside. The
// rest of the line goes to the consumers as it comes.
void QuestionPass::readLine(bool title)
{
    // The title needs three bytes for the longest byte-order mark; other lines need two, to tell a
    // one-byte separator from a marked line.
    const std::size_t wanted = title ? m_head.size() : 2;
    LinePiece piece = m_file.readPiece();
    std::string_view head;
    const bool held = piece.text.size() < wanted && !piece.ended;
    if (!held) {
        head = piece.text.substr(0, wanted); // still part of the piece
    } else {
        std::size_t taken = 0;
        for (;;) {
            // Takes only what the head still lacks; the rest stays in piece and is delivered after
            // the head. With "+" and then "abc" read, the head is "+a" and "bc" remains.
            const std::size_t more = std::min(wanted - taken, piece.text.size());
            piece.text.copy(m_head.data() + taken, more);
            piece.text.remove_prefix(more);
            taken += more;
            if (taken == wanted || piece.ended) {
                break;
            }
            piece = m_file.readPiece();
        }
        head = std::string_view(m_head.data(), taken);
    }

    std::size_t markerSize = 0;
    if (title) {
        // The mark's bytes stay in the title's text, as markerSize is still 0.
        m_facts.byteOrderMark = byteOrderMark(head);
        m_facts.unmarkedUtf16 = m_file.unmarkedUtf16();
        m_state.lineNumber = 1;
        for (LineConsumer* consumer : m_consumers) {
            consumer->title();
        }
    } else {
        const LineKind kind = classify(head);
        if (kind == LineKind::Separator) {
            // Only a separator restarts the answer numbers; a question does not. Its marker is the
            // whole line, so no text follows.
            m_state.answer = 0;
            markerSize = head.size();
        } else if (kind == LineKind::Question) {
            ++m_state.question;
            markerSize = 1;
        } else if (kind == LineKind::PlainAnswer) {
            ++m_state.answer;
        } else {
            m_state.answer += kind == LineKind::CorrectAnswer ? 1 : 0;
            markerSize = 1;
        }
        m_state.kind = kind;
        m_state.mark = markOf(kind, head);
        m_state.marker = head.substr(0, markerSize);
        ++m_state.lineNumber;
        for (LineConsumer* consumer : m_consumers) {
            consumer->line(m_state);
        }
    }

    // A line's bytes are checked as UTF-8 whole, marker included, and its own validity kept apart
    // from the file's so far. A line's first piece goes out in one, its marker left off.
    m_line = Utf8Detector();
    if (held) {
        if (std::any_of(head.begin(), head.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            m_line.feed(head);
        }
        hand(head.substr(markerSize));
        deliver(piece);
    } else {
        if (piece.highByte) {
            m_line.feed(piece.text);
        }
        hand(piece.text.substr(markerSize));
    }
    while (!piece.ended) {
        piece = m_file.readPiece();
        deliver(piece);
    }
    m_line.endLine();
    const LineFacts facts{piece.lineBreak, m_line.isValid(), m_line.sawHighByte()};
    m_lastBreak = piece.lineBreak;
    // One bad line makes the whole file count as not UTF-8.
    m_valid = m_valid && facts.utf8Valid;
    m_sawHighByte = m_sawHighByte || facts.highByte;
    countLineBreak(facts.lineBreak, m_state.lineNumber);
    if (title) {
        // Taken before any later line is read, so it covers the title alone.
        m_titleDigest = m_file.digest();
    }
    for (LineConsumer* consumer : m_consumers) {
        consumer->lineEnd(facts);
    }
}

void QuestionPass::countLineBreak(LineBreak lineBreak, std::uint64_t lineNumber)
{
    const auto count = [lineNumber](std::uint64_t& times, std::uint64_t& first) {
        if (times++ == 0) {
            first = lineNumber;
        }
    };
    switch (lineBreak) {
    case LineBreak::Cr:
        count(m_facts.loneCr, m_facts.firstLoneCrLine);
        break;
    case LineBreak::Lf:
        count(m_facts.loneLf, m_facts.firstLoneLfLine);
        break;
    case LineBreak::Nul: // counted by readPastInputEnd(), which reads it again
    case LineBreak::CtrlZ:
    case LineBreak::CrLf:
    case LineBreak::None:
        break;
    }
}

// What stands after the end of input: only counted, never handed on as lines. The byte that ended the
// input (NUL or Ctrl-Z) is still the next one.
void QuestionPass::readPastInputEnd()
{
    std::uint64_t lineNumber = m_state.lineNumber + (endsLine(m_lastBreak) ? 1 : 0);
    m_file.readPastInputEnd();
    for (;;) {
        const LinePiece piece = m_file.readPiece();
        if (!piece.text.empty() && m_facts.ctrlZLine != 0) {
            m_facts.bytesAfterCtrlZ = true;
        }
        if (!piece.ended) {
            continue;
        }
        const LineBreak lineBreak = piece.lineBreak;
        // None is the file's real end. Returning before the check below keeps a Ctrl-Z that is the
        // last byte from counting as followed by something.
        if (lineBreak == LineBreak::None) {
            return;
        }
        // Runs before ctrlZLine is set further down, so the first Ctrl-Z does not count itself,
        // while a later line end, NUL or second Ctrl-Z does count.
        if (m_facts.ctrlZLine != 0) {
            m_facts.bytesAfterCtrlZ = true;
        }
        countLineBreak(lineBreak, lineNumber);
        if (endsLine(lineBreak)) {
            ++lineNumber;
        } else if (lineBreak == LineBreak::Nul) {
            if (m_facts.nuls++ == 0) {
                m_facts.firstNulLine = lineNumber;
            }
        } else if (m_facts.ctrlZLine == 0) {
            m_facts.ctrlZLine = lineNumber;
        }
    }
}

} // namespace orbelin
