#pragma once

#include <QString>
#include <optional>

#include "header/header_parser.h"

namespace vintrel::ui {

// Every question and message the window puts to the user. The program shows
// real dialogs and boxes; the tests answer them and read their texts.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // Each returns the full path of the confirmed file, or an empty text when
    // the user cancelled.
    virtual QString ChooseDllToOpen() = 0;
    // The other machine's DLL: in the open DLL's folder, none chosen yet.
    virtual QString ChooseOtherMachineDll() = 0;
    virtual QString ChooseUnitToSave(const QString& proposedName) = 0;
    virtual QString ChooseUnitToRead() = 0;
    virtual QString ChooseHeaderToRead() = 0;
    virtual QString ChooseBindingToOpen() = 0;
    virtual QString ChooseBindingToSave(const QString& proposedName) = 0;
    // The include folders and macros to read the header `headerName` with,
    // starting from `proposed`; empty when the user cancelled.
    virtual std::optional<HeaderOptions> ChooseHeaderOptions(const QString& headerName,
                                                             const HeaderOptions& proposed) = 0;

    // The error box: `text` already ends with the full stop.
    virtual void ShowError(const QString& text) = 0;
    // The notice box: the unit reader's messages and the header report;
    // `details`, when given, in a part of its own that scrolls.
    virtual void ShowNotice(const QString& text, const QString& details = {}) = 0;
    // The information box: the confirmation of a save.
    virtual void ShowInformation(const QString& text) = 0;
    // What to do with unsaved work before a command that would lose it.
    enum class UnsavedWorkAnswer { Save, Discard, Cancel };
    virtual UnsavedWorkAnswer AskAboutUnsavedWork(const QString& question) = 0;
};

}  // namespace vintrel::ui
