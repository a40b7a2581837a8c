// What a unit's window stores reaches the office as the unit holds it: a
// sealing's clinic licence typed in full, a pupil's texts typed with blanks
// around them, and the longest value each box of the school and elderly
// windows takes, column by column, through the unit's exports and the
// office's import.
#include "ElderlyOfficeSteps.h"
#include "ElderlySamples.h"
#include "SchoolYearFixture.h"

#include "elderly/frmDenture.h"
#include "elderly/frmElderlyExam.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportLineCheck.h"
#include "exchange/ImportMessages.h"
#include "viviroz/VivirozLists.h"

using namespace SchoolYear;

namespace {

// Grade 1, 16 marked at the examination for sealing.
Pupil pupil(const QString& twelve)
{
    return {validPid(twelve), QStringLiteral("เด็กหญิงแก้วตา ใจดี"), QStringLiteral("7"), QStringLiteral("4/3/2562"),
            QStringLiteral(">>0ab000" "00000" "6>>" ">>1000a1" "1000" "00>"), {16}};
}

const QString kClinicCodeTooLong = QStringLiteral(
    "เลขใบอนุญาตเปิดสถานพยาบาลยาวเกิน 50 ตัวอักษร กรุณาแก้ไขให้สั้นลงก่อนบันทึกข้อมูล     ");

// A text of n characters as a user may type it: Thai letters with their
// marks, and blanks inside.
QString typedText(int n)
{
    const QString letters = QStringLiteral("ก่ข้ ค๊ง๋จ์ฉัชิซีฌึญื ฎุฏูฐเฑแฒโณใดไตๆถ฿ทธนบปผฝพฟภมยรฤลฦวศษสหฬอฮ");
    QString text;
    for (int i = 0; i < n; ++i)
        text += letters.at(i % letters.size());
    return text;
}

// A box of a unit's window and the column its value is stored in.
struct Box {
    const char* column;
    const char* box;
    bool digits = false; // the box takes digits only
    int savedWidth = 0;  // the window refuses a longer text at its save
};

// The school windows' boxes: the examination's (D1) and the sealing's (D3).
const QList<Box>& pupilBoxes()
{
    static const QList<Box> b{
        {"PatientName", "txtName"},
        {"PatientAge", "txtAge", true},
        {"School", "cmbSchool", false, VivirozLists::kSchoolWidth},
        {"ParentName", "txtParentName"},
        {"P_Address", "txtAddress"},
        {"P_Moo", "txtMoo"},
        {"P_Soi", "txtSoi"},
        {"P_Road", "txtRoad"},
        {"P_Tambon", "txtTambon"},
        {"P_Amphur", "txtAmphur"},
        {"P_Province", "txtProvince"},
        {"P_Zip", "txtZipCode", true},
        {"Exam_Fname", "txtExamName"},
        {"Exam_Lname", "txtExamLname"},
        {"Dent_ID", "txtArt", true},
        {"Filling", "txtPermanentFilling", true},
        {"Extraction", "txtPermanentExtraction", true},
    };
    return b;
}

const QList<Box>& sealingBoxes()
{
    static const QList<Box> b{
        {"ArtID", "txtPermitNo", false, VivirozLists::kDentistWidth},
        {"PermitNo", "txtPermitNo", false, VivirozLists::kDentistWidth},
        {"DentistName", "cmbDentistName", false, VivirozLists::kDentistWidth},
        {"ClinicName", "cmbClinicName", false, VivirozLists::kClinicNameWidth},
        {"ClinicCode", "txtClinicNo", false, VivirozLists::kClinicCodeWidth},
    };
    return b;
}

// The elderly examination window's boxes (F1); its twelve counts are
// stored in the order of their boxes.
const QList<Box>& examBoxes()
{
    static const QList<Box> b = [] {
        QList<Box> out{{"Name", "txtName"},
                       {"Age", "txtAge", true},
                       {"UpperTP", "txtUpperNumber", true},
                       {"LowerTP", "txtLowerNumber", true},
                       {"WorkingDuration", "txtDuration", true},
                       {"Examiner", "txtPhysician"},
                       {"ArtNo", "txtArtNo", true}};
        static const char* const counts[] = {"txtExam_0", "txtExam_1", "txtExam_2", "txtExam_3",
                                             "txtExam_4", "txtExam_5", "txtExam_6", "txtExam_7",
                                             "txtExam_8", "txtExam_9", "txtExam_10", "txtExam_11"};
        for (size_t i = 0; i < 12; ++i)
            out.append({ElderlyExamRecords::countColumns()[i], counts[i], true});
        return out;
    }();
    return b;
}

// The denture window's boxes (F2).
const QList<Box>& dentureBoxes()
{
    static const QList<Box> b{
        {"Name", "txtName"},
        {"Age", "txtAge", true},
        {"Disease", "cmbDisease"},
        {"AddressNo", "txtAddress"},
        {"Moo", "txtMoo"},
        {"Soi", "txtSoi"},
        {"Road", "txtRoad"},
        {"Tambon", "txtTambon"},
        {"Amphur", "txtAmphur"},
        {"Province", "txtProvince"},
        {"PostCode", "txtZipCode", true},
        {"DentistName", "txtExamName"},
        {"DentistCode", "txtArt"},
        {"DentureDuration", "txtDuration", true},
        {"Filling", "txtPermanentFilling"},
        {"Extraction", "txtPermanentExtraction"},
        {"Budget", "cmbBudget"},
        {"DentistInsertCode", "txtPermitNo"},
        {"DentistInsertName", "txtDentistName"},
        // A unit's or a public hospital's code; the unit's F2 file is
        // named after it.
        {"Cup_CodeInsert", "txtCupCodeInsert", true},
        {"ClinicNameInsert", "cmbClinicName"},
    };
    return b;
}

// The most characters the window stores in the box: what the box takes,
// or less where the window's save refuses more.
int mostStored(QWidget* window, const Box& b)
{
    QWidget* w = window->findChild<QWidget*>(QLatin1String(b.box));
    EXPECT_NE(w, nullptr) << b.box;
    const auto* combo = qobject_cast<QComboBox*>(w);
    const QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(w);
    EXPECT_NE(line, nullptr) << b.box;
    const int taken = line ? line->maxLength() : 0;
    return b.savedWidth > 0 ? qMin(taken, b.savedWidth) : taken;
}

// The longest value of each box, by column, as the unit's row stores it.
QMap<QString, QString> longestValues(QWidget* window, const QList<Box>& boxes)
{
    QMap<QString, QString> out;
    for (const Box& b : boxes) {
        const int n = mostStored(window, b);
        // Longer than a file's column: the office would refuse the line.
        EXPECT_LE(n, exchange::kLongestText) << b.box << " takes " << n;
        const int length = qMin(n, exchange::kLongestText + 1);
        out.insert(QLatin1String(b.column), b.digits ? QString(length, QLatin1Char('9')) : typedText(length));
    }
    return out;
}

} // namespace

class WindowValuesAtTheOfficeTest : public SchoolYearFixture {
protected:
    // The values given, into the one row of the pupil or elder.
    static void store(const QSqlDatabase& db, const QString& table, const QString& key, const QString& pid,
                      const QMap<QString, QString>& values)
    {
        QStringList sets;
        QVariantList params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            sets << QStringLiteral("[%1] = ?").arg(it.key());
            params << *it;
        }
        params << pid;
        Db::exec(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), key),
                 params);
    }

    // Each column's value in the one row of the pupil or elder.
    static QMap<QString, QString> held(const QSqlDatabase& db, const QString& table, const QString& key,
                                       const QString& pid, const QMap<QString, QString>& like)
    {
        const QList<QSqlRecord> found =
            Db::rows(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, key), {pid});
        EXPECT_EQ(found.size(), 1) << table.toStdString();
        QMap<QString, QString> out;
        for (auto it = like.cbegin(); it != like.cend(); ++it)
            out.insert(it.key(), found.isEmpty() ? QStringLiteral("<none>") : found[0].value(it.key()).toString());
        return out;
    }

    // The sealing tab of the pupil's record, with 16 ticked and every box
    // but the clinic's code filled.
    frmViviroz* sealingTab(const QString& pid)
    {
        auto* w = open<frmViviroz>("frmViviroz");
        if (!w)
            return nullptr;
        boxes().clear();
        typeId(w, QStringLiteral("MaskEdBoxID"), pid);
        EXPECT_EQ(boxes().prompts().size(), 1);
        w->selectTab(2);
        SealantControls panel(w);
        panel.chkVivirozDetail->setChecked(true);
        c<QCheckBox>(w, QStringLiteral("chkToothPass_16"))->setChecked(true);
        panel.txtPermitNo->setText(QStringLiteral("12345"));
        panel.cmbDentistName->setEditText(QStringLiteral("ทพ.สมชาย รักฟัน"));
        panel.cmbClinicName->setEditText(QStringLiteral("คลินิกทันตกรรมยิ้มสวย"));
        panel.DTPickerTreatmentDate->setDate(kToday.date().addDays(-2));
        return w;
    }
};

// A private clinic's licence is longer than a hospital's five-digit code:
// the box takes 50 characters and refuses more with a message, and the
// office stores what the unit stored, whole.
TEST_F(WindowValuesAtTheOfficeTest, AClinicLicenceTypedInFullReachesTheOfficeWhole)
{
    const Pupil p = pupil(QStringLiteral("110170055501"));
    examineAtUnit(p);
    ASSERT_FALSE(HasFatalFailure());
    const QString licence = QStringLiteral("ใบอนุญาตที่ 11102000123/2554 ") + QString(50, QLatin1Char('7'));
    const QString whole = licence.left(VivirozLists::kClinicCodeWidth);
    ASSERT_EQ(whole.size(), 50);

    auto* w = sealingTab(p.pid);
    ASSERT_NE(w, nullptr);
    focus(w, QStringLiteral("txtClinicNo"));
    type(whole + QStringLiteral("7"));
    boxes().clear();
    press(w, QStringLiteral("cmdVivirozSave"));
    ASSERT_EQ(boxes().prompts(), QStringList{kClinicCodeTooLong});
    EXPECT_TRUE(rows(QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"), p.pid).isEmpty());

    auto* box = c<QLineEdit>(w, QStringLiteral("txtClinicNo"));
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    type(whole);
    boxes().clear();
    boxes().queue(6);
    press(w, QStringLiteral("cmdVivirozSave"));
    ASSERT_EQ(boxes().prompts(), (QStringList{kSealingConfirm, kSealingSaved}));
    EXPECT_EQ(onlyRow(QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"), p.pid).value("ClinicCode"), whole);

    const QStringList files = exportAtUnit();
    ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
    leaveInstallation();
    asOffice();
    using exchange::ImportMessages::summaryText;
    EXPECT_EQ(importAtOffice(files).value(2), summaryText(exchange::ImportD3File().info(), 1, 0));
    EXPECT_EQ(listedInImportWindow(), QString());
    EXPECT_EQ(onlyRow(QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"), p.pid).value("ClinicCode"), whole);
}

// The D1 file carries no blanks around a text: the window stores a text
// typed with blanks around it without them, as the office will hold it.
TEST_F(WindowValuesAtTheOfficeTest, APupilsTextTypedWithBlanksAroundItIsStoredAsTheOfficeHoldsIt)
{
    const Pupil p = pupil(QStringLiteral("110170055502"));
    examineAtUnit(p);
    ASSERT_FALSE(HasFatalFailure());
    correctAtUnit(p.pid, QStringLiteral("  12/3  "));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(onlyRow(QStringLiteral("GeneralHistory"), QStringLiteral("PID"), p.pid).value("P_Address"),
              QStringLiteral("12/3"));

    const QStringList files = exportAtUnit();
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    leaveInstallation();
    asOffice();
    importAtOffice(files);
    EXPECT_EQ(onlyRow(QStringLiteral("GeneralHistory"), QStringLiteral("PID"), p.pid).value("P_Address"),
              QStringLiteral("12/3"));
}

// Every box of the unit's examination, sealing, elderly examination and
// denture windows, filled with the longest value the window stores (each
// no longer than a file's column), reaches the office unchanged through
// the unit's exports and the office's import.
TEST_F(WindowValuesAtTheOfficeTest, TheLongestValueOfEveryBoxReachesTheOfficeAsTheUnitStoresIt)
{
    const Pupil p = pupil(QStringLiteral("110170055503"));
    examineAtUnit(p);
    ASSERT_FALSE(HasFatalFailure());
    sealAtUnit(p.pid, {16});
    ASSERT_FALSE(HasFatalFailure());
    auto* w = open<frmViviroz>("frmViviroz");
    ASSERT_NE(w, nullptr);
    const QMap<QString, QString> pupilValues = longestValues(w, pupilBoxes());
    const QMap<QString, QString> sealingValues = longestValues(w, sealingBoxes());
    store(mainDb(), QStringLiteral("GeneralHistory"), QStringLiteral("PID"), p.pid, pupilValues);
    store(mainDb(), QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"), p.pid, sealingValues);

    const QString elder = validPid(QStringLiteral("310010055504"));
    ASSERT_EQ(ElderlyExamRecords().save(acrossparts::sampleExamination(elder, QStringLiteral("นางสาย ดีงาม"),
                                                                      QStringLiteral("71")),
                                        kUnit),
              ElderlyExamRecords::Saved::Added);
    ASSERT_EQ(DentureRecords().add(acrossparts::sampleFitting(elder, QStringLiteral("นางสาย ดีงาม"), kUnit),
                                   acrossparts::sampleChart(), DentureRecords::current()),
              DentureRecords::Outcome::Stored);
    QMap<QString, QString> examValues;
    QMap<QString, QString> dentureValues;
    {
        frmElderlyExam exam;
        examValues = longestValues(&exam, examBoxes());
        frmDenture denture;
        dentureValues = longestValues(&denture, dentureBoxes());
    }
    store(controlDb(), QStringLiteral("GeneralHistory"), QStringLiteral("PID"), elder, examValues);
    store(controlDb(), QStringLiteral("GeneralHistoryInsert"), QStringLiteral("PID"), elder, dentureValues);
    ASSERT_EQ(held(controlDb(), QStringLiteral("GeneralHistoryInsert"), QStringLiteral("PID"), elder, dentureValues),
              dentureValues);

    const QStringList files = exportAtUnit();
    ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
    QString f1;
    QString f2;
    {
        exchange::ElderlyExport run(mainDb(), controlDb(), path(QStringLiteral("ExportDenture")),
                                    path(QStringLiteral("ExportDentureHistory")));
        exchange::ElderlyExportOptions o;
        o.period = QStringLiteral("1");
        o.exportDate = Clock::today();
        f1 = run.runUnitF1(o).fileName;
        f2 = run.runUnitF2(o).fileName;
    }
    ASSERT_FALSE(f1.isEmpty());
    ASSERT_FALSE(f2.isEmpty());
    leaveInstallation();

    asOffice();
    importAtOffice(files);
    EXPECT_EQ(listedInImportWindow(), QString());
    EXPECT_EQ(held(mainDb(), QStringLiteral("GeneralHistory"), QStringLiteral("PID"), p.pid, pupilValues), pupilValues);
    EXPECT_EQ(held(mainDb(), QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"), p.pid, sealingValues),
              sealingValues);

    QDir(officeFolder()).mkpath(QStringLiteral("Import"));
    const exchange::ImportF1File f1Reader;
    const exchange::ImportF2File f2Reader;
    const std::pair<const exchange::ImportReader*, QString> elderly[] = {{&f1Reader, f1}, {&f2Reader, f2}};
    for (const auto& [reader, name] : elderly) {
        const exchange::ImportOutcome out = acrossparts::importIntoOffice(*reader, mainDb(), controlDb(), unitFolder(),
                                                                          officeFolder(), name, name, ProjectYear);
        EXPECT_EQ(out.added, 1) << name.toStdString();
        EXPECT_EQ(out.refusedNotes, QStringList()) << name.toStdString();
    }
    EXPECT_EQ(held(controlDb(), QStringLiteral("GeneralHistory"), QStringLiteral("PID"), elder, examValues), examValues);
    EXPECT_EQ(held(controlDb(), QStringLiteral("GeneralHistoryInsert"), QStringLiteral("PID"), elder, dentureValues),
              dentureValues);
}
