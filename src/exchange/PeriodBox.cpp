/*
 * Limits what can be typed into the period box and fills it from the booked counter. A failed
 * booking ends in a message, its answer kept in MsgResult, and an empty box.
 */
#include "exchange/PeriodBox.h"

#include "exchange/DFile.h"
#include "exchange/ExportList.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace exchange {

void preparePeriodBox(QLineEdit* box)
{
    // The box is the validator's parent, so Qt deletes both together.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,2}$")), box));
}

void drawPeriodNumber(QLineEdit* box)
{
    try {
        box->setText(PeriodCounter::bookNext(Db::connection(SystemConfigConnection), Clock::today()));
        return;
    } catch (const ExportError& e) {
        MsgResult = QString::number(Msg::box(e.message(), Msg::OKOnly | Msg::Exclamation, QStringLiteral("คำเตือน")));
    } catch (const Db::Error& e) {
        MsgResult = QString::number(Msg::box(QStringLiteral("ไม่สามารถอ่านเลขงวดจากตาราง MaxNumber ได้\r\n") + e.message(),
                                             Msg::OKOnly | Msg::Exclamation, QStringLiteral("คำเตือน")));
    }
    // Reached only after a caught error, since a booked number returns above.
    box->clear();
}

} // namespace exchange
