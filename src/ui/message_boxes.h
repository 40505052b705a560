#pragma once

#include <QMessageBox>
#include <memory>

namespace vintrel::ui {

// The window's three boxes, each with one OK button that is both the default
// and the cancel button. The error and notice boxes carry the application's
// title as caption.
std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& text);
std::unique_ptr<QMessageBox> MakeNoticeBox(QWidget* parent, const QString& text);
std::unique_ptr<QMessageBox> MakeInformationBox(QWidget* parent, const QString& text);
// The question before unsaved work is lost: Save keeps it in a file first,
// Discard goes on without it, Cancel (the default, and Esc) keeps it open.
std::unique_ptr<QMessageBox> MakeUnsavedWorkBox(QWidget* parent, const QString& question);

}  // namespace vintrel::ui
