/*
 * Writes one D-file of a run from a row selection and words the message that closes the run. An
 * empty name from writeDFile stands for a step without rows, and dFilesSummary then leaves out
 * that step's text unless it is the first.
 */
#include "exchange/SchoolRun.h"

#include "platform/Clock.h"
#include "platform/ThaiDate.h"

namespace exchange {

QString writeDFile(ExportRun& run, const DFileStep& step, const RowSelection& rows, const SchoolRunOptions& options,
                   const Installation& inst, const DFileNamer& fileName, const DFileMarker& mark)
{
    // Counted before the file is opened, so an empty selection creates no file and marks nothing.
    const qint64 total = rows.count(run.db());
    if (total == 0)
        return QString();

    // One moment serves the name, header, row dates and marks, so a run across midnight cannot mix
    // two days.
    const QDateTime moment = Clock::now();
    const QDate today = moment.date();
    const QString dateText = exportDateText(step.dateRule, options.exportDate, today);

    ExportRunFile file(run, fileName(dateText, moment), headerLine(step.kind, inst, today));
    const QString ofTotal = QStringLiteral(" จาก ") + QString::number(total);
    std::function<void(qint64)> every100;
    if (options.progress)
        every100 = [&](qint64 n) { options.progress(step.progressText + QString::number(n) + ofTotal); };
    const qint64 n = file.writeRows(rows, step.kind, ThaiDate::shortDate(today),
                                    periodStamp(dateText, options.period), every100);
    // With 250 rows the callback reports 100 and 200; this adds the closing 250.
    if (options.progress)
        options.progress(step.progressText + QString::number(n) + QStringLiteral(" จาก ") + QString::number(n));

    // Only the rows whose lines are in the file are marked.
    mark(file, QVariantList{ThaiDate::toStorage(today)});
    file.finish({trailerLine(step.kind, n)});
    return file.fileName();
}

QString dFilesSummary(const QStringList& linePrefixes, const QString& period, const QStringList& fileNames,
                      const QList<KeptFile>& kept, StepWithoutFile withoutFile)
{
    const QString crLf = QStringLiteral("\r\n");
    QString summary = QStringLiteral("ส่งออกข้อมูล") + crLf;
    for (int i = 0; i < linePrefixes.size(); ++i) {
        // fileNames needs an entry for each prefix. With names a, empty, c, the second step gives
        // a blank line or none, as withoutFile says.
        const bool wrote = i == 0 || !fileNames.at(i).isEmpty();
        if (wrote)
            summary += linePrefixes.at(i) + period + QStringLiteral(" ชื่อแฟ้ม ") + fileNames.at(i)
                + QStringLiteral(" เรียบร้อยแล้ว ");
        if (wrote || withoutFile == StepWithoutFile::EmptyLine)
            summary += crLf;
    }
    return summary + QStringLiteral("(ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล+เวลา(ชั่วโมง)+นาที)") + keptFilesNote(kept);
}

} // namespace exchange
