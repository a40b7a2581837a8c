// Two elderly people through a whole year of this programme, with the
// clock in the current year: the unit's examination, denture and follow-up
// windows, its F1 to F3 exports, the provincial office's import of those
// files, its correction and withdrawal, its lists and its national send.
// Stored rows and file fields are checked at every step; the unit and the
// office each have a program folder of their own, as two installations do.
#include "ElderlyJourneyFixture.h"

using namespace elderlyjourney;

class ElderlyYearJourneyTest : public ElderlyJourneyFixture {};

TEST_F(ElderlyYearJourneyTest, TwoPeopleGoFromTheUnitsWindowsToTheNationalSend)
{
    // ---- The unit examines both people.
    examine(kPidA, kNameA, true);
    examine(kPidB, kNameB, false);
    for (const QString& pid : {kPidA, kPidB}) {
        EXPECT_EQ(text("GeneralHistory", pid, "ExamDate"), QStringLiteral("2026-12-10"));
        EXPECT_EQ(text("GeneralHistory", pid, "CUP_Code"), kUnit);
        EXPECT_EQ(text("GeneralHistory", pid, "Gender"), QStringLiteral("1"));
        EXPECT_EQ(text("GeneralHistory", pid, "LowerPosteriorMobility"), QStringLiteral("3"));
        EXPECT_EQ(text("GeneralHistory", pid, "DentureType"), QStringLiteral("2"));
        EXPECT_EQ(text("GeneralHistory", pid, "ExportFlag"), QStringLiteral("0"));
        EXPECT_EQ(text("GeneralHistory", pid, "FlagDelete"), QStringLiteral("1"));
    }
    EXPECT_EQ(text("GeneralHistory", kPidA, "Functionality"), QStringLiteral("1"));
    // Unanswered: False, as the file will send it.
    EXPECT_EQ(text("GeneralHistory", kPidB, "Functionality"), QStringLiteral("0"));

    // ---- Both are fitted; A's tooth 14 was extracted.
    fit(kPidA, kNameA, true);
    fit(kPidB, kNameB, false);
    EXPECT_EQ(text("GeneralHistoryInsert", kPidA, "Insert"), QStringLiteral("9"));
    EXPECT_EQ(text("GeneralHistoryInsert", kPidB, "Insert"), QStringLiteral("null"));
    for (const QString& pid : {kPidA, kPidB}) {
        EXPECT_EQ(text("GeneralHistoryInsert", pid, "InsertDate"), QStringLiteral("2026-12-11"));
        EXPECT_EQ(text("GeneralHistoryInsert", pid, "RefundType"), QStringLiteral("1"));
        EXPECT_EQ(text("GeneralHistoryInsert", pid, "Cup_CodeInsert"), kUnit);
        EXPECT_EQ(text("ToothExamination", pid, "ExamDate"), QStringLiteral("2026-12-10"));
        EXPECT_EQ(text("ToothExamination", pid, "14C"), QStringLiteral("5"));
        EXPECT_EQ(text("ToothExamination", pid, "14R"), QStringLiteral("5"));
        EXPECT_EQ(text("ToothExamination", pid, "14P"), QStringLiteral("X"));
        for (int tooth : {18, 15, 13, 48}) {
            const QString t = QString::number(tooth);
            EXPECT_EQ(text("ToothExamination", pid, qPrintable(t + "C")), QStringLiteral("0")) << tooth;
            EXPECT_EQ(text("ToothExamination", pid, qPrintable(t + "R")), QStringLiteral("1")) << tooth;
            EXPECT_EQ(text("ToothExamination", pid, qPrintable(t + "P")), QStringLiteral("2")) << tooth;
        }
    }

    // ---- A follow-up visit; the same number typed again is refused by
    // the number the program reads.
    {
        QWidget* w = open("keyFollowUP", "frmFollow");
        for (const QString& visit : {QStringLiteral("1"), QStringLiteral("01")}) {
            typeId(w, QStringLiteral("MaskEdBoxVivirozPID"), kPidA);
            press(Qt::Key_Tab);
            typeInto(w, QStringLiteral("txtVisit"), visit);
            c<BuddhistDateEdit>(w, QStringLiteral("DTPickerFollowDate"))->setDate(kNow.date());
            click(w, QStringLiteral("chkProblem_1"));
            c<QComboBox>(w, QStringLiteral("cmbType"))->setCurrentIndex(1);
            typeInto(w, QStringLiteral("txtPhysician"), QStringLiteral("ทพ.สมชาย"));
            boxes().clear();
            click(w, QStringLiteral("cmdRecord"));
            EXPECT_EQ(boxes().prompts(),
                      QStringList{visit == "1" ? QStringLiteral("บันทึกผลการ Follow up เรียบร้อยแล้ว      ")
                                               : QStringLiteral("ข้อมูล Follow Up ครั้งที่ 01 มีในฐานข้อมูลแล้ว กรุณาเลือกใส่หมายเลขการ Follow Up ใหม่อีกครั้ง ")});
        }
        const QSqlRecord visit = row("FollowUp", kPidA);
        EXPECT_EQ(visit.value("Visit").toInt(), 1);
        EXPECT_EQ(visit.value("FollowUpDate").toString(), QStringLiteral("2026-12-12"));
        EXPECT_EQ(visit.value("RecordDate").toString(), QStringLiteral("2026-12-12"));
        EXPECT_EQ(visit.value("Problem").toString(), QStringLiteral("1"));
        EXPECT_EQ(visit.value("ServiceType").toInt(), 1);
        EXPECT_EQ(visit.value("Cup_Code").toString(), kUnit);
    }

    // ---- The unit sends F1, then F2 and F3, as period 1.
    exportWith("keyElderExamExport", "frmElderExamExport", QStringLiteral("1"));
    EXPECT_FALSE(isOpen("frmElderExamExport"));
    exportWith("keyDentureExport", "frmDentureExport", QStringLiteral("1"));
    EXPECT_FALSE(isOpen("frmDentureExport"));
    for (const char* kind : {"F1", "F2", "F3"}) {
        const QString name = kUnitStem + QStringLiteral("2") + QLatin1String(kind);
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("ExportDenture/") + name))) << name.toStdString();
        EXPECT_EQ(readAll(path(QStringLiteral("ExportDenture/") + name)),
                  readAll(path(QStringLiteral("ExportDentureHistory/") + name)))
            << name.toStdString();
    }
    const QList<QStringList> unitF1 = records(path(QStringLiteral("ExportDenture/") + kUnitStem + "2F1"));
    ASSERT_EQ(unitF1.size(), 2);
    for (const QStringList& line : unitF1) {
        ASSERT_EQ(line.size(), 37);
        EXPECT_EQ(line.at(23), kUnit);
        EXPECT_EQ(line.at(25), QStringLiteral("10/12/2569"));
        EXPECT_EQ(line.at(26), QStringLiteral("0"));
        EXPECT_EQ(line.at(34), QStringLiteral("12/12/2569"));
        EXPECT_EQ(line.at(35), QStringLiteral("202612121"));
    }
    EXPECT_EQ(recordOf(unitF1, kPidA).value(1), kNameA);
    EXPECT_EQ(recordOf(unitF1, kPidA).value(21), QStringLiteral("True"));
    EXPECT_EQ(recordOf(unitF1, kPidB).value(21), QStringLiteral("False"));

    const QList<QStringList> unitF2 = records(path(QStringLiteral("ExportDenture/") + kUnitStem + "2F2"));
    ASSERT_EQ(unitF2.size(), 2);
    EXPECT_EQ(recordOf(unitF2, kPidA).size(), 52);
    EXPECT_EQ(recordOf(unitF2, kPidA).value(5), QStringLiteral("9"));
    EXPECT_EQ(recordOf(unitF2, kPidB).value(5), QString());
    EXPECT_EQ(recordOf(unitF2, kPidA).value(30), QStringLiteral("11/12/2569"));
    EXPECT_EQ(recordOf(unitF2, kPidA).value(33), kUnit);
    EXPECT_EQ(recordOf(unitF2, kPidA).value(50), QStringLiteral("202612121"));

    const QList<QStringList> unitF3 = records(path(QStringLiteral("ExportDenture/") + kUnitStem + "2F3"));
    ASSERT_EQ(unitF3.size(), 2);
    const QStringList chartA = recordOf(unitF3, kPidA);
    ASSERT_EQ(chartA.size(), 105);
    EXPECT_EQ(chartA.mid(f3Place(14), 3), (QStringList{"5", "5", "X"}));
    EXPECT_EQ(chartA.mid(f3Place(13), 3), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(chartA.at(103), QStringLiteral("202612121"));

    for (const char* table : {"GeneralHistory", "GeneralHistoryInsert", "ToothExamination"})
        for (const QString& pid : {kPidA, kPidB}) {
            EXPECT_EQ(text(table, pid, "ExportFlag"), QStringLiteral("1")) << table;
            EXPECT_EQ(text(table, pid, "ExportDate").left(10), QStringLiteral("2026-12-12")) << table;
        }

    // ---- The office imports the three files.
    becomeOffice();
    for (const char* kind : {"F1", "F2", "F3"})
        import(kUnitStem + QStringLiteral("2") + QLatin1String(kind));
    EXPECT_EQ(text("GeneralHistory", kPidA, "Functionality"), QStringLiteral("1"));
    // Both sides hold the same for the unanswered question.
    EXPECT_EQ(text("GeneralHistory", kPidB, "Functionality"), QStringLiteral("0"));
    EXPECT_EQ(text("GeneralHistory", kPidB, "ExamDate"), QStringLiteral("2026-12-10"));
    EXPECT_EQ(text("GeneralHistory", kPidB, "CUP_Code"), kUnit);
    EXPECT_EQ(text("GeneralHistoryInsert", kPidA, "InsertDate"), QStringLiteral("2026-12-11"));
    EXPECT_EQ(text("GeneralHistoryInsert", kPidA, "Insert"), QStringLiteral("9"));
    EXPECT_EQ(text("ToothExamination", kPidA, "14R"), QStringLiteral("5"));
    EXPECT_EQ(text("ToothExamination", kPidA, "14P"), QStringLiteral("X"));
    EXPECT_EQ(text("ToothExamination", kPidA, "13R"), QStringLiteral("1"));

    // ---- The office corrects A's chart: crown 13 deleted and retyped;
    // the codes typed on through crown 12 and the extracted 14 leave them.
    {
        auto* w = qobject_cast<frmDenture*>(open("keyInsertEdit", "frmDentureEdit"));
        ASSERT_NE(w, nullptr);
        typeId(w, QStringLiteral("MaskEdBoxID"), kPidA);
        boxes().clear();
        press(Qt::Key_Return);
        ASSERT_EQ(boxes().calls().size(), 1); // the record is shown
        EXPECT_EQ(edit(w, QStringLiteral("txtName"))->text(), kNameA);
        EXPECT_EQ(w->toothGrid()->box(Row::Crown, 14)->text(), QStringLiteral("5"));
        c<QTabWidget>(w, QStringLiteral("SSTabDenture"))->setCurrentIndex(1);
        w->toothGrid()->focusBox(Row::Crown, 14);
        QApplication::processEvents();
        type(QStringLiteral("0")); // not taken: 14 keeps its "5"
        EXPECT_EQ(focusName(), QStringLiteral("txtCrownNumber_13"));
        press(Qt::Key_Backspace);
        type(QStringLiteral("3"));
        type(QStringLiteral("0")); // crown 12 holds "1": not taken
        EXPECT_EQ(focusName(), QStringLiteral("txtCrownNumber_11"));
        boxes().clear();
        w->cmdEdit_Click();
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกการแก้ไขผลการใส่ฟันเรียบร้อยแล้ว        ")});
    }
    EXPECT_EQ(text("ToothExamination", kPidA, "13R"), QStringLiteral("3"));
    EXPECT_EQ(text("ToothExamination", kPidA, "12R"), QStringLiteral("1"));
    EXPECT_EQ(text("ToothExamination", kPidA, "14C"), QStringLiteral("5"));
    EXPECT_EQ(text("ToothExamination", kPidA, "14R"), QStringLiteral("5"));
    EXPECT_EQ(text("ToothExamination", kPidA, "14P"), QStringLiteral("X"));
    // The unit stays the examining unit; only the chart changed, so only
    // the chart is the office's, in the column it changed.
    EXPECT_EQ(text("ToothExamination", kPidA, "Cup_Code"), kUnit);
    EXPECT_EQ(text("ToothExamination", kPidA, "FlagEdit"), QStringLiteral("0"));
    EXPECT_EQ(text("ToothExamination", kPidA, "OfficeEditFields"), QStringLiteral("13R"));
    EXPECT_EQ(text("GeneralHistoryInsert", kPidA, "FlagEdit"), QStringLiteral("null"));
    EXPECT_EQ(text("GeneralHistoryInsert", kPidA, "OfficeEditFields"), QStringLiteral("null"));
    EXPECT_EQ(text("GeneralHistoryInsert", kPidA, "Cup_CodeInsert"), kUnit);

    // ---- The office withdraws B's fitting.
    withdrawAtOffice(kPidB);
    EXPECT_EQ(boxes().last(), QStringLiteral("ยกเลิกข้อมูลการใส่ฟันของผู้สูงอายุหมายเลขบัตรประชาชน 3-1001-00666-02-1 เรียบร้อยแล้ว "));
    EXPECT_EQ(text("GeneralHistoryInsert", kPidB, "FlagDelete"), QStringLiteral("0"));
    EXPECT_EQ(text("GeneralHistoryInsert", kPidB, "DeletePerson"), QStringLiteral("officer1"));
    EXPECT_EQ(text("GeneralHistoryInsert", kPidB, "DeleteDate").left(10), QStringLiteral("2026-12-12"));

    // ---- The lists of December 2569: both examined, only A fitted.
    {
        QWidget* w = open("keyPatientList", "frmPatientList");
        auto* year = c<QComboBox>(w, QStringLiteral("cmbStartYear"));
        EXPECT_EQ(year->itemText(year->count() - 1), QStringLiteral("2570"));
        c<QComboBox>(w, QStringLiteral("cmbStartMonth"))->setCurrentIndex(11);
        year->setCurrentIndex(year->findText(QStringLiteral("2569")));
        boxes().clear();
        click(w, QStringLiteral("cmdCheck"));
        EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
        EXPECT_EQ(gridRows(w, "MSFlexGridShow"),
                  (QStringList{"1|3-1001-00666-01-2|10 ธันวาคม 2569|" + kNameA + "|68",
                               "2|3-1001-00666-02-1|10 ธันวาคม 2569|" + kNameB + "|68"}));
        EXPECT_EQ(gridRows(w, "MSFlexGridShowInsert"),
                  QStringList{"1|3-1001-00666-01-2|10 ธันวาคม 2569|" + kNameA + "|SD|Insert"});
    }

    // ---- The national send, period 1.
    exportWith("keyMainDentureExport", "frmMainDentureExport", QStringLiteral("1"));
    const QList<QStringList> officeF1 = records(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2F1"));
    ASSERT_EQ(officeF1.size(), 2);
    EXPECT_EQ(recordOf(officeF1, kPidA).value(21), QStringLiteral("True"));
    EXPECT_EQ(recordOf(officeF1, kPidB).value(21), QStringLiteral("False"));
    // The count as the unit's file carried it (read before its stamp).
    EXPECT_EQ(recordOf(officeF1, kPidB).value(26), QStringLiteral("0"));
    EXPECT_EQ(recordOf(officeF1, kPidB).value(35), QStringLiteral("202612121"));
    const QList<QStringList> officeF2 = records(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2F2"));
    ASSERT_EQ(officeF2.size(), 1);
    const QStringList fittingA = recordOf(officeF2, kPidA);
    ASSERT_EQ(fittingA.size(), 54);
    EXPECT_EQ(fittingA.at(5), QStringLiteral("9"));
    EXPECT_EQ(fittingA.at(39), QStringLiteral("1"));
    // Its insertion goes; the fitting itself was not corrected here.
    EXPECT_EQ(fittingA.at(45), QString());
    EXPECT_EQ(fittingA.at(47), QString());
    const QList<QStringList> officeF3 = records(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2F3"));
    // A withdrawal marks the fitting only: B's chart stays live and goes too.
    EXPECT_EQ(officeF3.size(), 2);
    EXPECT_EQ(recordOf(officeF3, kPidB).value(0), kPidB);
    const QStringList sentChartA = recordOf(officeF3, kPidA);
    ASSERT_EQ(sentChartA.size(), 105);
    EXPECT_EQ(sentChartA.at(3), kUnit);
    EXPECT_EQ(sentChartA.mid(f3Place(14), 3), (QStringList{"5", "5", "X"}));
    EXPECT_EQ(sentChartA.mid(f3Place(13), 3), (QStringList{"0", "3", "2"}));

    for (const QString& pid : {kPidA, kPidB}) {
        EXPECT_EQ(text("GeneralHistory", pid, "FlagEdit"), QStringLiteral("1"));
        EXPECT_EQ(text("GeneralHistory", pid, "EditDate").left(10), QStringLiteral("2026-12-12"));
    }
    EXPECT_EQ(text("GeneralHistoryInsert", kPidA, "FlagEdit"), QStringLiteral("5"));
    EXPECT_EQ(text("ToothExamination", kPidA, "FlagEdit"), QStringLiteral("1"));
    // The counts stay as the unit's files brought them.
    for (const char* table : {"GeneralHistory", "GeneralHistoryInsert", "ToothExamination"})
        EXPECT_EQ(text(table, kPidA, "ExportFlag"), QStringLiteral("0")) << table;

    // Nothing waits any more: a second press sends nothing.
    QFile::remove(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2F1"));
    exportWith("keyMainDentureExport", "frmMainDentureExport", QStringLiteral("2"));
    EXPECT_FALSE(QFile::exists(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2F1")));
}

TEST_F(ElderlyYearJourneyTest, AUnitsCorrectionAfterItsSendGoesOutAgainAndTheDaysEarlierFilesAreKept)
{
    // Not inserted: nothing but the correction can send the fitting again.
    examine(kPidA, kNameA, true);
    fit(kPidA, kNameA, false);
    exportWith("keyElderExamExport", "frmElderExamExport", QStringLiteral("1"));
    exportWith("keyDentureExport", "frmDentureExport", QStringLiteral("1"));
    const QStringList kinds{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")};
    QMap<QString, QByteArray> first;
    for (const QString& kind : kinds)
        first[kind] = readAll(path(QStringLiteral("ExportDenture/") + kUnitStem + "2" + kind));
    for (const char* table : {"GeneralHistory", "GeneralHistoryInsert", "ToothExamination"})
        EXPECT_EQ(text(table, kPidA, "ExportFlag"), QStringLiteral("1")) << table;

    // ---- The unit corrects the examination, the fitting and its chart.
    correctExam(kPidA, QStringLiteral("70"));
    correctFitting(kPidA, QStringLiteral("99/1"), QStringLiteral("3"));
    EXPECT_EQ(text("GeneralHistory", kPidA, "Age"), QStringLiteral("70"));
    EXPECT_EQ(text("GeneralHistoryInsert", kPidA, "AddressNo"), QStringLiteral("99/1"));
    EXPECT_EQ(text("ToothExamination", kPidA, "13R"), QStringLiteral("3"));
    // Unsent again, the day of the last send kept.
    for (const char* table : {"GeneralHistory", "GeneralHistoryInsert", "ToothExamination"}) {
        EXPECT_EQ(text(table, kPidA, "ExportFlag"), QStringLiteral("0")) << table;
        EXPECT_EQ(text(table, kPidA, "ExportDate").left(10), QStringLiteral("2026-12-12")) << table;
    }

    // ---- The same day's second send: each message names its new file and
    // the earlier file of that name, which keeps its rows as "_1".
    exportWith("keyElderExamExport", "frmElderExamExport", QStringLiteral("2"));
    EXPECT_FALSE(isOpen("frmElderExamExport"));
    const QString f1 = kUnitStem + "2F1";
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("ส่งออกข้อมูลตรวจสุขภาพช่องปากผู้สูงอายุ (ตรวจเชิงรุก) งวดที่ 2 ชื่อแฟ้ม ") + f1
                          + QStringLiteral(" เรียบร้อยแล้ว (ชื่อไฟล์+ปี+เดือน+วัน)") + keptNote(f1, kUnitStem + "2_1F1")});
    exportWith("keyDentureExport", "frmDentureExport", QStringLiteral("2"));
    EXPECT_FALSE(isOpen("frmDentureExport"));
    const QString f2 = kUnitStem + "2F2";
    const QString f3 = kUnitStem + "2F3";
    EXPECT_EQ(boxes().prompts(),
              (QStringList{QStringLiteral("ส่งออกข้อมูลการใส่ฟัน งวดที่ 2 ชื่อแฟ้ม ") + f2
                               + QStringLiteral(" เรียบร้อยแล้ว (ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล)")
                               + keptNote(f2, kUnitStem + "2_1F2"),
                           QStringLiteral("ส่งออกข้อมูลการตรวจเชิงรับ(ตรวจฟันผู้สูงอายุเพื่อใส่ฟัน)งวดที่ 2 ชื่อแฟ้ม ") + f3
                               + QStringLiteral(" เรียบร้อยแล้ว (ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล)")
                               + keptNote(f3, kUnitStem + "2_1F3")}));

    for (const QString& kind : kinds)
        for (const char* folder : {"ExportDenture/", "ExportDentureHistory/"}) {
            const QString sent = path(QLatin1String(folder) + kUnitStem + "2" + kind);
            const QString kept = path(QLatin1String(folder) + kUnitStem + "2_1" + kind);
            EXPECT_EQ(readAll(kept), first[kind]) << folder << kind.toStdString();
            EXPECT_EQ(records(sent).size(), 1) << folder << kind.toStdString();
        }
    // The earlier files hold the first version, the new ones the corrected.
    const auto line = [this](const QString& name) {
        return recordOf(records(path(QStringLiteral("ExportDenture/") + name)), kPidA);
    };
    EXPECT_EQ(line(kUnitStem + "2_1F1").value(3), QStringLiteral("68"));
    EXPECT_EQ(line(f1).value(3), QStringLiteral("70"));
    EXPECT_EQ(line(f1).value(35), QStringLiteral("202612122"));
    EXPECT_EQ(line(kUnitStem + "2_1F2").value(7), QStringLiteral("12/3"));
    EXPECT_EQ(line(f2).value(7), QStringLiteral("99/1"));
    EXPECT_EQ(line(kUnitStem + "2_1F3").value(f3Place(13) + 1), QStringLiteral("1"));
    EXPECT_EQ(line(f3).mid(f3Place(13), 3), (QStringList{"0", "3", "2"}));
    EXPECT_EQ(line(f3).mid(f3Place(14), 3), (QStringList{"5", "5", "X"}));
    for (const char* table : {"GeneralHistory", "GeneralHistoryInsert", "ToothExamination"})
        EXPECT_EQ(text(table, kPidA, "ExportFlag"), QStringLiteral("1")) << table;
}

TEST_F(ElderlyYearJourneyTest, TheOfficesWithdrawalHoldsWhileTheUnitsCorrectionsReachTheOfficeAndTheNationAgain)
{
    // ---- The unit's first send: both examined, both fitted; A's denture
    // is not in yet, so only a correction can send A's fitting again.
    examine(kPidA, kNameA, true);
    examine(kPidB, kNameB, true);
    fit(kPidA, kNameA, false);
    fit(kPidB, kNameB, true);
    exportWith("keyElderExamExport", "frmElderExamExport", QStringLiteral("1"));
    exportWith("keyDentureExport", "frmDentureExport", QStringLiteral("1"));

    // ---- The office takes the files in, passes them on, then withdraws
    // B's fitting.
    becomeOffice();
    for (const char* kind : {"F1", "F2", "F3"})
        import(kUnitStem + QStringLiteral("2") + QLatin1String(kind));
    exportWith("keyMainDentureExport", "frmMainDentureExport", QStringLiteral("1"));
    EXPECT_EQ(records(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2F1")).size(), 2);
    EXPECT_EQ(text("GeneralHistory", kPidA, "FlagEdit"), QStringLiteral("1"));
    withdrawAtOffice(kPidB);
    EXPECT_EQ(text("GeneralHistoryInsert", kPidB, "FlagDelete"), QStringLiteral("0"));

    // ---- Back at the unit: A's examination and B's fitting and chart are
    // corrected, and go out again the same day.
    backToUnit();
    correctExam(kPidA, QStringLiteral("70"));
    correctFitting(kPidB, QStringLiteral("99/1"), QStringLiteral("3"));
    exportWith("keyElderExamExport", "frmElderExamExport", QStringLiteral("2"));
    exportWith("keyDentureExport", "frmDentureExport", QStringLiteral("2"));
    const QString f1 = kUnitStem + "2F1";
    const QString f2 = kUnitStem + "2F2";
    const QString f3 = kUnitStem + "2F3";
    const QList<QStringList> resentF1 = records(path(QStringLiteral("ExportDenture/") + f1));
    ASSERT_EQ(resentF1.size(), 1);
    EXPECT_EQ(recordOf(resentF1, kPidA).value(3), QStringLiteral("70"));
    const QList<QStringList> resentF2 = records(path(QStringLiteral("ExportDenture/") + f2));
    ASSERT_EQ(resentF2.size(), 1);
    EXPECT_EQ(recordOf(resentF2, kPidB).value(7), QStringLiteral("99/1"));
    const QList<QStringList> resentF3 = records(path(QStringLiteral("ExportDenture/") + f3));
    ASSERT_EQ(resentF3.size(), 1);
    EXPECT_EQ(recordOf(resentF3, kPidB).mid(f3Place(13), 3), (QStringList{"0", "3", "2"}));

    // ---- The office takes the unit's files in as its file dialog lists
    // them: the second files, then the day's earlier ones ("_1"). A's
    // examination and B's chart are rewritten; B's fitting keeps the
    // office's withdrawal; the earlier files, set aside at the unit since,
    // were imported under their first names and are refused whole.
    becomeOffice();
    const QStringList listed = listedOrder({kUnitStem + "2_1F1", kUnitStem + "2_1F2", kUnitStem + "2_1F3", f1, f2, f3});
    ASSERT_EQ(listed.mid(0, 3), (QStringList{f1, f2, f3}));
    for (const QString& name : listed.mid(0, 3)) {
        const QString summary = import(name);
        // Each line counted as what happened to it, none as refused.
        EXPECT_TRUE(summary.contains(QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน 0\u00A0ราย"))
                    || summary.contains(QStringLiteral("ข้อมูลนำเข้าซ้ำจำนวน 0\u00A0ราย")))
            << summary.toStdString();
        EXPECT_TRUE(summary.contains(name == f2 ? QStringLiteral("คงข้อมูลที่ สสจ. แก้ไขหรือยกเลิกไว้ 1\u00A0ราย")
                                                : QStringLiteral("ปรับปรุงข้อมูลเดิมตามแฟ้มจำนวน 1\u00A0ราย")))
            << summary.toStdString();
    }
    for (const QString& name : listed.mid(3)) {
        const QString chosen = officePath(QStringLiteral("Import/") + name);
        ASSERT_TRUE(QFile::copy(path(QStringLiteral("ExportDenture/") + name), chosen));
        pressImport(chosen);
        EXPECT_EQ(boxes().calls().size(), 1);
        EXPECT_TRUE(boxes().last().contains(QStringLiteral("แฟ้มข้อมูล %1 เป็นแฟ้มเดียวกับที่นำเข้าไปแล้ว").arg(name)))
            << boxes().last().toStdString();
        EXPECT_TRUE(QFile::exists(chosen)) << name.toStdString();
    }
    EXPECT_EQ(text("GeneralHistory", kPidA, "Age"), QStringLiteral("70"));
    EXPECT_EQ(text("ToothExamination", kPidB, "13R"), QStringLiteral("3"));
    EXPECT_EQ(text("GeneralHistoryInsert", kPidB, "FlagDelete"), QStringLiteral("0"));
    EXPECT_EQ(text("GeneralHistoryInsert", kPidB, "DeletePerson"), QStringLiteral("officer1"));
    EXPECT_EQ(text("GeneralHistoryInsert", kPidB, "AddressNo"), QStringLiteral("12/3"));

    // ---- The national send offers what was rewritten, and only that (the
    // first send's files went on their way).
    for (const char* kind : {"F1", "F2", "F3"})
        QFile::remove(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2" + QLatin1String(kind)));
    exportWith("keyMainDentureExport", "frmMainDentureExport", QStringLiteral("2"));
    const QList<QStringList> nationF1 = records(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2F1"));
    ASSERT_EQ(nationF1.size(), 1);
    EXPECT_EQ(recordOf(nationF1, kPidA).value(3), QStringLiteral("70"));
    // B's fitting, withdrawn after the first send, goes once, as withdrawn.
    const QList<QStringList> nationF2 = records(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2F2"));
    ASSERT_EQ(nationF2.size(), 1);
    EXPECT_EQ(recordOf(nationF2, kPidB).value(39), QStringLiteral("0"));
    const QList<QStringList> nationF3 = records(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2F3"));
    ASSERT_EQ(nationF3.size(), 1);
    EXPECT_EQ(recordOf(nationF3, kPidB).mid(f3Place(13), 3), (QStringList{"0", "3", "2"}));

    // ---- The office's own corrections after passing A on: the
    // examination, and a code of the chart. The next national send carries
    // the two rows that changed; the fitting, left as it was, stays passed on.
    correctExam(kPidA, QStringLiteral("72"));
    {
        auto* w = qobject_cast<frmDenture*>(open("keyInsertEdit", "frmDentureEdit"));
        ASSERT_NE(w, nullptr);
        typeId(w, QStringLiteral("MaskEdBoxID"), kPidA);
        press(Qt::Key_Return);
        c<QTabWidget>(w, QStringLiteral("SSTabDenture"))->setCurrentIndex(1);
        w->toothGrid()->focusBox(Row::Crown, 13);
        QApplication::processEvents();
        press(Qt::Key_Backspace);
        type(QStringLiteral("3"));
        boxes().clear();
        w->cmdEdit_Click();
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกการแก้ไขผลการใส่ฟันเรียบร้อยแล้ว        ")});
    }
    for (const char* kind : {"F1", "F2", "F3"})
        QFile::remove(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2" + QLatin1String(kind)));
    exportWith("keyMainDentureExport", "frmMainDentureExport", QStringLiteral("3"));
    const QList<QStringList> thirdF1 = records(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2F1"));
    ASSERT_EQ(thirdF1.size(), 1);
    EXPECT_EQ(recordOf(thirdF1, kPidA).value(3), QStringLiteral("72"));
    EXPECT_TRUE(records(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2F2")).isEmpty());
    const QList<QStringList> thirdF3 = records(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2F3"));
    ASSERT_EQ(thirdF3.size(), 1);
    EXPECT_EQ(recordOf(thirdF3, kPidA).mid(f3Place(13), 3), (QStringList{"0", "3", "2"}));
    // Passed on: nothing waits any more.
    for (const char* kind : {"F1", "F2", "F3"})
        QFile::remove(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2" + QLatin1String(kind)));
    exportWith("keyMainDentureExport", "frmMainDentureExport", QStringLiteral("4"));
    for (const char* kind : {"F1", "F2", "F3"})
        EXPECT_TRUE(records(officePath(QStringLiteral("ExportDenture/") + kOfficeStem + "2" + QLatin1String(kind))).isEmpty())
            << kind;
}

namespace {

const QString kPidC = QStringLiteral("3100100666039");
const QString kNameC = QStringLiteral("นางสมศรี มีทรัพย์");
const QDateTime kAfternoon(QDate(2026, 12, 12), QTime(15, 0));
const QDateTime kNextDay(QDate(2026, 12, 13), QTime(9, 0));

} // namespace

// The year's sends of a unit as the office receives them: the first send;
// the same day's second, after a correction and a fitting deleted at the
// unit (the unit sets the first files aside, though they were mailed under
// the name the second files carry again); the next day's, with more
// corrections. Taken as mailed or newest first, the office ends with each
// record's newest version, its own corrected code and withdrawal kept, and
// each change reaches the nation once.
class ElderlyYearMailingsTest : public ElderlyYearJourneyTest, public ::testing::WithParamInterface<bool> {
protected:
    bool newestFirst() const { return GetParam(); }

    // The office's correction of a crown code of a person's chart.
    void correctCrownAtOffice(const QString& pid, int tooth, const QString& code)
    {
        auto* w = qobject_cast<frmDenture*>(open("keyInsertEdit", "frmDentureEdit"));
        ASSERT_NE(w, nullptr);
        typeId(w, QStringLiteral("MaskEdBoxID"), pid);
        press(Qt::Key_Return);
        c<QTabWidget>(w, QStringLiteral("SSTabDenture"))->setCurrentIndex(1);
        w->toothGrid()->focusBox(Row::Crown, tooth);
        QApplication::processEvents();
        press(Qt::Key_Backspace);
        type(code);
        boxes().clear();
        w->cmdEdit_Click();
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกการแก้ไขผลการใส่ฟันเรียบร้อยแล้ว        ")});
    }

    // What the office holds of each person: age; the fitting's house
    // number, FlagDelete and who deleted it; crown 13 of the chart.
    QStringList held(const QString& pid) const
    {
        return {text("GeneralHistory", pid, "Age"), text("GeneralHistoryInsert", pid, "AddressNo"),
                text("GeneralHistoryInsert", pid, "FlagDelete"), text("GeneralHistoryInsert", pid, "DeletePerson"),
                text("ToothExamination", pid, "13R")};
    }
    // The people a national file's lines name, in file order.
    static QStringList people(const QList<QStringList>& lines)
    {
        QStringList out;
        for (const QStringList& line : lines)
            out << line.value(0);
        return out;
    }
    static QStringList names(const Mailing& m)
    {
        QStringList out;
        for (const Mailed& f : m)
            out << f.name;
        return out;
    }
};

TEST_P(ElderlyYearMailingsTest, TheOfficeEndsWithEachRecordsNewestVersionAndTheNationHearsOfEachChangeOnce)
{
    // ---- The unit's first send.
    examine(kPidA, kNameA, true);
    examine(kPidB, kNameB, true);
    examine(kPidC, kNameC, true);
    fit(kPidA, kNameA, true);
    fit(kPidB, kNameB, true);
    fit(kPidC, kNameC, true);
    const Mailing first = sendAndMail(QStringLiteral("1"));
    ASSERT_EQ(names(first), (QStringList{kUnitStem + "2F1", kUnitStem + "2F2", kUnitStem + "2F3"}));

    // ---- The office takes it in, corrects A's crown 13, withdraws C's
    // fitting and sends to the nation.
    Clock::setFixed(kNow.addSecs(3600));
    becomeOffice();
    importMailed(first);
    correctCrownAtOffice(kPidA, 13, QStringLiteral("3"));
    withdrawAtOffice(kPidC);
    const auto december = nationalRun(QStringLiteral("1"));
    EXPECT_EQ(people(december.value("F1")), (QStringList{kPidA, kPidB, kPidC}));
    // C's fitting, withdrawn before the office passed it on: the nation
    // never had it, and hears nothing of it.
    EXPECT_EQ(people(december.value("F2")), (QStringList{kPidA, kPidB}));
    EXPECT_EQ(people(december.value("F3")), (QStringList{kPidA, kPidB, kPidC}));
    EXPECT_EQ(recordOf(december.value("F3"), kPidA).value(f3Place(13) + 1), QStringLiteral("3"));

    // ---- The unit's afternoon: A's age and house number corrected, B's
    // fitting deleted; sent under the morning's names.
    Clock::setFixed(kAfternoon);
    backToUnit();
    correctExam(kPidA, QStringLiteral("70"));
    correctFitting(kPidA, QStringLiteral("99/1"));
    deleteFitting("keyDenture", "frmDenture", kPidB);
    const Mailing afternoon = sendAndMail(QStringLiteral("2"));
    EXPECT_EQ(names(afternoon), names(first));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ExportDenture/") + kUnitStem + "2_1F1")));

    // ---- The next day: A's age again, and C's house number.
    Clock::setFixed(kNextDay);
    backToUnit();
    correctExam(kPidA, QStringLiteral("72"));
    correctFitting(kPidC, QStringLiteral("55/5"));
    const Mailing nextDay = sendAndMail(QStringLiteral("3"));
    ASSERT_FALSE(nextDay.isEmpty());

    // ---- The office.
    Clock::setFixed(kNextDay.addSecs(3600));
    becomeOffice();
    listings.clear();
    if (newestFirst()) {
        importMailed(nextDay);
        importMailed(afternoon);
    } else {
        importMailed(afternoon);
        importMailed(nextDay);
    }
    // The afternoon's files carry the morning's names: the files cannot
    // tell which is newer, so the later import is taken and named; A's
    // chart, unchanged but for the office's code, is a duplicate.
    const auto note = [](const QString& who, exchange::ImportReason reason) {
        return exchange::importNote(who, reason) + QLatin1Char('\n');
    };
    // The fittings' lines carry the runs' period numbers, which order them.
    const QStringList afternoonLists{note(kNameA, exchange::ImportReason::Unordered), QString(),
                                     note(kPidA, exchange::ImportReason::Duplicate)};
    // The next day's: C's fitting stays withdrawn.
    const QStringList nextDayLists{QString(), note(kNameC, exchange::ImportReason::OfficeWithdrew), QString()};
    if (newestFirst()) {
        EXPECT_EQ(listings, nextDayLists + QStringList{note(kNameA, exchange::ImportReason::Older)}
                                + afternoonLists.mid(1));
    } else {
        EXPECT_EQ(listings, afternoonLists + nextDayLists);
    }
    EXPECT_EQ(held(kPidA), (QStringList{"72", "99/1", "1", "", "3"}));
    EXPECT_EQ(held(kPidB), (QStringList{"68", "12/3", "0", "nurse1", "1"}));
    EXPECT_EQ(held(kPidC), (QStringList{"68", "12/3", "0", "officer1", "1"}));

    // The nation hears of each change once: A's examination and fitting,
    // B's deleted fitting, and C's chart, saved again at the unit; not A's
    // chart, which did not change, nor C's fitting, withdrawn before.
    const auto next = nationalRun(QStringLiteral("2"));
    EXPECT_EQ(people(next.value("F1")), QStringList{kPidA});
    EXPECT_EQ(recordOf(next.value("F1"), kPidA).value(3), QStringLiteral("72"));
    // A withdrawal goes before the fittings made since.
    EXPECT_EQ(people(next.value("F2")), (QStringList{kPidB, kPidA}));
    EXPECT_EQ(recordOf(next.value("F2"), kPidA).value(7), QStringLiteral("99/1"));
    EXPECT_EQ(recordOf(next.value("F2"), kPidB).value(39), QStringLiteral("0"));
    EXPECT_EQ(people(next.value("F3")), QStringList{kPidC});
    EXPECT_EQ(recordOf(next.value("F3"), kPidC).value(4), QStringLiteral("13/12/2569"));
    EXPECT_TRUE(nationalRun(QStringLiteral("3")).isEmpty());

    // ---- Every file again: refused whole, nothing changes.
    for (const Mailing* m : {&first, &afternoon, &nextDay, &nextDay, &afternoon, &first})
        refusedMailed(*m);
    EXPECT_EQ(held(kPidA), (QStringList{"72", "99/1", "1", "", "3"}));
    EXPECT_EQ(held(kPidB), (QStringList{"68", "12/3", "0", "nurse1", "1"}));
    EXPECT_EQ(held(kPidC), (QStringList{"68", "12/3", "0", "officer1", "1"}));
    EXPECT_TRUE(nationalRun(QStringLiteral("4")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ElderlyYearMailingsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("NewestFirst") : std::string("AsMailed");
                         });

// Texts a unit's windows take that read as dates, typed into the elder's
// examiner and the denture window's contact address: both people's lines
// are taken by the office and stored as typed, in the first send (where
// the records' edit, delete and export days are empty) and in the send of
// their corrections (where they are filled).
TEST_F(ElderlyYearJourneyTest, TextsTypedAsDatesReachTheOfficeAsTypedAndSoDoTheirCorrections)
{
    examine(kPidA, kNameA, true, QStringLiteral("12/12/2554"));
    examine(kPidB, kNameB, false, QStringLiteral("1/1/2554 10:15:30"));
    fit(kPidA, kNameA, true,
        {QStringLiteral("1/1/2554"), QStringLiteral("2/5/2554"), QStringLiteral("12/12/2554"), QStringLiteral("1/1/2554")});
    fit(kPidB, kNameB, false,
        {QStringLiteral("12/12/2554"), QStringLiteral("1/1/2554"), QStringLiteral("1/1/2554 8:00:00"),
         QStringLiteral("31/12/2553")});
    const Mailing first = sendAndMail(QStringLiteral("1"));
    ASSERT_EQ(first.size(), 3);

    // The unit corrects A's house number and B's age, and sends again.
    correctFitting(kPidA, QStringLiteral("9/9/2554"));
    correctExam(kPidB, QStringLiteral("69"));
    Clock::setFixed(kNow.addDays(1));
    const Mailing second = sendAndMail(QStringLiteral("2"));
    ASSERT_FALSE(second.isEmpty());
    // B's examination line: its export day empty in the first send, filled
    // in the second.
    const auto sentExportDate = [](const Mailing& mailing) {
        for (const Mailed& file : mailing)
            if (file.name.endsWith(QLatin1String("F1")))
                for (const QString& line : cp874::decode(file.bytes).split(QStringLiteral("\r\n")))
                    if (line.startsWith(kPidB))
                        return line.split(QLatin1Char('@')).value(27);
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(sentExportDate(first), QString());
    EXPECT_EQ(sentExportDate(second), QStringLiteral("12/12/2569"));

    becomeOffice();
    const auto stored = [this] {
        return QStringList{text("GeneralHistory", kPidA, "Examiner"),       text("GeneralHistory", kPidB, "Examiner"),
                           text("GeneralHistory", kPidB, "Age"),            text("GeneralHistoryInsert", kPidA, "AddressNo"),
                           text("GeneralHistoryInsert", kPidA, "Moo"),      text("GeneralHistoryInsert", kPidA, "Soi"),
                           text("GeneralHistoryInsert", kPidA, "Road"),     text("GeneralHistoryInsert", kPidB, "AddressNo"),
                           text("GeneralHistoryInsert", kPidB, "Moo"),      text("GeneralHistoryInsert", kPidB, "Soi"),
                           text("GeneralHistoryInsert", kPidB, "Road")};
    };
    importMailed(first);
    EXPECT_EQ(listings, QStringList(3, QString()));
    EXPECT_EQ(stored(), (QStringList{"12/12/2554", "1/1/2554 10:15:30", "68", "1/1/2554", "2/5/2554", "12/12/2554",
                                     "1/1/2554", "12/12/2554", "1/1/2554", "1/1/2554 8:00:00", "31/12/2553"}));
    EXPECT_EQ(Db::scalar(controlDb(), QStringLiteral("SELECT count(*) FROM ToothExamination"))->toInt(), 2);
    importMailed(second);
    // No line refused as damaged (a chart sent again unchanged is named as
    // a duplicate).
    ASSERT_EQ(listings.size(), 3 + second.size());
    for (const QString& listed : listings)
        EXPECT_FALSE(listed.contains(QStringLiteral("บรรทัดที่"))) << listed.toStdString();
    EXPECT_EQ(stored(), (QStringList{"12/12/2554", "1/1/2554 10:15:30", "69", "9/9/2554", "2/5/2554", "12/12/2554",
                                     "1/1/2554", "12/12/2554", "1/1/2554", "1/1/2554 8:00:00", "31/12/2553"}));
}

// A fitting the unit sent, deleted and the elder fitted anew: the office
// keeps the withdrawn fitting and adds the new one, and the nation hears
// of the withdrawal before the new fitting.
TEST_F(ElderlyYearJourneyTest, ARefittedEldersNewFittingInTheSameFileAsTheWithdrawalReachesTheOfficeAndTheNation)
{
    fitAndPassOnToTheNation();

    // ---- The next day the unit deletes the fitting and fits A anew, the
    // denture in; one file carries both, then the day is sent again.
    Clock::setFixed(kNow.addDays(1));
    backToUnit();
    deleteFitting("keyDenture", "frmDenture", kPidA);
    backToUnit();
    fit(kPidA, kNameA, true, Address(), true);
    exportWith("keyDentureExport", "frmDentureExport", QStringLiteral("2"));
    const QString f2 = kUnitStem + "3F2";
    const Mailed both{f2, readAll(path(QStringLiteral("ExportDenture/") + f2))};
    const QList<QStringList> sent = records(path(QStringLiteral("ExportDenture/") + f2));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).value(39) + sent.at(1).value(39), QStringLiteral("01"));
    sendAgainAtUnit(QStringLiteral("3"));
    // The day sent again carries the day's withdrawal too.
    const QList<QStringList> again = records(path(QStringLiteral("ExportDenture/") + f2));
    ASSERT_EQ(again.size(), 2);
    const Mailed resent{f2, readAll(path(QStringLiteral("ExportDenture/") + f2))};

    // ---- The office keeps the withdrawn fitting and adds the new one; the
    // day sent again repeats it.
    becomeOffice();
    receive(both);
    const QString summary = importChosen(f2);
    EXPECT_TRUE(summary.contains(QStringLiteral("ปรับปรุงข้อมูลเดิมตามแฟ้มจำนวน 1\u00A0ราย"))) << summary.toStdString();
    receive(resent);
    importChosen(f2);
    const auto fittings = [this] {
        return Db::scalar(controlDb(), QStringLiteral("SELECT group_concat(FlagDelete || ':' || ifnull([Insert], '') || ':' "
                                                      "|| AddressNo, ', ') FROM (SELECT * FROM GeneralHistoryInsert "
                                                      "WHERE PID = ? ORDER BY rowid)"),
                          {kPidA})
            ->toString();
    };
    EXPECT_EQ(fittings(), QStringLiteral("0::12/3, 1:9:12/3"));

    // ---- The nation hears of the withdrawal, then of the new fitting; the
    // next run has nothing.
    const QList<QStringList> national = nationalRun(QStringLiteral("2")).value(QStringLiteral("F2"));
    ASSERT_EQ(national.size(), 2);
    EXPECT_EQ(national.at(0).value(39) + national.at(0).value(5), QStringLiteral("0"));
    EXPECT_EQ(national.at(1).value(39) + national.at(1).value(5), QStringLiteral("19"));
    EXPECT_FALSE(nationalRun(QStringLiteral("3")).contains(QStringLiteral("F2")));

    // ---- The unit's later correction of the new fitting is the live one's.
    Clock::setFixed(kNow.addDays(2));
    backToUnit();
    correctFitting(kPidA, QStringLiteral("99/1"));
    exportWith("keyDentureExport", "frmDentureExport", QStringLiteral("4"));
    becomeOffice();
    import(kUnitStem + "4F2");
    EXPECT_EQ(fittings(), QStringLiteral("0::12/3, 1:9:99/1"));
    const QList<QStringList> corrected = nationalRun(QStringLiteral("4")).value(QStringLiteral("F2"));
    ASSERT_EQ(corrected.size(), 1);
    EXPECT_EQ(corrected.at(0).value(7), QStringLiteral("99/1"));
}

TEST_F(ElderlyYearJourneyTest, ARefittedEldersNewFittingInTheFileAfterTheWithdrawalsReachesTheOfficeOnce)
{
    fitAndPassOnToTheNation();

    // ---- The unit sends the withdrawal one day, the new fitting the next,
    // and sends that day again.
    Clock::setFixed(kNow.addDays(1));
    backToUnit();
    deleteFitting("keyDenture", "frmDenture", kPidA);
    exportWith("keyDentureExport", "frmDentureExport", QStringLiteral("2"));
    Clock::setFixed(kNow.addDays(2));
    backToUnit();
    fit(kPidA, kNameA, true, Address(), true);
    exportWith("keyDentureExport", "frmDentureExport", QStringLiteral("3"));
    const QString f2 = kUnitStem + "4F2";
    const Mailed fitted{f2, readAll(path(QStringLiteral("ExportDenture/") + f2))};
    sendAgainAtUnit(QStringLiteral("4"));
    const Mailed resent{f2, readAll(path(QStringLiteral("ExportDenture/") + f2))};
    ASSERT_NE(fitted.bytes, resent.bytes);

    becomeOffice();
    import(kUnitStem + "3F2");
    for (const Mailed& file : {fitted, resent}) {
        receive(file);
        importChosen(f2);
    }
    EXPECT_EQ(Db::scalar(controlDb(), QStringLiteral("SELECT group_concat(FlagDelete || ':' || ifnull([Insert], ''), ', ') "
                                                     "FROM (SELECT * FROM GeneralHistoryInsert WHERE PID = ? ORDER BY rowid)"),
                         {kPidA})
                  ->toString(),
              QStringLiteral("0:, 1:9"));

    const QList<QStringList> national = nationalRun(QStringLiteral("2")).value(QStringLiteral("F2"));
    ASSERT_EQ(national.size(), 2);
    EXPECT_EQ(national.at(0).value(39) + national.at(1).value(39), QStringLiteral("01"));
    EXPECT_FALSE(nationalRun(QStringLiteral("3")).contains(QStringLiteral("F2")));
}
