// TMainForm's cells edited in place: the Sample Rate, Loop Start and Loop End
// of a row, each a change of the bank (one undo step), a value out of range refused.

#include "ui/derizadidi.h"

#include <limits>

#include <QCoreApplication>
#include <QTableView>

#include "operations/SampleSettings.h"
#include "ui/ApplicationTitle.h"
#include "ui/ErrorBox.h"
#include "ui/SampleTableModel.h"

namespace {

// SettingRangeMessage(setting, typed), closed by a full stop, in the user's language.
QString SettingRangeText(ESampleSetting setting, const QString& typed)
{
    const char* shape = "";
    switch (setting) {
    case ESampleSetting::Rate:
        shape = QT_TRANSLATE_NOOP("TMainForm", "Sample rate must be a whole number from %1 to %2, not '%3'.");
        break;
    case ESampleSetting::LoopStart:
        shape = QT_TRANSLATE_NOOP("TMainForm", "Loop start must be a whole number from %1 to %2, not '%3'.");
        break;
    case ESampleSetting::LoopEnd:
        shape = QT_TRANSLATE_NOOP("TMainForm", "Loop end must be a whole number from %1 to %2, not '%3'.");
        break;
    }
    return QCoreApplication::translate("TMainForm", shape)
        .arg(QString::number(LowestSetting(setting)), QString::number(std::numeric_limits<int32_t>::max()), typed);
}

}  // namespace

void TMainForm::SetUpCellEdits()
{
    SampleList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    model_->SetCellEdit([this](int row, ESampleSetting setting, const QString& text) {
        const std::optional<int32_t> value = ParseSetting(setting, text.toStdString());
        if (!value) {
            errorBox_.ShowError(ApplicationTitle(), SettingRangeText(setting, text));
            return;
        }
        runner_.Run([&] { editor_.SetValue(row, setting, *value); });
    });
}
