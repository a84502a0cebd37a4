#include "convert/check/MarkupRules.h"

#include <algorithm>

namespace orbelin::check {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Elements without content, which are never closed.
bool isVoid(std::string_view tag)
{
    static constexpr std::string_view Void[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                                "input", "link", "meta", "param", "source", "track", "wbr"};
    return std::ranges::find(Void, tag) != std::end(Void);
}

// Elements that take the rest of the page as their text, or nest a form in the test's own.
bool hidesThePage(std::string_view tag)
{
    static constexpr std::string_view Hiding[] = {"script", "style", "textarea", "title", "form"};
    return std::ranges::find(Hiding, tag) != std::end(Hiding);
}

void addOnce(std::vector<std::string>& names, const std::string& name, std::size_t most)
{
    if (names.size() < most && std::ranges::find(names, name) == names.end()) {
        names.push_back(name);
    }
}

std::string tags(const std::vector<std::string>& names, const char* prefix, Language language)
{
    std::vector<std::string> shown;
    for (const std::string& name : names) {
        shown.push_back(prefix + name + ">");
    }
    return listOf(shown, language);
}

} // namespace

void MarkupRules::begin(Number line)
{
    m_active = true;
    m_line = line;
    m_state = State::Text;
    m_open.clear();
    m_unopened.clear();
    m_unclosed.clear();
    m_hiding.clear();
    m_imageWithoutAlt = false;
}

void MarkupRules::line(const QuestionLine& line)
{
    m_active = false;
    if (line.kind == LineKind::Question || isAnswer(line.kind)) {
        begin(line.lineNumber);
    }
}

void MarkupRules::text(std::string_view piece)
{
    if (!m_active) {
        return;
    }
    while (!piece.empty()) {
        // Outside a tag only a '<' changes anything: the text up to it is passed over at once.
        if (m_state == State::Text) {
            const std::size_t open = piece.find('<');
            if (open == std::string_view::npos) {
                return;
            }
            piece.remove_prefix(open);
        }
        take(piece.front());
        piece.remove_prefix(1);
    }
}

void MarkupRules::take(char c)
{
    switch (m_state) {
    case State::Text:
        if (c == '<') {
            m_state = State::Open;
        }
        break;
    case State::Open:
        m_name.clear();
        m_closing = c == '/';
        m_hasAlt = false;
        m_dashes = 0;
        m_state = isLetter(c) ? State::Name : c == '/' ? State::CloseOpen : c == '!' ? State::Declaration : State::Text;
        if (isLetter(c)) {
            name(c);
        }
        break;
    case State::CloseOpen:
        m_state = isLetter(c) ? State::Name : State::Text;
        if (isLetter(c)) {
            name(c);
        }
        break;
    case State::Name:
        if (c == '>') {
            endTag();
        } else if (isSpace(c) || c == '/') {
            m_attribute.clear();
            m_state = State::Attributes;
        } else {
            name(c);
        }
        break;
    case State::Attributes:
        attribute(c);
        break;
    case State::Value:
        if (c == '>') {
            endTag();
        } else if (m_quote == 0 && (c == '"' || c == '\'')) {
            m_quote = c;
            m_state = State::Quoted;
        } else if (isSpace(c)) {
            m_state = m_quote == 0 ? State::Value : State::Attributes; // blanks before the value, or its end
        } else {
            m_quote = 1; // an unquoted value has begun
        }
        break;
    case State::Quoted:
        if (c == m_quote) {
            m_attribute.clear();
            m_state = State::Attributes;
        }
        break;
    case State::Declaration:
        if (c == '-' && m_dashes < 2) {
            if (++m_dashes == 2) {
                m_dashes = 0;
                m_state = State::Comment;
            }
        } else if (c == '>') {
            m_state = State::Text;
        }
        break;
    case State::Comment:
        if (c == '>' && m_dashes >= 2) {
            m_state = State::Text;
        }
        m_dashes = c == '-' ? m_dashes + 1 : 0;
        break;
    }
}

void MarkupRules::name(char c)
{
    if (m_name.size() < MaxName) {
        m_name += lower(c);
    }
}

// Attribute names, so a picture's description is seen; values are skipped, quoted or not.
void MarkupRules::attribute(char c)
{
    if (c == '>') {
        endAttribute();
        endTag();
    } else if (c == '=') {
        endAttribute();
        m_quote = 0;
        m_state = State::Value;
    } else if (isSpace(c) || c == '/') {
        endAttribute();
    } else if (m_attribute.size() < MaxName) {
        m_attribute += lower(c);
    }
}

void MarkupRules::endAttribute()
{
    m_hasAlt = m_hasAlt || m_attribute == "alt";
    m_attribute.clear();
}

void MarkupRules::endTag()
{
    m_state = State::Text;
    if (m_closing) {
        if (m_name == "form") {
            m_hiding = m_hiding.empty() ? "/form" : m_hiding;
        } else {
            close(m_name);
        }
        return;
    }
    if (hidesThePage(m_name)) {
        m_hiding = m_hiding.empty() ? m_name : m_hiding;
    } else if (m_name == "img" && !m_hasAlt) {
        m_imageWithoutAlt = true;
    } else if (!isVoid(m_name) && m_open.size() < MaxOpen) {
        m_open.push_back(m_name);
    }
}

// A closing tag closes the innermost element of its name, and with it any left open inside it.
void MarkupRules::close(const Name& tag)
{
    if (hidesThePage(tag) || isVoid(tag)) {
        return;
    }
    const auto innermost = std::find(m_open.rbegin(), m_open.rend(), tag);
    if (innermost == m_open.rend()) {
        addOnce(m_unopened, tag, MaxNamed);
        return;
    }
    for (auto inside = m_open.rbegin(); inside != innermost; ++inside) {
        addOnce(m_unclosed, *inside, MaxNamed);
    }
    m_open.erase(std::prev(innermost.base()), m_open.end());
}

void MarkupRules::lineEnd(const LineFacts&)
{
    if (m_active) {
        report();
    }
    m_active = false;
}

void MarkupRules::report()
{
    const bool russian = m_language == Language::Russian;
    if (m_state == State::Name || m_state == State::Attributes || m_state == State::Value || m_state == State::Quoted) {
        warn(say(m_language,
                 "знак «<» здесь не начинает тег, но браузер примет за тег всё, что стоит за ним до ближайшего «>», "
                 "и не покажет этого; напишите вместо «<» &lt;",
                 "the \"<\" starts no tag here, but the browser takes everything after it up to the next \">\" for "
                 "a tag and does not show it; write &lt; instead of \"<\""));
    }
    if (m_state == State::Declaration || m_state == State::Comment) {
        m_hiding = m_hiding.empty() ? "!--" : m_hiding;
    }
    for (const Name& tag : m_open) {
        addOnce(m_unclosed, tag, MaxNamed);
    }
    if (!m_unclosed.empty()) {
        const bool one = m_unclosed.size() == 1;
        const std::string open = tags(m_unclosed, "<", m_language);
        const std::string closing = tags(m_unclosed, "</", m_language);
        warn(russian ? (one ? "тег " + open +
                                  " не закрыт в этой строке, и его действие перейдёт на строки ниже; "
                                  "допишите "
                            : "теги " + open +
                                  " не закрыты в этой строке, и их действие перейдёт на строки ниже; "
                                  "допишите ") +
                           closing
                     : "the tag" + std::string(one ? " " : "s ") + open + (one ? " is" : " are") +
                           " not closed in this line, so it goes on into the lines below; add " + closing);
    }
    if (!m_unopened.empty()) {
        const std::string closing = tags(m_unopened, "</", m_language);
        warn(russian ? "тег " + closing + " закрывает то, что в этой строке не открыто; удалите его"
                     : "the tag " + closing + " closes what this line never opened; delete it");
    }
    if (m_imageWithoutAlt) {
        warn(say(m_language,
                 "у картинки <img> нет описания alt, и ученик, который её не видит, не узнает, что на ней; допишите "
                 "alt=\"…\" с описанием",
                 "the picture <img> has no alt text, so a pupil who cannot see it never learns what it shows; add "
                 "alt=\"...\" with a description"));
    }
    if (!m_hiding.empty()) {
        const std::string tag = "<" + m_hiding + (m_hiding == "!--" ? "" : ">");
        warn(russian ? "тег " + tag +
                           " ломает страницу: он может скрыть всё, что стоит ниже, или отключить кнопки теста; "
                           "уберите его или напишите «<» как &lt;"
                     : "the tag " + tag +
                           " breaks the page: it can hide everything below it or stop the test's buttons working; "
                           "remove it, or write its \"<\" as &lt;");
    }
}

} // namespace orbelin::check
