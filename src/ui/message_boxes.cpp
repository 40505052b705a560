/*
 * Builds the window's message boxes without showing them; the caller runs the box and reads the
 * button pressed. Each box has a parent as well as a unique_ptr, so it must be destroyed before
 * its parent, which would otherwise delete it too.
 */
#include "ui/message_boxes.h"

#include <QApplication>

namespace vintrel::ui {

namespace {

std::unique_ptr<QMessageBox> MakeBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                     const QString& text)
{
    auto box = std::make_unique<QMessageBox>(icon, caption, text, QMessageBox::Ok, parent);
    // By default Qt guesses the format, and a text containing something like "<b>" could be shown
    // as rich text with its tags gone.
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    return box;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& text)
{
    return MakeBox(parent, QMessageBox::Critical, QApplication::applicationName(), text);
}

std::unique_ptr<QMessageBox> MakeNoticeBox(QWidget* parent, const QString& text)
{
    return MakeBox(parent, QMessageBox::NoIcon, QApplication::applicationName(), text);
}

std::unique_ptr<QMessageBox> MakeInformationBox(QWidget* parent, const QString& text)
{
    return MakeBox(parent, QMessageBox::Information, QStringLiteral("Information"), text);
}

std::unique_ptr<QMessageBox> MakeUnsavedWorkBox(QWidget* parent, const QString& question)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QApplication::applicationName(), question,
                                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box->setTextFormat(Qt::PlainText);
    // Enter and Esc both cancel, so a hasty key neither saves nor discards.
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

}  // namespace vintrel::ui
