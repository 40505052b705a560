// One QApplication for the whole test program, as widgets need it.
#include <QApplication>
#include <gtest/gtest.h>

#include "ui/file_dialogs.h"

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Headless wherever the tests run, whatever ctest passed on.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The tests' program is not where the window is installed, so the
        // header parser's plugin is named.
        qputenv("VINTREL_HEADER_MODULE", HEADER_MODULE);
        application_ = new QApplication(argc_, argv_);
        QApplication::setApplicationName(QStringLiteral("Vintrel"));
        vintrel::ui::KeepNoDialogHistory();
    }
    void TearDown() override { delete application_; }

private:
    static inline char name_[] = "ui_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline int argc_ = 1;
    QApplication* application_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
