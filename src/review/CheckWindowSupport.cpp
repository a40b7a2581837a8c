#include "review/CheckWindowSupport.h"

#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"
#include "shell/ReviewGrid.h"

#include <QComboBox>
#include <QLineEdit>

namespace review {

void refuse(const QString& text, const QString& title)
{
    MsgResult = QString::number(Msg::box(text, Msg::OKOnly | Msg::Information, title));
}

void reportDatabaseError(const QString& message)
{
    MsgResult = QString::number(
        Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้นขณะอ่านข้อมูล\r\n") + message, Msg::OKOnly | Msg::Critical));
}

void reportNothingFound(const QString& text)
{
    MsgResult = QString::number(Msg::box(text, Msg::OKOnly | Msg::Information, QStringLiteral("ไม่พบข้อมูล")));
}

void showOrReport(ReviewGrid* grid, ReviewKeys keys, const QString& nothingFound)
{
    if (keys.rowids.isEmpty()) {
        reportNothingFound(nothingFound);
        return;
    }
    grid->showKeys(SystemConfigConnection, std::move(keys));
}

void preparePeriodCombo(QComboBox* box)
{
    box->setInsertPolicy(QComboBox::NoInsert);
    enterMovesFocus(box);
}

} // namespace review
