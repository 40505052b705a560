#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ui/user_prompts.h"

namespace vintrel::test {

// Answers the window's dialogs with the paths set beforehand (an empty path
// is a cancel) and records every box it was asked to show.
class FakePrompts : public ui::UserPrompts {
public:
    QString dllToOpen;
    QString unitToSave;
    QString unitToRead;
    QString headerToRead;
    QString bindingToOpen;
    QString bindingToSave;
    QString proposedBindingName;
    // The header options dialog's answer: unset accepts what it proposes.
    std::optional<HeaderOptions> headerOptions;
    bool cancelHeaderOptions = false;
    // What it was last shown.
    QString optionsHeaderName;
    HeaderOptions proposedHeaderOptions;

    QString proposedSaveName;
    int dialogsShown = 0;
    int otherMachineDialogsShown = 0;
    QStringList errors;
    QStringList notices;
    QStringList noticeDetails;  // beside each notice, empty where it had none
    QStringList informations;
    QStringList questions;
    // The answer to the question before unsaved work is lost.
    UnsavedWorkAnswer unsavedWorkAnswer = UnsavedWorkAnswer::Discard;
    // Runs while a notice box would be open.
    std::function<void()> whileNoticeShown;

    QString ChooseDllToOpen() override { return Answer(dllToOpen); }
    QString ChooseOtherMachineDll() override
    {
        ++otherMachineDialogsShown;
        return Answer(dllToOpen);
    }
    QString ChooseUnitToSave(const QString& proposedName) override
    {
        proposedSaveName = proposedName;
        return Answer(unitToSave);
    }
    QString ChooseUnitToRead() override { return Answer(unitToRead); }
    QString ChooseHeaderToRead() override { return Answer(headerToRead); }
    QString ChooseBindingToOpen() override { return Answer(bindingToOpen); }
    QString ChooseBindingToSave(const QString& proposedName) override
    {
        proposedBindingName = proposedName;
        return Answer(bindingToSave);
    }
    std::optional<HeaderOptions> ChooseHeaderOptions(const QString& headerName, const HeaderOptions& proposed) override
    {
        ++dialogsShown;
        optionsHeaderName = headerName;
        proposedHeaderOptions = proposed;
        if (cancelHeaderOptions)
            return std::nullopt;
        return headerOptions.value_or(proposed);
    }
    void ShowError(const QString& text) override { errors << text; }
    void ShowNotice(const QString& text, const QString& details = {}) override
    {
        notices << text;
        noticeDetails << details;
        if (whileNoticeShown)
            whileNoticeShown();
    }
    void ShowInformation(const QString& text) override { informations << text; }
    UnsavedWorkAnswer AskAboutUnsavedWork(const QString& question) override
    {
        questions << question;
        return unsavedWorkAnswer;
    }

    int BoxesShown() const { return static_cast<int>(errors.size() + notices.size() + informations.size()); }

private:
    QString Answer(const QString& path)
    {
        ++dialogsShown;
        return path;
    }
};

}  // namespace vintrel::test
