// Files handed to the window without a dialog: dropped on it, or named on
// the command line.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>

#include "platform/mapped_file.h"
#include "ui/form1.h"
#include "ui/path_text.h"

namespace vintrel::ui {

namespace {

// The first local file among the dropped items, or an empty text.
QString DroppedFile(const QMimeData& data)
{
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

bool HasSuffix(const QString& path, const QString& suffix)
{
    return QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

// Every Windows DLL, as every Windows program, starts with "MZ".
bool StartsLikeADll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

bool HasPascalSourceSuffix(const QString& path)
{
    for (const char* suffix : {"pas", "pp", "p", "inc"})
        if (HasSuffix(path, QLatin1String(suffix)))
            return true;
    return false;
}

}  // namespace

void TForm1::OpenFile(const QString& path)
{
    RunCommand([this, &path] {
        // Throws the file layer's own words for a file that cannot be opened.
        const FileHandle readable(PathBytes(path));
        // The content decides first; the name only for a file that is no DLL.
        if (StartsLikeADll(path))
            LoadDllFile(path);
        else if (HasPascalSourceSuffix(path))
            ReadUnitFile(path);
        else if (HasSuffix(path, QStringLiteral("h")))
            ReadHeaderFile(path);
        else
            LoadDllFile(path);
    });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(*event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The boxes a command may show wait until the drag has ended.
    QTimer::singleShot(0, this, [this, path] { OpenFile(path); });
}

}  // namespace vintrel::ui
