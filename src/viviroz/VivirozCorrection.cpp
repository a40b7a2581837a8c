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
#include "viviroz/ExaminationEntry.h"
#include "viviroz/ToothChart.h"
#include "viviroz/VivirozLists.h"

namespace {
const QString kInformation = QStringLiteral("Information");
const QString kWarning = QStringLiteral("คำเตือน");

VivirozCorrection::Problem critical(const QString& prompt, const QString& title = kInformation)
{
    return {{prompt, Msg::OKOnly | Msg::Critical, title}, false};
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
                                                                          const QString& currentPid)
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
    sets.append(QStringLiteral("FlagEdit = '0'"));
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
    const QString examDate = ThaiDate::toStorage(e.examDate);
    const QString today = ThaiDate::toStorage(stamp.today);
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

    QStringList sets = {QStringLiteral("PatientName"), QStringLiteral("PatientAge"), QStringLiteral("School"),
                        QStringLiteral("ExamDate"),    QStringLiteral("PatientGender"), QStringLiteral("ParentName"),
                        QStringLiteral("SchoolClass"), QStringLiteral("PatientPhone")};
    QVariantList values = {e.name.trimmed(), StoredValue::age(e.age), e.school.trimmed(), examDate,
                           e.male ? QStringLiteral("M") : QStringLiteral("F"), e.parentName.trimmed(), schoolClass,
                           phoneDigits(e.parentPhoneMaskText)};
    for (int molar : scope.molars) {
        const auto it = e.molarMarks.find(molar);
        const bool marked = it != e.molarMarks.end() && it->second;
        const bool sealed = stored.value(QString::number(molar)).toString() == QLatin1String("2");
        sets.append(StoredValue::toothColumn(molar));
        values.append(!marked ? QStringLiteral("0") : sealed ? QStringLiteral("2") : QStringLiteral("1"));
    }
    sets << QStringLiteral("Scaling") << QStringLiteral("Filling") << QStringLiteral("Extraction")
         << QStringLiteral("Exam_Fname") << QStringLiteral("Exam_Lname") << QStringLiteral("Dent_ID")
         << QStringLiteral("S_Tel") << QStringLiteral("P_Address") << QStringLiteral("P_Moo")
         << QStringLiteral("P_Soi") << QStringLiteral("P_Road") << QStringLiteral("P_Tambon")
         << QStringLiteral("P_Amphur") << QStringLiteral("P_Province") << QStringLiteral("P_Zip")
         << QStringLiteral("Modify_Date");
    values << (e.scaling ? 1 : 0) << StoredValue::count(e.filling) << StoredValue::count(e.extraction) << StoredValue::asTypedOrEmpty(e.examFname)
           << StoredValue::asTypedOrEmpty(e.examLname) << StoredValue::asTypedOrEmpty(e.dentId) << phoneDigits(e.schoolPhoneMaskText)
           << StoredValue::asTypedOrEmpty(e.address) << StoredValue::asTypedOrEmpty(e.moo) << StoredValue::asTypedOrEmpty(e.soi) << StoredValue::asTypedOrEmpty(e.road)
           << StoredValue::asTypedOrEmpty(e.tambon) << StoredValue::asTypedOrEmpty(e.amphur) << StoredValue::asTypedOrEmpty(e.province) << StoredValue::asTypedOrEmpty(e.zip)
           << examDate;
    if (scope.writeYears) {
        sets << QStringLiteral("years");
        values << stamp.projectYear;
    }
    writeCorrection(db, "GeneralHistory", stored.value(0), sets, values, stamp, scope);

    QStringList examSets = {QStringLiteral("ExamDate")};
    QVariantList examValues = {examDate};
    for (int tooth : ToothChart::storedOrder()) {
        examSets.append(StoredValue::toothColumn(tooth));
        const auto it = e.teeth.find(tooth);
        examValues.append(it == e.teeth.end() ? QString(QLatin1String("")) : it->second);
    }
    if (scope.writeAnswers) {
        examSets << QStringLiteral("TopicalFluoride") << QStringLiteral("Food") << QStringLiteral("CleanTooth");
        examValues << (e.topicalFluoride ? 1 : 0) << (e.food ? 1 : 0) << (e.cleanTooth ? 1 : 0);
    }
    if (exam)
        writeCorrection(db, "ToothExamination", *exam, examSets, examValues, stamp, scope);

    if (scope.keepSchool)
        VivirozLists::keepSchool(db, e.school);
    tx.commit();
    return exam ? Outcome::Corrected : Outcome::HistoryOnly;
}
