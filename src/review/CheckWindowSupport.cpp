/*
 * Puts up the message boxes of the check windows, fills their grids and opens their print
 * previews. Each box leaves its answer, as a number in text form, in the shared MsgResult, so a
 * later box overwrites an earlier one. A grid is filled either from keys already loaded or from a
 * query, and the query overload hands its loaded keys to the other one. A sample print goes
 * through the general print path, which turns report and database errors into a box and a false
 * result.
 */
#include "review/CheckWindowSupport.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/report/Report.h"
#include "review/CheckPrints.h"
#include "review/RandomAudit.h"
#include "shell/RandomDraw.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"
#include "shell/ReviewGrid.h"
#include "shell/frmReportS.h"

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
    // Emptiness is tested before the keys are moved into the grid, since they are given up there.
    if (keys.rowids.isEmpty()) {
        reportNothingFound(nothingFound);
        return;
    }
    grid->showKeys(SystemConfigConnection, std::move(keys));
}

void showOrReport(ReviewGrid* grid, const ReviewKeyQuery& query, const QString& nothingFound)
{
    // isVisibleTo() asks whether the grid would show once its window does, so a grid on the front
    // page counts even before the window itself is on screen.
    if (grid->isVisibleTo(grid->window())) {
        showOrReport(grid, query.load(), nothingFound);
        return;
    }
    // Rows of an earlier choice go first, so that they do not stay behind under the no-data
    // message. Only the existence of rows is asked here; the query itself is kept for when the
    // grid is shown.
    grid->clearRows();
    if (!query.hasRows()) {
        reportNothingFound(nothingFound);
        return;
    }
    grid->showKeysWhenNeeded(query);
}

namespace {

void reportPrintFailure(const QString& failure)
{
    MsgResult = QString::number(
        Msg::box(QStringLiteral("ไม่สามารถพิมพ์รายงานได้\r\n") + failure, Msg::OKOnly | Msg::Critical));
}

} // namespace

bool previewPrint(const PrintQuery& print, const QString& caption, QWidget* owner, const QVariantList& parameters)
{
    // Stays null when either error is caught below, which is how the test after the try block
    // tells a failed read from a report that was filled.
    std::shared_ptr<Rpt::Report> report;
    QString failure;
    try {
        report = fillReport(print);
    } catch (const Rpt::Error& e) {
        failure = e.message();
    } catch (const Db::Error& e) {
        failure = e.message();
    }
    if (!report) {
        // An empty report here would read as "nothing in the period".
        reportPrintFailure(failure);
        return false;
    }
    // The list counts from 0 and report parameters from 1: for a sample, item 0 (the month)
    // becomes parameter 1, the year 2 and the unit's name 3. They are set before the preview
    // opens, which already reads the first pages.
    for (int i = 0; i < parameters.size(); ++i)
        report->setParameter(i + 1, parameters.at(i));
    // The first pages' rows are read as the preview opens: a failure there
    // (memory short for a year's keys, the table gone) is the print's, and
    // nothing the user typed is lost by it.
    try {
        frmReportS::preview(report, caption, owner);
    } catch (const Rpt::Error& e) {
        reportPrintFailure(e.message());
        return false;
    } catch (const Db::Error& e) {
        reportPrintFailure(e.message());
        return false;
    }
    return true;
}

void reportSampleSave(SampleSave result, const DrawKey& key)
{
    // Both outcomes use the information box of refuse(), so a successful save differs from a
    // refused one only in text and title.
    if (result == SampleSave::AlreadyStored)
        refuse(sampleAlreadyStoredMessage(key), QStringLiteral("คำเตือน"));
    else
        refuse(QStringLiteral("บันทึกข้อมูลการสุ่มเพื่อการตรวจสอบเข้าฐานแรียบร้อยแล้ว           "),
               QStringLiteral("สุ่มข้อมูล"));
}

void reportSampleNotSaved(const QString& reason)
{
    MsgResult = QString::number(Msg::box(QStringLiteral("ไม่สามารถบันทึกข้อมูลการสุ่มได้ ไม่มีข้อมูลใดถูกบันทึก "
                                                        "กรุณาบันทึกใหม่อีกครั้ง\r\n")
                                             + reason,
                                         Msg::OKOnly | Msg::Critical, QStringLiteral("คำเตือน")));
}

bool previewSample(const QString& report, const QString& sql, const QVariantList& params, const DrawKey& key,
                   QWidget* owner)
{
    // The order of the last three values is fixed by position: the report receives them as
    // parameters 1 to 3.
    return previewPrint(PrintQuery{report, sql, params, QString()}, QStringLiteral("ข้อมูลการสุ่มตรวจสอบ"), owner,
                        {key.monthName, key.buddhistYear, key.cupName});
}

void preparePeriodCombo(QComboBox* box)
{
    // An editable combo box by default adds typed text to its list on Enter; NoInsert keeps the
    // list as it was filled.
    box->setInsertPolicy(QComboBox::NoInsert);
    enterMovesFocus(box);
}

} // namespace review
