#pragma once

// The pictures a teacher's HTML names, once for the modern page and the checker alike: which <img>
// tags there are, which file each one's src names, and whether that file can go into the page.

#include "convert/files/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbelin {

// A picture larger than this stays out of the page: a page of many such pictures would take long to
// open on a pupil's phone, and every picture is held whole while it is written.
inline constexpr std::uint64_t MaxPictureBytes = 2 * 1024 * 1024;

// One <img> tag of the teacher's, whole, with where its src value stands in it.
struct ImageTag
{
    std::string_view whole;
    bool hasSrc = false;
    std::size_t srcBegin = 0; // the value without its quotes
    std::size_t srcEnd = 0;
    std::string_view src() const { return whole.substr(srcBegin, srcEnd - srcBegin); }
    // The alt text, as written (character references and all); empty when there is none.
    std::string_view alt;
};

// Finds <img> tags in a title, question, answer or score line fed in pieces. Text outside them is
// handed on at once; a tag is held until its ">" and handed on whole, so its src can be replaced.
// A tag longer than MaxTag (only a data: URI of the teacher's own makes one) is handed on as text.
class ImageTagFinder
{
public:
    static constexpr std::size_t MaxTag = 64 * 1024;

    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual void text(std::string_view text) = 0;
        virtual void image(const ImageTag& tag) = 0;
    };

    void feed(std::string_view piece, Sink& sink);
    // A tag still open at the end of its line is text.
    void lineEnd(Sink& sink);

private:
    enum class State { Text, Name, Tag, Quoted, Passing, PassingQuoted };

    void take(char c, Sink& sink);
    void tagEnd(Sink& sink);

    State m_state = State::Text;
    std::string m_held;
    char m_quote = 0;
};

// Where a src leads.
enum class PictureWhere {
    Beside,        // a relative path inside the question file's folder: embedded
    LeftAsWritten, // a URL with a scheme (http:, https:, data:, ...) or only a fragment: the page keeps it
    Outside,       // an absolute path, or one that leaves the question file's folder: never read
};

struct PicturePath
{
    PictureWhere where = PictureWhere::LeftAsWritten;
    std::string path; // the file, for PictureWhere::Beside
};

// The file a src names, read as a browser reads a relative URL: "%20" is a blank, "\" a "/", a
// query or fragment is no part of the name, "&amp;" is "&". A src that is not UTF-8 is taken as
// Windows-1251.
PicturePath picturePath(std::string_view questionFile, std::string_view src);

enum class PictureFault {
    None,
    Missing,
    Unreadable,
    UnknownType, // not PNG, JPEG, GIF, WebP or SVG by its bytes
    TooLarge,    // over MaxPictureBytes
    Outside,     // a link (or junction) on its way leads out of the question file's folder
    Active,      // an SVG with a script or a link to other files: see svgIsInert
};

struct Picture
{
    PictureFault fault = PictureFault::None;
    int code = 0;           // the operating system's code, for PictureFault::Unreadable
    std::string_view type;  // the media type, "image/png"
    std::uint64_t size = 0; // the file's size
    std::string bytes;      // the whole file, when read whole
};

// Reads a picture through the file layer: the whole of it, or (`whole` false) only enough to tell
// its type (an SVG is read whole all the same, to look inside it). Given the question file, the
// picture must really lie in its folder, links followed. Never throws for the picture's own faults;
// they are in the result.
Picture readPicture(FileSystem& fs, const std::string& path, bool whole, std::string_view questionFile = {});

// The picture's media type by its first bytes; empty when it is none of the five.
std::string_view pictureType(std::string_view head);

// The tag with its src replaced by `src` (quoted if the teacher's was not).
void appendWithSrc(const ImageTag& tag, std::string_view src, std::string& out);

} // namespace orbelin
