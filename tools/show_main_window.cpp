// show_main_window BANK.raw [ROW]: the program's window with BANK.raw already
// loaded and row ROW (from 0) selected, for pictures of the window. After the
// first Load everything behaves as in the program itself.

#include <optional>
#include <string>

#include <QApplication>
#include <QTableView>
#include <QTextStream>

#include "ui/ErrorBox.h"
#include "platform/PulseSoundOutput.h"
#include "ui/QtFileDialogs.h"
#include "ui/derizadidi.h"

namespace {

// Answers the first open dialog with a preset path, then shows the real ones.
class TPresetFirstDialog : public IFileDialogs {
public:
    explicit TPresetFirstDialog(std::string preset) : preset_(std::move(preset)) {}

    std::optional<std::string> ExecuteOpen(const std::string& filter, const std::string& fileName) override
    {
        if (preset_) {
            std::optional<std::string> answer;
            answer.swap(preset_);
            return answer;
        }
        return real_.ExecuteOpen(filter, fileName);
    }
    std::optional<std::string> ExecuteSave(const std::string& fileName) override
    {
        return real_.ExecuteSave(fileName);
    }

private:
    std::optional<std::string> preset_;
    TQtFileDialogs real_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        QTextStream(stderr) << "usage: show_main_window BANK.raw [ROW]\n";
        return 2;
    }

    TPresetFirstDialog dialogs(arguments[1].toStdString());
    TPulseSoundOutput sound;
    TMessageErrorBox errorBox;
    TMainForm mainForm(dialogs, sound, errorBox);
    mainForm.show();
    mainForm.Button1Click();
    if (arguments.size() == 3)
        mainForm.ListView1->selectRow(arguments[2].toInt());
    return application.exec();
}
