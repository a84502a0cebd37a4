#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <string_view>

namespace orbelin::test {

// Qt Core serves these tests of the Linux side of the file layer as a helper only.

// Shows CR, LF, NUL, Ctrl-Z and bytes above 0x7E visibly, for failure messages.
inline std::string visible(const QByteArray& bytes)
{
    return visible(bytes.toStdString());
}

// A fresh folder, removed with everything in it, that other users may look into (a test drops
// the superuser's rights in a child).
class Folder
{
public:
    Folder();
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList entries() const;

private:
    QTemporaryDir m_dir;
};

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Holds a file open with an open-file-description lock, as another program would.
class LockedOpen
{
public:
    LockedOpen(const QString& path, bool forWriting);
    ~LockedOpen();
    LockedOpen(const LockedOpen&) = delete;
    LockedOpen& operator=(const LockedOpen&) = delete;

private:
    int m_fd;
};

// Runs `body` in a child process and returns what it threw ("" when it did not throw).
std::string messageFromChild(const std::function<void()>& body);

} // namespace orbelin::test
