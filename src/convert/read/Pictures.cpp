#include "convert/read/Pictures.h"

#include "convert/files/FilePath.h"
#include "convert/files/TextFileError.h"
#include "convert/read/SvgContent.h"
#include "convert/text/Encoding.h"

#include <algorithm>
#include <array>
#include <vector>

namespace orbelin {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool sameName(std::string_view name, std::string_view lowerCase)
{
    return name.size() == lowerCase.size() && std::ranges::equal(name, lowerCase, {}, lower);
}

// The attributes of a whole tag, from after its name: the first src and alt count, as in HTML.
void readAttributes(ImageTag& tag)
{
    const std::string_view s = tag.whole;
    bool hasAlt = false;
    std::size_t i = 4; // "<img"
    while (i < s.size()) {
        while (i < s.size() && (isSpace(s[i]) || s[i] == '/')) {
            ++i;
        }
        if (i >= s.size() || s[i] == '>') {
            return;
        }
        const std::size_t nameBegin = i;
        while (i < s.size() && !isSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') {
            ++i;
        }
        const std::string_view name = s.substr(nameBegin, i - nameBegin);
        while (i < s.size() && isSpace(s[i])) {
            ++i;
        }
        if (i >= s.size() || s[i] != '=') {
            continue;
        }
        ++i;
        while (i < s.size() && isSpace(s[i])) {
            ++i;
        }
        std::size_t begin = i;
        std::size_t end = i;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            begin = i + 1;
            end = std::min(s.find(s[i], begin), s.size());
            i = end + 1;
        } else {
            while (i < s.size() && !isSpace(s[i]) && s[i] != '>') {
                ++i;
            }
            end = i;
        }
        if (sameName(name, "src") && !tag.hasSrc) {
            tag.hasSrc = true;
            tag.srcBegin = begin;
            tag.srcEnd = end;
        } else if (sameName(name, "alt") && !hasAlt) {
            hasAlt = true;
            tag.alt = s.substr(begin, end - begin);
        }
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "%20" as a blank, "&amp;" as "&": the name the browser would ask for.
std::string decoded(std::string_view src)
{
    std::string out;
    for (std::size_t i = 0; i < src.size(); ++i) {
        if (src[i] == '%' && i + 2 < src.size() && hexDigit(src[i + 1]) >= 0 && hexDigit(src[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(src[i + 1]) * 16 + hexDigit(src[i + 2]));
            i += 2;
        } else if (startsWith(src.substr(i), "&amp;")) {
            out += '&';
            i += 4;
        } else {
            out += src[i];
        }
    }
    return out;
}

// A URL's scheme ("http:", "data:") comes before any "/", "?" or "#"; a single letter is a drive.
std::size_t schemeLength(std::string_view src)
{
    std::size_t i = 0;
    while (i < src.size() &&
           ((src[i] >= 'a' && src[i] <= 'z') || (src[i] >= 'A' && src[i] <= 'Z') ||
            (i > 0 && ((src[i] >= '0' && src[i] <= '9') || src[i] == '+' || src[i] == '-' || src[i] == '.')))) {
        ++i;
    }
    return i > 0 && i < src.size() && src[i] == ':' ? i : 0;
}

// The names of a relative path, "." and empty ones left out and ".." taken back; false when it
// leaves its folder or holds what no file name of ours holds (a NUL, a ":" of a drive or stream).
bool relativeNames(std::string_view path, std::vector<std::string_view>& names)
{
    while (!path.empty()) {
        const std::size_t end = std::min(path.find_first_of("/\\"), path.size());
        const std::string_view name = path.substr(0, end);
        path.remove_prefix(std::min(end + 1, path.size()));
        if (name.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) {
            return false;
        }
        if (name == "..") {
            if (names.empty()) {
                return false;
            }
            names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
    }
    return !names.empty();
}

// What the SVG sniff passes over before the root element.
bool skipProlog(std::string_view& head)
{
    const std::array<std::pair<std::string_view, std::string_view>, 3> parts{
        {{"<?xml", "?>"}, {"<!--", "-->"}, {"<!DOCTYPE", ">"}}};
    for (const auto& [open, close] : parts) {
        if (startsWith(head, open)) {
            const std::size_t end = head.find(close);
            if (end == std::string_view::npos) {
                head = {};
                return false;
            }
            head.remove_prefix(end + close.size());
            return true;
        }
    }
    if (!head.empty() && isSpace(head.front())) {
        head.remove_prefix(1);
        return true;
    }
    return false;
}

} // namespace

void ImageTagFinder::feed(std::string_view piece, Sink& sink)
{
    while (!piece.empty()) {
        if (m_state == State::Text) {
            const std::size_t open = std::min(piece.find('<'), piece.size());
            if (open > 0) {
                sink.text(piece.substr(0, open));
            }
            piece.remove_prefix(open);
            if (piece.empty()) {
                return;
            }
        }
        take(piece.front(), sink);
        piece.remove_prefix(1);
    }
}

void ImageTagFinder::take(char c, Sink& sink)
{
    switch (m_state) {
    case State::Text:
        m_held.assign(1, c); // the "<"
        m_state = State::Name;
        return;
    case State::Name:
        if (m_held.size() < 4 ? lower(c) == "<img"[m_held.size()] : (isSpace(c) || c == '/' || c == '>')) {
            m_held += c;
            if (m_held.size() == 5) {
                m_state = State::Tag;
                if (c == '>') {
                    tagEnd(sink);
                }
            }
            return;
        }
        sink.text(m_held);
        m_held.clear();
        m_state = State::Text;
        if (c == '<') {
            take(c, sink);
        } else {
            sink.text(std::string_view(&c, 1));
        }
        return;
    case State::Tag:
    case State::Quoted:
        m_held += c;
        if (m_state == State::Tag && (c == '"' || c == '\'')) {
            m_quote = c;
            m_state = State::Quoted;
        } else if (m_state == State::Quoted && c == m_quote) {
            m_state = State::Tag;
        } else if (m_state == State::Tag && c == '>') {
            tagEnd(sink);
            return;
        }
        if (m_held.size() > MaxTag) {
            sink.text(m_held);
            m_held.clear();
            m_state = m_state == State::Quoted ? State::PassingQuoted : State::Passing;
        }
        return;
    case State::Passing:
        sink.text(std::string_view(&c, 1));
        if (c == '"' || c == '\'') {
            m_quote = c;
            m_state = State::PassingQuoted;
        } else if (c == '>') {
            m_state = State::Text;
        }
        return;
    case State::PassingQuoted:
        sink.text(std::string_view(&c, 1));
        if (c == m_quote) {
            m_state = State::Passing;
        }
        return;
    }
}

void ImageTagFinder::tagEnd(Sink& sink)
{
    ImageTag tag;
    tag.whole = m_held;
    readAttributes(tag);
    sink.image(tag);
    m_held.clear();
    m_state = State::Text;
}

void ImageTagFinder::lineEnd(Sink& sink)
{
    if (!m_held.empty()) {
        sink.text(m_held);
    }
    m_held.clear();
    m_state = State::Text;
}

PicturePath picturePath(std::string_view questionFile, std::string_view src)
{
    while (!src.empty() && isSpace(src.front())) {
        src.remove_prefix(1);
    }
    while (!src.empty() && isSpace(src.back())) {
        src.remove_suffix(1);
    }
    if (src.empty() || src.front() == '#') {
        return {};
    }
    if (const std::size_t scheme = schemeLength(src); scheme > 0) {
        return {scheme == 1 ? PictureWhere::Outside : PictureWhere::LeftAsWritten, {}};
    }
    if (src.front() == '/' || src.front() == '\\') {
        return {PictureWhere::Outside, {}};
    }
    src = src.substr(0, std::min(src.find_first_of("?#"), src.size()));
    std::string utf8;
    if (isValidUtf8(src)) {
        utf8 = src;
    } else {
        appendWindows1251AsUtf8(src, utf8);
    }
    const std::string name = decoded(utf8);
    std::vector<std::string_view> names;
    if (!relativeNames(name, names)) {
        return {PictureWhere::Outside, {}};
    }
    PicturePath found{PictureWhere::Beside, std::string(folderPart(questionFile))};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            found.path += PathSeparator;
        }
        found.path += names[i];
    }
    return found;
}

std::string_view pictureType(std::string_view head)
{
    if (startsWith(head, "\x89PNG\r\n\x1A\n")) {
        return "image/png";
    }
    if (startsWith(head, "\xFF\xD8\xFF")) {
        return "image/jpeg";
    }
    if (startsWith(head, "GIF87a") || startsWith(head, "GIF89a")) {
        return "image/gif";
    }
    if (startsWith(head, "RIFF") && head.substr(8, 4) == "WEBP") {
        return "image/webp";
    }
    if (startsWith(head, "\xEF\xBB\xBF")) {
        head.remove_prefix(3);
    }
    while (skipProlog(head)) {
    }
    if (startsWith(head, "<svg") && head.size() > 4 && (isSpace(head[4]) || head[4] == '>')) {
        return "image/svg+xml";
    }
    return {};
}

namespace {

// Whether `path`, with every link on its way followed, lies inside the question file's folder.
bool liesInFolderOf(FileSystem& fs, const std::string& path, std::string_view questionFile)
{
    const std::string_view folder = folderPart(questionFile);
    std::string real = fs.realPath(folder.empty() ? std::string(".") : std::string(folder));
    if (real.empty() || real.back() != PathSeparator) {
        real += PathSeparator;
    }
    const std::string picture = fs.realPath(path);
    return picture.size() > real.size() && picture.starts_with(real);
}

// Up to `wanted` bytes from the start of an open file, or all of it when shorter.
void readInto(FileSystem& fs, FileSystem::Handle file, std::size_t wanted, std::string& bytes)
{
    std::size_t got = bytes.size();
    bytes.resize(wanted);
    while (got < wanted) {
        const std::size_t n = fs.read(file, bytes.data() + got, wanted - got);
        if (n == 0) {
            break;
        }
        got += n;
    }
    bytes.resize(got);
}

} // namespace

Picture readPicture(FileSystem& fs, const std::string& path, bool whole, std::string_view questionFile)
{
    // What tells the type: enough for an SVG's XML declaration, comments and doctype.
    constexpr std::size_t HeadSize = 4096;
    Picture picture;
    FileSystem::Handle file = 0;
    bool open = false;
    try {
        const FileStatus status = fs.status(path);
        if (status.kind == FileKind::Missing) {
            picture.fault = PictureFault::Missing;
            return picture;
        }
        picture.size = status.size;
        if (status.kind != FileKind::Regular) {
            picture.fault = PictureFault::Unreadable;
            picture.code = oscode::NotAFile;
            return picture;
        }
        if (!questionFile.empty() && !liesInFolderOf(fs, path, questionFile)) {
            picture.fault = PictureFault::Outside;
            return picture;
        }
        if (status.size > MaxPictureBytes) {
            picture.fault = PictureFault::TooLarge;
            return picture;
        }
        file = fs.openRead(path);
        open = true;
        readInto(fs, file, whole ? MaxPictureBytes + 1 : HeadSize, picture.bytes);
        if (!whole && picture.bytes.size() == HeadSize && pictureType(picture.bytes) == "image/svg+xml") {
            readInto(fs, file, MaxPictureBytes + 1, picture.bytes);
        }
        open = false;
        fs.close(file);
    } catch (const TextFileError& error) {
        // A picture that cannot be read is the teacher's to mend; the page is written without it.
        if (open) {
            fs.discard(file);
        }
        picture.fault = error.code() == oscode::FileNotFound ? PictureFault::Missing : PictureFault::Unreadable;
        picture.code = error.code();
        picture.bytes.clear();
        return picture;
    }
    if (picture.bytes.size() > MaxPictureBytes) {
        picture.fault = PictureFault::TooLarge; // it grew since its size was asked
    } else if (picture.type = pictureType(picture.bytes); picture.type.empty()) {
        picture.fault = PictureFault::UnknownType;
    } else if (picture.type == "image/svg+xml" && !svgIsInert(picture.bytes)) {
        picture.fault = PictureFault::Active;
    }
    if (picture.fault != PictureFault::None || !whole) {
        picture.bytes.clear();
    }
    return picture;
}

void appendWithSrc(const ImageTag& tag, std::string_view src, std::string& out)
{
    const bool quoted = tag.srcBegin > 0 && (tag.whole[tag.srcBegin - 1] == '"' || tag.whole[tag.srcBegin - 1] == '\'');
    out += tag.whole.substr(0, tag.srcBegin);
    out += quoted ? "" : "\"";
    out += src;
    out += quoted ? "" : "\"";
    out += tag.whole.substr(tag.srcEnd);
}

} // namespace orbelin
