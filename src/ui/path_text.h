#pragma once

#include <QFile>
#include <QString>
#include <string>

namespace vintrel::ui {

// File names cross into the core library in the file system's own encoding.
inline std::string PathBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

inline QString PathText(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace vintrel::ui
