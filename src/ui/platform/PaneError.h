#pragma once

#include <QString>
#include <stdexcept>

namespace orbelin {

// Raised when a pane's text cannot go to or come from a file. what() is the message the error box
// shows, in UTF-8.
class PaneError : public std::runtime_error
{
public:
    enum class Kind {
        CannotOpen,   // "Cannot open file %s"
        CannotCreate, // "Cannot create file %s"
        ReadError,    // "Stream read error"
        WriteError,   // "Stream write error"
        Capacity,     // "Text exceeds memo capacity"
        Unencodable,  // a character the file's encoding has no byte for
    };

    PaneError(Kind kind, const QString& message);

    Kind kind() const noexcept { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }

    static PaneError cannotOpen(const QString& fileName);
    static PaneError cannotCreate(const QString& fileName);
    static PaneError readError();
    static PaneError writeError();
    static PaneError capacity();

private:
    Kind m_kind;
};

} // namespace orbelin
