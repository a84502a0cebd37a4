#pragma once

#include <stdexcept>
#include <string>

namespace orbelin {

// Raised when a pane's text breaks one of the pane's own rules, which no file operation is to blame
// for (files fail with TextFileError). what() is the message the error box shows, in UTF-8.
class PaneError : public std::runtime_error
{
public:
    enum class Kind {
        Capacity,    // "Text exceeds memo capacity"
        Unencodable, // a character the file's encoding has no byte for
        ReadOnly,    // a save of a pane that shows its file not whole
    };

    PaneError(Kind kind, const std::string& message);

    Kind kind() const noexcept { return m_kind; }

    static PaneError capacity();

private:
    Kind m_kind;
};

} // namespace orbelin
