// The person responsible for a unit is named in the first line of each of
// its files, between "||", before the run day that versions the file's
// lines. A name typed with "|" in the set-up, or stored so by an earlier
// build, never keeps the office from reading that day.
#include "SchoolYearFixture.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportMessages.h"
#include "shell/FileSeparatorGuard.h"
#include "shell/ProgramState.h"
#include "shell/frmInitialSetup.h"

#include <QToolTip>

using namespace SchoolYear;

namespace {

const QString kProvinceName = QStringLiteral("นครศรีธรรมราช");
// A unit's first line up to the person responsible, after the kind.
const QString kUnitNames = QStringLiteral("10701||8000||โรงพยาบาลบ้านนาเดิม||นครศรีธรรมราช||");

Pupil pupil(int n)
{
    return Pupil{validPid(QStringLiteral("1101700543%1").arg(n, 2, 10, QLatin1Char('0'))), QStringLiteral("เด็กหญิงสมศรี มีสุข"),
                 QStringLiteral("7"), QStringLiteral("4/3/2562"),
                 QStringLiteral(">>0ab000" "00000" "6>>" ">>1000a1" "1000" "00>"), {}};
}

} // namespace

class SetUpNamesInHeadersTest : public SchoolYearFixture {
protected:
    // The administrator sets the unit up again, typing the person
    // responsible as given; returns what the name box then holds.
    QString setUpTyping(const QString& typed)
    {
        frmInitialSetup setup;
        setup.show();
        QApplication::setActiveWindow(&setup);
        c<QComboBox>(&setup, QStringLiteral("cmbProvince"))->setEditText(kProvinceName);
        c<QPushButton>(&setup, QStringLiteral("cmdSearch"))->click();
        auto* units = c<QComboBox>(&setup, QStringLiteral("cmbCUP"));
        for (int i = 0; i < units->count() && i < CupCodes.size(); ++i)
            if (CupCodes.at(i).CupCode == kUnit)
                units->setCurrentIndex(i);
        auto* name = c<QLineEdit>(&setup, QStringLiteral("txtUserName"));
        name->clear();
        name->setFocus(Qt::MouseFocusReason);
        for (QChar ch : typed)
            key(ch == u'|' ? Qt::Key_Bar : Qt::Key_unknown, QString(ch));
        EXPECT_EQ(QToolTip::text(), FileSeparatorGuard::headerHint());
        const QString kept = name->text();
        boxes().clear();
        boxes().queue(Msg::Yes); // the computer's number
        boxes().queue(Msg::Yes); // over the installation's row
        c<QPushButton>(&setup, QStringLiteral("cmdRecord"))->click();
        EXPECT_EQ(boxes().calls().size(), 3) << boxes().last().toStdString();
        return kept;
    }

    // The first line of a mailed file.
    static QString headerOf(const Mailed& file)
    {
        return cp874::decode(file.bytes.left(file.bytes.indexOf("\r\n")));
    }

    // The same file with its first line as given.
    static Mailed withHeader(Mailed file, const QString& header)
    {
        file.bytes = cp874::encode(header) + file.bytes.mid(file.bytes.indexOf("\r\n"));
        return file;
    }

    // The office imports the files; each pupil's line is taken, versioned
    // by the run day.
    void expectTakenAtOffice(const Mailing& mailing, const QString& pid, const QString& runDay)
    {
        asOffice();
        const auto& d1 = exchange::ImportD1File().info();
        const auto& d2 = exchange::ImportD2File().info();
        EXPECT_EQ(importMailed(mailing), (QStringList{exchange::ImportMessages::summaryText(d1, 1, 0),
                                                      exchange::ImportMessages::summaryText(d2, 1, 0)}));
        EXPECT_TRUE(value(QStringLiteral("SELECT ImportVersion FROM GeneralHistory WHERE PID = ?"), {pid})
                        .toString()
                        .startsWith(runDay));
        leaveInstallation();
    }
};

TEST_F(SetUpNamesInHeadersTest, ANameTypedWithBarsIsSetUpWithoutThemAndTheOfficeTakesItsFiles)
{
    const struct {
        const char* what;
        QString typed;
        QString kept;
    } names[] = {
        {"a bar inside", QStringLiteral("สมชาย|ใจดี"), QStringLiteral("สมชายใจดี")},
        {"two bars inside", QStringLiteral("สมชาย||ใจดี"), QStringLiteral("สมชายใจดี")},
        {"a bar at the end", QStringLiteral("สมชาย ใจดี|"), QStringLiteral("สมชาย ใจดี")},
        {"two bars at the end", QStringLiteral("สมชาย ใจดี||"), QStringLiteral("สมชาย ใจดี")},
    };
    int n = 0;
    for (const auto& name : names) {
        SCOPED_TRACE(name.what);
        Clock::setFixed(kToday.addDays(n));
        const QString runDay = kToday.addDays(n).toString(QStringLiteral("yyyyMMdd"));
        const Pupil p = pupil(++n);
        asUnit();
        EXPECT_EQ(setUpTyping(name.typed), name.kept);
        EXPECT_EQ(value(QStringLiteral("SELECT UserName FROM InitialSetup")).toString(), name.kept);
        examineAtUnit(p);
        ASSERT_FALSE(HasFatalFailure());
        const Mailing mailing = exportAndMail();
        ASSERT_EQ(mailing.size(), 2);
        EXPECT_EQ(headerOf(mailing[0]), QStringLiteral("D1") + kUnitNames + name.kept + QStringLiteral("||") + runDay
                                            + QStringLiteral("GeneralHistory"));
        leaveInstallation();
        expectTakenAtOffice(mailing, p.pid, runDay);
    }
}

TEST_F(SetUpNamesInHeadersTest, FilesWhoseNamesAnEarlierBuildWroteWithBarsStillGiveTheOfficeTheirRunDay)
{
    // As an earlier build's set-up stored them, typed.
    const QString stored[] = {QStringLiteral("ผู้รับผิดชอบ|"), QStringLiteral("ผู้||รับผิดชอบ"), QStringLiteral("|"),
                              QStringLiteral("ผู้|รับ||ผิดชอบ||")};
    int n = 0;
    for (const QString& name : stored) {
        SCOPED_TRACE(name.toStdString());
        Clock::setFixed(kToday.addDays(n));
        const QString runDay = kToday.addDays(n).toString(QStringLiteral("yyyyMMdd"));
        const Pupil p = pupil(++n);
        asUnit();
        sql(QStringLiteral("UPDATE InitialSetup SET UserName = ?"), {name});
        examineAtUnit(p);
        ASSERT_FALSE(HasFatalFailure());
        const Mailing written = exportAndMail();
        ASSERT_EQ(written.size(), 2);
        leaveInstallation();

        // This build writes the name without them; an earlier build wrote
        // it as stored, in both files.
        QString clean = name;
        clean.remove(QLatin1Char('|'));
        Mailing earlier;
        for (const Mailed& file : written) {
            const QString kind = file.name.right(2);
            const QString tag = kind == QLatin1String("D1") ? QStringLiteral("GeneralHistory")
                                                            : QStringLiteral("ToothExamination");
            EXPECT_EQ(headerOf(file), kind + kUnitNames + clean + QStringLiteral("||") + runDay + tag);
            earlier << withHeader(file, kind + kUnitNames + name + QStringLiteral("||") + runDay + tag);
        }
        expectTakenAtOffice(earlier, p.pid, runDay);
    }
}
