/*
 * Implements the UserPrompts interface with Qt dialogs, so callers can ask the user without
 * knowing about widgets. One object should serve the whole window, since it carries the last
 * chosen paths from one call to the next.
 */
#pragma once

#include <QString>

#include "ui/user_prompts.h"

class QFileDialog;
class QWidget;

namespace vintrel::ui {

// The real dialogs and message boxes, modal over `parent`.
class QtUserPrompts : public UserPrompts {
public:
    explicit QtUserPrompts(QWidget* parent) : parent_(parent) {}

    QString ChooseDllToOpen() override;
    // Starts from the folder of lastDll_ and leaves that path unchanged.
    QString ChooseOtherMachineDll() override;
    QString ChooseUnitToSave(const QString& proposedName) override;
    QString ChooseUnitToRead() override;
    QString ChooseHeaderToRead() override;
    QString ChooseBindingToOpen() override;
    QString ChooseBindingToSave(const QString& proposedName) override;
    std::optional<HeaderOptions> ChooseHeaderOptions(const QString& headerName, const HeaderOptions& proposed) override;
    void ShowError(const QString& text) override;
    void ShowNotice(const QString& text, const QString& details = {}) override;
    void ShowInformation(const QString& text) override;
    UnsavedWorkAnswer AskAboutUnsavedWork(const QString& question) override;

private:
    // Not owned; it must outlive this object, because each call hands it to the dialog it makes.
    QWidget* parent_;
    // The file each open dialog returned last; it proposes it again.
    QString lastDll_;
    QString lastUnitRead_;
    QString lastHeader_;
    QString lastBinding_;
};

}  // namespace vintrel::ui
