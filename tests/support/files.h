#pragma once

#include <QByteArray>
#include <QString>

namespace kachirin::testing {

// The whole file, or false where it could not be written in full.
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& bytes);

// The file's bytes; empty where it cannot be read.
[[nodiscard]] QByteArray readFile(const QString& path);

} // namespace kachirin::testing
