/*
 * Writes and reads whole files in one call; a short write counts as failure, and opening for
 * writing empties an existing file.
 */
#include "files.h"

#include <QFile>

namespace kachirin::testing {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace kachirin::testing
