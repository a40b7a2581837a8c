#include "viviroz/VivirozCorrection.h"

#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "platform/RecordLimits.h"
#include "platform/ThaiDate.h"
#include "shell/Installation.h"
#include "shell/OfficeEditMarks.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "shell/StoredMarks.h"
#include "viviroz/ExaminationEntry.h"
#include "viviroz/ToothChart.h"
#include "viviroz/VivirozLists.h"

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace {
const QString kInformation = QStringLiteral("Information");
const QString kWarning = QStringLiteral("คำเตือน");

VivirozCorrection::Problem critical(const QString& prompt, const QString& title = kInformation)
{
    return {{prompt, Msg::OKOnly | Msg::Critical, title}, false};
}

struct Columns {
    QStringList names;
    QVariantList values;
    void add(const QString& name, const QVariant& value)
    {
        names.append(name);
        values.append(value);
    }
};

QString asText(const QVariant& value)
{
    return value.isNull() ? QString(QLatin1String("")) : value.toString();
}

// The columns of `now` whose value is not the one `before` gives them.
Columns changedSince(const Columns& now, const Columns& before)
{
    Columns changed;
    for (int i = 0; i < now.names.size(); ++i) {
        const qsizetype at = before.names.indexOf(now.names[i]);
        if (at < 0 || asText(before.values[at]) != asText(now.values[i]))
            changed.add(now.names[i], now.values[i]);
    }
    return changed;
}

// The general history's corrected columns from an entry. A molar still
// marked keeps a stored "2" (sealed).
Columns historyColumns(const ExaminationEntry& e, const QSqlRecord& stored, const VivirozCorrection::Stamp& stamp,
                       const VivirozCorrection::Scope& scope)
{
    const QString examDate = ThaiDate::toStorage(e.examDate);
    Columns c;
    c.add(QStringLiteral("PatientName"), e.name.trimmed());
    c.add(QStringLiteral("PatientAge"), StoredValue::age(e.age));
    c.add(QStringLiteral("School"), e.school.trimmed());
    c.add(QStringLiteral("ExamDate"), examDate);
    c.add(QStringLiteral("PatientGender"), e.male ? QStringLiteral("M") : QStringLiteral("F"));
    c.add(QStringLiteral("ParentName"), e.parentName.trimmed());
    c.add(QStringLiteral("SchoolClass"), e.schoolClass.trimmed());
    c.add(QStringLiteral("PatientPhone"), phoneDigits(e.parentPhoneMaskText));
    // The birth date box shows the stored date: only a date the user chose
    // replaces it.
    if (e.birthDateChanged)
        c.add(QStringLiteral("BirthDate"), ThaiDate::toStorage(e.birthDate));
    for (int molar : scope.molars) {
        const auto it = e.molarMarks.find(molar);
        const bool marked = it != e.molarMarks.end() && it->second;
        const bool sealed = stored.value(QString::number(molar)).toString() == QLatin1String("2");
        c.add(StoredValue::toothColumn(molar),
              !marked ? QStringLiteral("0") : sealed ? QStringLiteral("2") : QStringLiteral("1"));
    }
    c.add(QStringLiteral("Scaling"), e.scaling ? 1 : 0);
    c.add(QStringLiteral("Filling"), StoredValue::count(e.filling));
    c.add(QStringLiteral("Extraction"), StoredValue::count(e.extraction));
    c.add(QStringLiteral("Exam_Fname"), StoredValue::trimmedOrEmpty(e.examFname));
    c.add(QStringLiteral("Exam_Lname"), StoredValue::trimmedOrEmpty(e.examLname));
    c.add(QStringLiteral("Dent_ID"), StoredValue::trimmedOrEmpty(e.dentId));
    c.add(QStringLiteral("S_Tel"), phoneDigits(e.schoolPhoneMaskText));
    c.add(QStringLiteral("P_Address"), StoredValue::trimmedOrEmpty(e.address));
    c.add(QStringLiteral("P_Moo"), StoredValue::trimmedOrEmpty(e.moo));
    c.add(QStringLiteral("P_Soi"), StoredValue::trimmedOrEmpty(e.soi));
    c.add(QStringLiteral("P_Road"), StoredValue::trimmedOrEmpty(e.road));
    c.add(QStringLiteral("P_Tambon"), StoredValue::trimmedOrEmpty(e.tambon));
    c.add(QStringLiteral("P_Amphur"), StoredValue::trimmedOrEmpty(e.amphur));
    c.add(QStringLiteral("P_Province"), StoredValue::trimmedOrEmpty(e.province));
    c.add(QStringLiteral("P_Zip"), StoredValue::trimmedOrEmpty(e.zip));
    c.add(QStringLiteral("Modify_Date"), examDate);
    if (scope.writeYears)
        c.add(QStringLiteral("years"), stamp.projectYear);
    return c;
}

// The examination's corrected columns from an entry.
Columns chartColumns(const ExaminationEntry& e, const VivirozCorrection::Scope& scope)
{
    Columns c;
    c.add(QStringLiteral("ExamDate"), ThaiDate::toStorage(e.examDate));
    for (int tooth : ToothChart::storedOrder()) {
        const auto it = e.teeth.find(tooth);
        c.add(StoredValue::toothColumn(tooth), it == e.teeth.end() ? QString(QLatin1String("")) : it->second);
    }
    if (scope.writeAnswers) {
        c.add(QStringLiteral("TopicalFluoride"), e.topicalFluoride ? 1 : 0);
        c.add(QStringLiteral("Food"), e.food ? 1 : 0);
        c.add(QStringLiteral("CleanTooth"), e.cleanTooth ? 1 : 0);
    }
    return c;
}

} // namespace

VivirozCorrection::VivirozCorrection() = default;

VivirozCorrection::VivirozCorrection(const QSqlDatabase& db)
    : m_db(db)
{
}

QSqlDatabase VivirozCorrection::connection() const
{
    return m_db ? *m_db : Db::connection(SystemConfigConnection);
}

QString VivirozCorrection::idChangedMessage()
{
    return QStringList{
        QStringLiteral("ขออภัยในความไม่สะดวก!!     ท่านกำลังทำการแก้ไขหมายเลขบัตรประชนซึ่งระบบไม่สามารถแก้ไขได้ เนื่องจากใช้เป็นหมายเลขอ้างอิง"),
        QStringLiteral("หากต้องการแก้ไข ท่านจะต้องทำการลบหมายเลขบัตรประชาชนเดิมก่อน (เลขที่ผิด) โดยใช้ปุ่มลบข้อมูล (สีชมพู) "),
        QStringLiteral("จากนั้นจึงทำการกรอกข้อมูลใหม่ทั้งหมดอีกครั้ง ...."),
        QStringLiteral("   ขณะนี้ระบบจะนำหมายเลขบัตรประชาชนเดิมแสดงตามเดิม เพื่อให้ท่านได้ลบข้อมูลก่อน ")}
        .join(QStringLiteral("\r\n"));
}

std::optional<VivirozCorrection::Problem> VivirozCorrection::firstProblem(const ExaminationEntry& e,
                                                                          const QString& currentPid,
                                                                          bool birthDateBeforeExam)
{
    if (currentPid.isEmpty())
        return critical(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อนบันทึกข้อมูล     "));
    if (currentPid.trimmed().size() < 13)
        return critical(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     "));
    if (!CheckPID(currentPid))
        return critical(QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "));
    if (e.pid() != currentPid)
        return Problem{{idChangedMessage(), Msg::OKOnly | Msg::Critical, kWarning}, true};
    if (!e.male && !e.female)
        return critical(QStringLiteral("กรุณาเลือกเพศนักเรียนก่อนบันทึกข้อมูล     "));
    if (e.name.trimmed().isEmpty())
        return critical(QStringLiteral("กรุณากรอกชื่อนักเรียนก่อนบันทึกข้อมูล     "));
    if (e.age.trimmed().isEmpty())
        return critical(QStringLiteral("กรุณากรอกอายุนักเรียนก่อนบันทึกข้อมูล     "));
    if (e.schoolClass.trimmed().isEmpty())
        return critical(QStringLiteral("กรุณากรอกชั้นเรียนก่อนบันทึกข้อมูล     "));
    // The office refuses the line of any other grade.
    if (!RecordLimits::isGrade(e.schoolClass.trimmed()))
        return Problem{{ExaminationCheck::gradeWarning(), Msg::OKOnly | Msg::Information, kWarning}, false};
    if (e.school.trimmed().isEmpty())
        return critical(QStringLiteral("กรุณากรอกชื่อโรงเรียนก่อนบันทึกข้อมูล     "));
    for (int tooth : ToothChart::requiredOrder()) {
        const auto it = e.teeth.find(tooth);
        if (it == e.teeth.end() || it->second.trimmed().isEmpty())
            return Problem{{QStringLiteral("กรุณากรอกข้อมูลการตรวจฟันซี่ #") + QString::number(tooth)
                                + QStringLiteral(" ให้ครบถ้วน          "),
                            Msg::OKOnly | Msg::Information, kWarning},
                           false};
    }
    // Numbers go into numeric columns; a long school name would not fit.
    if (!ExaminationCheck::isWholeNumber(e.age))
        return Problem{{ExaminationCheck::ageWarning(), Msg::OKOnly | Msg::Information, kWarning}, false};
    if (!e.filling.trimmed().isEmpty() && !ExaminationCheck::isWholeNumber(e.filling))
        return critical(ExaminationCheck::fillingWarning(), kWarning);
    if (!e.extraction.trimmed().isEmpty() && !ExaminationCheck::isWholeNumber(e.extraction))
        return critical(ExaminationCheck::extractionWarning(), kWarning);
    if (e.birthDateChanged && birthDateBeforeExam)
        if (const auto problem = ExaminationCheck::birthDateProblem(e))
            return Problem{*problem, false};
    if (const auto tooLong = VivirozLists::tooLong(e.school, VivirozLists::kSchoolWidth, QStringLiteral("ชื่อโรงเรียน")))
        return critical(*tooLong, kWarning);
    return std::nullopt;
}

void VivirozCorrection::writeCorrection(const QSqlDatabase& db, const char* table, const QVariant& rowid,
                                        QStringList columns, QVariantList values, const Stamp& stamp,
                                        const Scope& scope)
{
    const QString today = ThaiDate::toStorage(stamp.today);
    if (scope.officeVersion) {
        // The office's correction: the recorder of the record stays, the
        // row is the office's only where it changes a value, and who
        // corrected it signs the correction.
        const QSqlRecord stored =
            Db::rows(db, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(QLatin1String(table)), {rowid}).first();
        QStringList changed = OfficeEditMarks::changedColumns(stored, columns, values);
        // The modification day follows the examination day: no change of its own.
        changed.removeAll(QStringLiteral("Modify_Date"));
        if (changed.isEmpty())
            return;
        const QString signer = stamp.userName.toString().trimmed().isEmpty() ? Installation::correctorName()
                                                                              : stamp.userName.toString();
        columns << QStringLiteral("EditPerson") << QStringLiteral("EditDate") << QStringLiteral("OfficeEditDate")
                << QStringLiteral("OfficeEditFields");
        values << signer << today << today
               << OfficeEditMarks::mergedFields(stored.value(QStringLiteral("OfficeEditFields")).toString(), changed);
    } else {
        // The unit's correction is pending again: its next export takes it.
        columns << QStringLiteral("EditPerson") << QStringLiteral("EditDate") << QStringLiteral("UserName")
                << QStringLiteral("ExportFlag");
        values << stamp.userName << today << stamp.userName << 0;
    }
    QStringList sets;
    for (const QString& column : columns)
        sets.append(column + QStringLiteral(" = ?"));
    sets.append(QStringLiteral("FlagEdit = ?"));
    values.append(StoredMarks::FlagEdit::pending());
    values.append(rowid);
    Db::exec(db,
             QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(QLatin1String(table), sets.join(QStringLiteral(", "))),
             values);
}

VivirozCorrection::Scope VivirozCorrection::Scope::sealantWindow()
{
    Scope scope;
    scope.molars = ToothChart::sealableMolars();
    return scope;
}

VivirozCorrection::Scope VivirozCorrection::Scope::provincialOffice(const QVariant& loadedChartRow)
{
    Scope scope;
    scope.molars = {16, 26, 36, 46};
    scope.writeYears = false;
    scope.writeAnswers = false;
    scope.keepSchool = false;
    scope.chartRow = loadedChartRow;
    scope.officeVersion = true;
    scope.birthDateBeforeExam = false;
    return scope;
}

VivirozCorrection::Outcome VivirozCorrection::correct(const ExaminationEntry& e, const QString& pid,
                                                      const Stamp& stamp) const
{
    return correct(e, pid, stamp, Scope::sealantWindow());
}

VivirozCorrection::Outcome VivirozCorrection::correct(const ExaminationEntry& e, const QString& pid,
                                                      const Stamp& stamp, const Scope& scope) const
{
    const QSqlDatabase db = connection();
    const QString schoolClass = e.schoolClass.trimmed();

    Db::Transaction tx(db);
    const auto general = Db::rows(db,
                                  QStringLiteral("SELECT rowid, [16], [26], [36], [46], [17], [27], [37], [47] FROM GeneralHistory "
                                                 "WHERE PID = ? AND FlagDelete = '1' ORDER BY rowid LIMIT 1"),
                                  {pid});
    if (general.isEmpty())
        return Outcome::NoGeneralHistory;
    std::optional<QVariant> exam;
    const bool chartShown = scope.chartRow && !scope.chartRow->isNull();
    if (!scope.chartRow)
        exam = Db::scalar(db,
                          QStringLiteral("SELECT rowid FROM ToothExamination WHERE PID = ? AND FlagDelete = '1' "
                                         "AND SchoolClass = ? AND years = ? ORDER BY rowid LIMIT 1"),
                          {pid, schoolClass, stamp.projectYear});
    else if (chartShown)
        // The row shown, while it is still this child's live chart.
        exam = Db::scalar(db,
                          QStringLiteral("SELECT rowid FROM ToothExamination WHERE rowid = ? AND PID = ? "
                                         "AND FlagDelete = '1'"),
                          {*scope.chartRow, pid});
    // The office corrects the general history alone when no chart was shown;
    // a chart that was shown and is gone leaves both rows as they are.
    if (!exam && (!scope.chartRow || chartShown))
        return Outcome::NoExamination;
    const QSqlRecord& stored = general.first();

    Columns history = historyColumns(e, stored, stamp, scope);
    Columns chart = chartColumns(e, scope);
    if (scope.shown) {
        // The office writes what its user changed on screen, nothing the
        // window merely showed (a number shown as its box holds it, a mark
        // shown for a column without a value, a default date).
        history = changedSince(history, historyColumns(*scope.shown, stored, stamp, scope));
        chart = changedSince(chart, chartColumns(*scope.shown, scope));
    }
    writeCorrection(db, "GeneralHistory", stored.value(0), history.names, history.values, stamp, scope);
    if (exam)
        writeCorrection(db, "ToothExamination", *exam, chart.names, chart.values, stamp, scope);

    if (scope.keepSchool)
        VivirozLists::keepSchool(db, e.school);
    tx.commit();
    return exam ? Outcome::Corrected : Outcome::HistoryOnly;
}
