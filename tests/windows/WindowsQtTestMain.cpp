// main() for the window's GoogleTest suites cross-built for Windows and run
// under Wine (tools/test-windows.sh). As tests/QtTestMain.cpp, on Qt's
// offscreen platform unless told otherwise; but Windows keeps the window's
// settings in the registry, where QSettings::setPath does not reach, and
// these suites run every case in one process (CTest on Linux starts one per
// case): so the window's settings are cleared before each case, and a window
// opens as it would the first time. Run in a scratch Wine prefix only: it
// clears the user's own settings of the editor.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>

namespace {

class TFreshSettings : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        QSettings(QStringLiteral("Talvo"), QStringLiteral("Talvo Sound Editor")).clear();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshSettings);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
