// Files handed to the window without a dialog: dropped on it, or named on
// the command line.
#include <QDragEnterEvent>
#include <QDropEvent>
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

bool IsUnitFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("pas"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void TForm1::OpenFile(const QString& path)
{
    RunCommand([this, &path] {
        // Throws the file layer's own words for a file that cannot be opened.
        const FileHandle readable(PathBytes(path));
        if (IsUnitFile(path))
            ReadUnitFile(path);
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
