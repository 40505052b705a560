// Renders the window's first screen into the PNG file named by the first
// argument, the window after a typical session (open Tools.dll, set a few
// kinds and parameter texts, build the unit) into the second, and the
// win32 and win64 Pair.dll open side by side, built, into the third.
// scripts/screenshot builds and runs it.
#include <QApplication>
#include <QTableView>

#include "fake_prompts.h"
#include "form_fixture.h"
#include "ui/form1.h"
#include "ui/procs_grid.h"

namespace {

using vintrel::ui::TForm1;

void Declare(TForm1& form, int row, QAction* kind, const QString& parms)
{
    QAbstractItemModel* model = form.Procs->model();
    form.Procs->setCurrentIndex(model->index(row - 1, 3));
    form.SetFuncType(kind);
    model->setData(model->index(row - 1, 3), parms, Qt::EditRole);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vintrel"));
    if (argc != 4)
        return 2;
    auto* prompts = new vintrel::test::FakePrompts;
    TForm1 form{std::unique_ptr<vintrel::ui::UserPrompts>(prompts)};
    form.resize(900, 600);
    form.show();
    QCoreApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[1])))
        return 1;
    prompts->dllToOpen = vintrel::test::ToolsDll();
    form.FileOpenClick();
    Declare(form, 1, form.Function1, QStringLiteral("(a, b: Integer): Integer"));
    Declare(form, 2, form.Procedure1, QString());
    Declare(form, 3, form.Function1, QStringLiteral(": Integer"));
    Declare(form, 4, form.Comment1, QStringLiteral("Opening and closing"));
    Declare(form, 5, form.Ignore1, QString());
    Declare(form, 6, form.Procedure1, QStringLiteral("(Mode: Integer)"));
    form.UseStdCall->setChecked(true);
    form.SetSourceClick();
    form.Procs->setCurrentIndex(form.Procs->model()->index(5, 3));
    QCoreApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[2])) || !prompts->errors.isEmpty())
        return 1;

    // Wide enough for the caption that names both DLLs and their machines.
    form.resize(1150, 600);
    prompts->dllToOpen = QStringLiteral(UI_FIXTURES "/win32/Pair.dll");
    form.FileOpenClick();
    prompts->dllToOpen = QStringLiteral(UI_FIXTURES "/win64/Pair.dll");
    form.OtherMachineClick();
    Declare(form, 2, form.Function1, QStringLiteral("(A, B: Integer): Integer; stdcall;"));
    Declare(form, 5, form.Function1, QStringLiteral(": Int64; cdecl;"));
    form.UseStdCall->setChecked(false);
    form.SetSourceClick();
    form.Procs->setCurrentIndex(form.Procs->model()->index(1, 3));
    QCoreApplication::processEvents();
    return form.grab().save(QString::fromLocal8Bit(argv[3])) && prompts->errors.isEmpty() ? 0 : 1;
}
