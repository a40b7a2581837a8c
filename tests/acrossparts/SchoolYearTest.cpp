// Pupils examined and sealed at a unit reach the provincial office through
// the unit's export and the office's import window, and are corrected
// there, with the clock in the current year.
#include "SchoolYearFixture.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportMessages.h"

using namespace SchoolYear;

namespace {

// Grade 1, 16 marked at the examination and sealed by the dentist.
const Pupil kSealed{validPid(QStringLiteral("110170012345")), QStringLiteral("เด็กชายสมชาย ใจดี"), QStringLiteral("7"),
                    QStringLiteral("4/3/2562"),
                    QStringLiteral(">>0ab000" "00000" "6>>" ">>1000a1" "1000" "00>"), {16}};
// Grade 1, nothing marked, nothing sealed.
const Pupil kUnsealed{validPid(QStringLiteral("110170012388")), QStringLiteral("เด็กชายสมปอง ใจงาม"),
                      QStringLiteral("7"), QStringLiteral("9/9/2562"),
                      QStringLiteral(">>1a0000" "0a000" "1>>" ">>0000a0" "0000" "10>"), {}};

const QString kSealedMolar = QStringLiteral("ฟันซี่ #16 ได้ทำการเคลือบหลุมร่องฟันเรียบร้อยแล้ว ไม่สามารถเปลี่ยนรหัสการวินิจฉัยได้        \r\n"
                                            "ระบบได้คืนรหัสเดิมให้แล้ว ข้อมูลที่บันทึกไว้ไม่มีการเปลี่ยนแปลง");

} // namespace

class SchoolYearTest : public SchoolYearFixture {
protected:
    // The unit's charts as its rows hold them, kept for the office's checks.
    std::map<QString, std::map<int, QString>> unitCharts;

    // Both pupils recorded at the unit, 16 of the first sealed, sent, and
    // imported at the office.
    void throughUnitAndImport()
    {
        examineAtUnit(kSealed);
        ASSERT_FALSE(HasFatalFailure());
        examineAtUnit(kUnsealed);
        ASSERT_FALSE(HasFatalFailure());
        sealAtUnit(kSealed.pid, {16});
        ASSERT_FALSE(HasFatalFailure());

        // The unit's rows: the grade on both rows, 16 sealed on the first.
        for (const Pupil* p : {&kSealed, &kUnsealed}) {
            const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"), QStringLiteral("PID"), p->pid);
            EXPECT_EQ(gh.value("PatientName").toString(), p->name);
            EXPECT_EQ(gh.value("SchoolClass").toString(), QStringLiteral("1"));
            EXPECT_EQ(gh.value("ExamDate").toString(), QStringLiteral("2026-12-12"));
            EXPECT_EQ(gh.value("16").toString(), p == &kSealed ? QStringLiteral("2") : QStringLiteral("0"));
            const QSqlRecord te = onlyRow(QStringLiteral("ToothExamination"), QStringLiteral("PID"), p->pid);
            EXPECT_EQ(te.value("SchoolClass").toString(), QStringLiteral("1"));
            unitCharts[p->pid] = chartOf(te);
        }
        EXPECT_EQ(unitCharts[kSealed.pid][16], QStringLiteral("0"));
        EXPECT_EQ(unitCharts[kSealed.pid][14], QStringLiteral("B"));
        EXPECT_EQ(unitCharts[kUnsealed.pid][15], QStringLiteral("A"));
        const QSqlRecord sealing = onlyRow(QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"), kSealed.pid);
        EXPECT_EQ(sealing.value("ToothNumber").toString(), QStringLiteral("16"));
        EXPECT_EQ(sealing.value("VivirozHistory").toString(), QStringLiteral("1"));
        EXPECT_TRUE(rows(QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"), kUnsealed.pid).isEmpty());

        // The export: a file per data set that has rows, every row counted as sent.
        const QStringList files = exportAtUnit();
        ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(files[i].startsWith(QStringLiteral("Viviroz") + kUnit) && files[i].endsWith(QStringLiteral("D%1").arg(i + 1)))
                << files[i].toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM GeneralHistory WHERE ExportFlag = 1")).toInt(), 2);
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ToothExamination WHERE ExportFlag = 1")).toInt(), 2);

        // At the office, into its own fresh program folder.
        asOffice();
        ASSERT_EQ(value(QStringLiteral("SELECT count(*) FROM GeneralHistory")).toInt(), 0);
        const QStringList summaries = importAtOffice(files);
        EXPECT_EQ(summaries, (QStringList{exchange::ImportMessages::summaryText(exchange::ImportD1File().info(), 2, 0),
                                          exchange::ImportMessages::summaryText(exchange::ImportD2File().info(), 2, 0),
                                          exchange::ImportMessages::summaryText(exchange::ImportD3File().info(), 1, 0)}));

        // The office holds what the unit sent; each examination takes the
        // grade of the pupil's general history of its day.
        for (const Pupil* p : {&kSealed, &kUnsealed}) {
            const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"), QStringLiteral("PID"), p->pid);
            EXPECT_EQ(gh.value("PatientName").toString(), p->name);
            EXPECT_EQ(gh.value("SchoolClass").toString(), QStringLiteral("1"));
            EXPECT_EQ(gh.value("FlagDelete").toString(), QStringLiteral("1"));
            const QSqlRecord te = onlyRow(QStringLiteral("ToothExamination"), QStringLiteral("PID"), p->pid);
            EXPECT_EQ(chartOf(te), unitCharts[p->pid]);
            EXPECT_EQ(te.value("SchoolClass").toString(), QStringLiteral("1"));
            EXPECT_EQ(te.value("FlagDelete").toString(), QStringLiteral("1"));
            // The count the unit sent (0, before this send) plus one.
            EXPECT_EQ(te.value("ExportFlag").toInt(), 1);
        }
        EXPECT_EQ(onlyRow(QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"), kSealed.pid).value("ToothNumber"),
                  QStringLiteral("16"));
    }

    // Types a new name over the one shown.
    static void retypeName(QWidget* w, const QString& name)
    {
        auto* box = c<QLineEdit>(w, QStringLiteral("txtName"));
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        type(name);
    }

    // A corrected pupil's rows: the name and chart as corrected, the rows
    // whose values changed stamped as the office's with the columns it
    // changed ("" for a row left as it was), who examined and recorded
    // kept, what the unit sent otherwise kept.
    void expectCorrected(const QString& pid, const std::map<int, QString>& chart, const QString& name,
                         const QString& historyFields, const QString& chartFields)
    {
        const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"), QStringLiteral("PID"), pid);
        EXPECT_EQ(gh.value("PatientName").toString(), name);
        const QSqlRecord te = onlyRow(QStringLiteral("ToothExamination"), QStringLiteral("PID"), pid);
        EXPECT_EQ(chartOf(te), chart);
        for (const auto& [row, fields] : {std::pair{gh, historyFields}, std::pair{te, chartFields}}) {
            EXPECT_EQ(row.value("OfficeEditFields").toString(), fields);
            EXPECT_EQ(row.value("FlagEdit").toString() == QLatin1String("0"), !fields.isEmpty());
            if (!fields.isEmpty()) {
                EXPECT_EQ(row.value("EditPerson").toString(), QStringLiteral("office1"));
                EXPECT_EQ(row.value("EditDate").toString(), QStringLiteral("2026-12-12"));
                EXPECT_EQ(row.value("OfficeEditDate").toString(), QStringLiteral("2026-12-12"));
            }
            // The unit's nurse recorded it, whoever corrected it.
            EXPECT_EQ(row.value("UserName").toString(), QStringLiteral("nurse1"));
            EXPECT_EQ(row.value("Cup_Code").toString(), kUnit);
        }
        // What the unit sent stays: the grade and the counts.
        EXPECT_EQ(gh.value("SchoolClass").toString(), QStringLiteral("1"));
        EXPECT_EQ(te.value("SchoolClass").toString(), QStringLiteral("1"));
        EXPECT_EQ(te.value("ExportFlag").toInt(), 1);
        EXPECT_EQ(te.value("years").toString(), QStringLiteral("2554"));
    }
};

TEST_F(SchoolYearTest, ImportedPupilsShowTheirChartAndTakeACorrection)
{
    throughUnitAndImport();
    ASSERT_FALSE(HasFatalFailure());

    // The pupil with a sealed 16: the chart the unit sent is shown.
    frmEditDataUpdate* w = correctionOf(kSealed.pid);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(chartShown(w), unitCharts[kSealed.pid]);
    EXPECT_EQ(w->loadedCode(16), QStringLiteral("0"));
    EXPECT_FALSE(c(w, QStringLiteral("toothCheck_16"))->isHidden());
    EXPECT_FALSE(c(w, QStringLiteral("toothViviroz_16"))->isHidden());

    retypeName(w, QStringLiteral("เด็กชายสมชาย ใจดีมาก"));
    press(w, QStringLiteral("cmdTurn"));
    ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
    // The sealed 16 keeps its code; 14 takes the corrected one.
    boxes().clear();
    enter();
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_16"));
    type(QStringLiteral("1"));
    EXPECT_EQ(boxes().prompts(), QStringList{kSealedMolar});
    EXPECT_EQ(tooth(w, 16)->text(), QStringLiteral("0"));
    tooth(w, 14)->setFocus(Qt::MouseFocusReason);
    type(QStringLiteral("1"));
    boxes().clear();
    press(w, QStringLiteral("cmdEdit"));
    EXPECT_EQ(boxes().prompts(), QStringList{kCorrected});

    std::map<int, QString> corrected = unitCharts[kSealed.pid];
    corrected[14] = QStringLiteral("1");
    expectCorrected(kSealed.pid, corrected, QStringLiteral("เด็กชายสมชาย ใจดีมาก"), QStringLiteral("PatientName"),
                    QStringLiteral("14"));
    EXPECT_EQ(value(QStringLiteral("SELECT [16] FROM GeneralHistory WHERE PID = ?"), {kSealed.pid}).toString(),
              QStringLiteral("2"));
    const QSqlRecord sealing = onlyRow(QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"), kSealed.pid);
    EXPECT_EQ(sealing.value("VivirozHistory").toString(), QStringLiteral("1"));

    // The pupil without a sealing, in the same window.
    w = correctionOf(kUnsealed.pid);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(chartShown(w), unitCharts[kUnsealed.pid]);
    press(w, QStringLiteral("cmdTurn"));
    tooth(w, 15)->setFocus(Qt::MouseFocusReason);
    type(QStringLiteral("b"));
    boxes().clear();
    press(w, QStringLiteral("cmdEdit"));
    EXPECT_EQ(boxes().prompts(), QStringList{kCorrected});
    corrected = unitCharts[kUnsealed.pid];
    corrected[15] = QStringLiteral("B");
    expectCorrected(kUnsealed.pid, corrected, kUnsealed.name, QString(), QStringLiteral("15"));

    // Called up again, each shows what was stored.
    w = correctionOf(kSealed.pid);
    ASSERT_NE(w, nullptr);
    corrected = unitCharts[kSealed.pid];
    corrected[14] = QStringLiteral("1");
    EXPECT_EQ(chartShown(w), corrected);
    EXPECT_EQ(c<QLineEdit>(w, QStringLiteral("txtName"))->text(), QStringLiteral("เด็กชายสมชาย ใจดีมาก"));
}
