// An elder's records carried by the program's own files from a unit to its
// office, in every order: the office keeps the newest version of each
// record, refuses older and repeated files and other units' and years'
// lines without touching its rows, keeps its own withdrawals and its
// corrected fields, and names every line it did not simply take.
#include "CorrectedBackSends.h"
#include "ImportCounts.h"
#include "ElderlyOfficeSteps.h"
#include "ElderlySamples.h"
#include "ProgramFolderFixture.h"

#include "elderly/DentureRecords.h"
#include "elderly/ElderlyExamRecords.h"
#include "exchange/ElderlyExport.h"
#include "exchange/ImportDecision.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportMessages.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Cp874.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace exchange;

namespace {

const QDateTime kFirstDay(QDate(2026, 12, 12), QTime(10, 0));
const QDateTime kNextDay(QDate(2026, 12, 13), QTime(9, 0));
const QString kOffice = QStringLiteral("8000X");

struct Elder {
    QString pid;
    QString name;
};
const Elder kElders[] = {
    {QStringLiteral("3100100777018"), QStringLiteral("นางสายใจ ดีงาม")},
    {QStringLiteral("3100100777026"), QStringLiteral("นายสมปอง ใจดี")},
    {QStringLiteral("3100100777034"), QStringLiteral("นางบุญมา สุขใจ")},
};

ElderlyExam examination(const Elder& elder, int age, const QString& artNo = QStringLiteral("12345"))
{
    return acrossparts::sampleExamination(elder.pid, elder.name, QString::number(age), artNo);
}

DentureCase fitting(const Elder& elder, const QString& unit)
{
    return acrossparts::sampleFitting(elder.pid, elder.name, unit);
}

// The name a unit gives the earlier file of a name it sends again.
QString setAside(const QString& name, int n)
{
    return name.left(name.size() - 2) + QLatin1Char('_') + QString::number(n) + name.right(2);
}

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

} // namespace

class ElderlyNewestVersionTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        if (HasFatalFailure())
            return;
        Clock::setFixed(kFirstDay);
        asUnit();
    }

    void asUnit(const QString& unit = QStringLiteral("10701"))
    {
        useInstallation(folder(), unit, QStringLiteral("8000"), QStringLiteral("nurse1"));
    }
    void asOffice() { useInstallation(officeFolder(), kOffice, QStringLiteral("8000"), QStringLiteral("officer1")); }

    // The unit's run of one kind today, for period 1; returns the file's name.
    using Run = ElderlyExportResult (ElderlyExport::*)(const ElderlyExportOptions&);
    QString exportToday(Run kind)
    {
        ElderlyExport run(mainDb(), controlDb(), path(QStringLiteral("ExportDenture")),
                          path(QStringLiteral("ExportDentureHistory")));
        ElderlyExportOptions o;
        o.period = QStringLiteral("1");
        o.exportDate = Clock::today();
        return (run.*kind)(o).fileName;
    }
    QString exportF1() { return exportToday(&ElderlyExport::runUnitF1); }
    QString exportF2() { return exportToday(&ElderlyExport::runUnitF2); }

    // An elder's fitting stored at the unit, sent in the unit's F2 and
    // taken at the office; returns the file's name (the office's
    // installation is in use on return).
    QString fittingSentAndTaken(const Elder& elder)
    {
        EXPECT_EQ(DentureRecords().add(fitting(elder, QStringLiteral("10701")), acrossparts::sampleChart(),
                                       DentureRecords::current()),
                  DentureRecords::Outcome::Stored);
        const QString sent = exportF2();
        EXPECT_FALSE(sent.isEmpty());
        asOffice();
        EXPECT_EQ(importAtOffice(ImportF2File(), sent).added, 1);
        return sent;
    }

    // A unit's file, under the name it has at the unit, into the office's
    // Import folder (as chosen) and through the office's import.
    ImportOutcome importAtOffice(const ImportReader& reader, const QString& name, const QString& chosen = QString(),
                                 const QString& year = QStringLiteral("2569"))
    {
        return importInto(officeFolder(), reader, name, chosen, year);
    }
    // The same into the office in use at that folder.
    ImportOutcome importInto(const QString& office, const ImportReader& reader, const QString& name,
                             const QString& chosen = QString(), const QString& year = QStringLiteral("2569"))
    {
        return acrossparts::importIntoOffice(reader, mainDb(), controlDb(), folder(), office, name,
                                             chosen.isEmpty() ? name : chosen, year);
    }

    // The office's national F2 run today; returns each record's citizen ID
    // and FlagDelete.
    QStringList passOnF2() { return acrossparts::nationalF2Records(mainDb(), controlDb(), officeFolder(), kOffice); }
    // The record lines of a unit's F2 file naming an elder.
    QStringList unitLinesOf(const QString& name, const QString& pid) const
    {
        QFile f(path(QStringLiteral("ExportDenture/") + name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QStringList out;
        for (const QString& line : cp874::decode(f.readAll()).split(QStringLiteral("\r\n")))
            if (line.startsWith(pid + QLatin1Char('@')))
                out << line;
        return out;
    }
    // A file the office refuses whole: it stays where it was and nothing
    // is logged; returns the message.
    QString refusedWhole(const ImportReader& reader, const QString& name, const QString& chosen = QString())
    {
        const qint64 logged = Db::scalar(mainDb(), QStringLiteral("SELECT count(*) FROM ImportSummary"))->toLongLong();
        QString message;
        try {
            importAtOffice(reader, name, chosen);
            ADD_FAILURE() << "imported: " << name.toStdString();
        } catch (const ImportError& e) {
            message = e.message();
        }
        const QString as = chosen.isEmpty() ? name : chosen;
        EXPECT_TRUE(QFileInfo::exists(QDir(officeFolder()).filePath(QStringLiteral("Import/") + as)));
        EXPECT_EQ(Db::scalar(mainDb(), QStringLiteral("SELECT count(*) FROM ImportSummary"))->toLongLong(), logged);
        return message;
    }

    // The unit examines the elder at 70 and sends; the office imports the
    // file and corrects the age to 72, its FlagEdit as given. Returns the
    // file's name.
    QString sentAndAgeCorrectedAtOffice(const Elder& elder, const QString& flagEdit)
    {
        EXPECT_EQ(ElderlyExamRecords().save(examination(elder, 70), QStringLiteral("10701")),
                  ElderlyExamRecords::Saved::Added);
        const QString sent = exportF1();
        asOffice();
        EXPECT_EQ(importAtOffice(ImportF1File(), sent).added, 1);
        ageCorrectedAtOffice(flagEdit);
        return sent;
    }
    void ageCorrectedAtOffice(const QString& flagEdit)
    {
        Db::exec(controlDb(), QStringLiteral("UPDATE GeneralHistory SET Age = 72, FlagEdit = ?, OfficeEditDate = "
                                             "'2026-12-12', OfficeEditFields = 'Age'"),
                 {flagEdit});
    }

    // An office of its own, in use on return (the fixture's folder serves
    // again after useProgramFolder(folder())).
    void useNewOffice(const QTemporaryDir& office)
    {
        prepareProgramFolder(office.path());
        QDir(office.path()).mkpath(QStringLiteral("Import"));
        useInstallation(office.path(), kOffice, QStringLiteral("8000"), QStringLiteral("officer1"));
    }
    QString heldText(const QString& query) const { return Db::scalar(controlDb(), query)->toString(); }

    // Each elder's age at the office, in the elders' order.
    QStringList ages() const
    {
        QStringList out;
        for (const Elder& e : kElders) {
            const auto age = Db::scalar(controlDb(), QStringLiteral("SELECT Age FROM GeneralHistory WHERE PID = ?"),
                                        {e.pid});
            out << (age ? age->toString() : QStringLiteral("-"));
        }
        return out;
    }
    QList<QSqlRecord> rows(const char* table) const
    {
        return Db::rows(controlDb(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
    }
    QString logTotals() const
    {
        return Db::scalar(mainDb(), QStringLiteral("SELECT TotalA || '/' || TotalC FROM ImportSummary ORDER BY "
                                                   "rowid DESC LIMIT 1"))
            ->toString();
    }

    // The unit's two sends of one day: ages 68, 72, 70, then corrected to
    // 69, 73, 71. Returns the name of the later file; the earlier one is
    // set aside as its "_1".
    QString twoSendsOfOneDay()
    {
        const int first[] = {68, 72, 70};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ElderlyExamRecords().save(examination(kElders[i], first[i]), QStringLiteral("10701")),
                      ElderlyExamRecords::Saved::Added);
        const QString earlier = exportF1();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ElderlyExamRecords().save(examination(kElders[i], first[i] + 1), QStringLiteral("10701")),
                      ElderlyExamRecords::Saved::Corrected);
        const QString later = exportF1();
        EXPECT_EQ(later, earlier);
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("ExportDenture/") + setAside(later, 1))));
        return later;
    }

    static QStringList notes(ImportReason reason, const QString& detail = QString())
    {
        QStringList out;
        for (const Elder& e : kElders)
            out << importNote(e.name, reason, detail);
        return out;
    }
};

TEST_F(ElderlyNewestVersionTest, TheNameAsWrittenThenTheSetAsideOneCannotBeOrderedAndTheLaterImportWinsSayingSo)
{
    const QString later = twoSendsOfOneDay();
    asOffice();
    const ImportF1File f1;
    // The file dialog lists the later file above its "_1".
    ImportOutcome out = importAtOffice(f1, later);
    EXPECT_EQ(out.added, 3);
    EXPECT_EQ(ages(), (QStringList{"69", "73", "71"}));

    // The name as written may have been set aside by a later run since:
    // the files cannot tell, so the later import is taken and named.
    out = importAtOffice(f1, setAside(later, 1));
    EXPECT_EQ(out.rewritten, 3);
    EXPECT_EQ(out.summary, ImportMessages::summaryText(f1.info(), 0, 0, 3));
    EXPECT_EQ(out.refusedNotes, notes(ImportReason::Unordered));
    EXPECT_EQ(logTotals(), QStringLiteral("3/0"));
    EXPECT_EQ(ages(), (QStringList{"68", "72", "70"}));

    // The later file again under a name of its own: imported before.
    const QString copy = QStringLiteral("สำเนา") + later;
    const QString message = refusedWhole(f1, later, copy);
    EXPECT_TRUE(message.startsWith(QStringLiteral("แฟ้มข้อมูล %1 เป็นแฟ้มเดียวกับที่นำเข้าไปแล้ว เมื่อ ").arg(copy)))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(QDir(officeFolder()).filePath(
        QStringLiteral("ImportDentureHistory/") + later))))
        << message.toStdString();
    EXPECT_EQ(ages(), (QStringList{"68", "72", "70"}));
}

TEST_F(ElderlyNewestVersionTest, TheSetAsideFileFirstIsRewrittenByTheNameAsWrittenSayingTheFilesCannotTell)
{
    const QString later = twoSendsOfOneDay();
    asOffice();
    const ImportF1File f1;
    EXPECT_EQ(importAtOffice(f1, setAside(later, 1)).added, 3);
    EXPECT_EQ(ages(), (QStringList{"68", "72", "70"}));
    const ImportOutcome out = importAtOffice(f1, later);
    EXPECT_EQ(out.rewritten, 3);
    EXPECT_EQ(out.summary, ImportMessages::summaryText(f1.info(), 0, 0, 3));
    EXPECT_EQ(out.refusedNotes, notes(ImportReason::Unordered));
    // Rewritten lines are taken.
    EXPECT_EQ(logTotals(), QStringLiteral("3/0"));
    EXPECT_EQ(ages(), (QStringList{"69", "73", "71"}));
}

// Three sends of one day: A (68, 72, 70), B (the first two corrected to 69
// and 73), C (the first corrected again to 70). At the unit C keeps the
// name, A is its "_1" and B its "_2"; each went out by mail under the name
// as written.
TEST_F(ElderlyNewestVersionTest, ThreeSendsOfOneDayInEveryOrderKeepTheNewestWhereTheFilesTellAndNameTheRest)
{
    const QDir mail(path(QStringLiteral("Mail")));
    ASSERT_TRUE(mail.mkpath(QStringLiteral(".")));
    const auto send = [&](const QString& label, const QList<std::pair<int, int>>& ages) {
        for (const auto& [elder, age] : ages)
            EXPECT_EQ(ElderlyExamRecords().save(examination(kElders[elder], age), QStringLiteral("10701")),
                      label == QLatin1String("A") ? ElderlyExamRecords::Saved::Added
                                                  : ElderlyExamRecords::Saved::Corrected);
        const QString name = exportF1();
        EXPECT_TRUE(QFile::copy(path(QStringLiteral("ExportDenture/") + name), mail.filePath(label)));
        return name;
    };
    const QString name = send(QStringLiteral("A"), {{0, 68}, {1, 72}, {2, 70}});
    EXPECT_EQ(send(QStringLiteral("B"), {{0, 69}, {1, 73}}), name);
    EXPECT_EQ(send(QStringLiteral("C"), {{0, 70}}), name);
    for (const auto& [label, kept] : {std::pair{"A", 1}, std::pair{"B", 2}})
        EXPECT_EQ(bytesOf(path(QStringLiteral("ExportDenture/") + setAside(name, kept))),
                  bytesOf(mail.filePath(QLatin1String(label))));

    const ImportReason U = ImportReason::Unordered;
    const ImportReason O = ImportReason::Older;
    struct Import {
        const char* file; // as mailed
        int setAsideAs;   // 0: the name as written
        QList<std::pair<int, ImportReason>> notes;
    };
    struct Order {
        const char* what;
        QList<Import> imports;
        QStringList ages;
    };
    const QList<Order> orders = {
        {"A and C as mailed, then B as set aside",
         {{"A", 0, {}}, {"C", 0, {{0, U}}}, {"B", 2, {{0, U}, {1, U}}}},
         {"69", "73", "70"}},
        {"the set-aside files, then the name as written",
         {{"A", 1, {}}, {"B", 2, {}}, {"C", 0, {{0, U}}}},
         {"70", "73", "70"}},
        {"C, then B as mailed", {{"C", 0, {}}, {"B", 0, {{0, U}}}}, {"69", "73", "-"}},
        {"the set-aside files, the later first", {{"B", 2, {}}, {"A", 1, {{0, O}, {1, O}}}}, {"69", "73", "70"}},
    };
    const ImportF1File f1;
    for (const Order& order : orders) {
        SCOPED_TRACE(order.what);
        // Each order at an office of its own.
        QTemporaryDir office;
        prepareProgramFolder(office.path());
        QDir(office.path()).mkpath(QStringLiteral("Import"));
        useInstallation(office.path(), kOffice, QStringLiteral("8000"), QStringLiteral("officer1"));
        for (const Import& i : order.imports) {
            const QString as = i.setAsideAs == 0 ? name : setAside(name, i.setAsideAs);
            const QString target = QDir(office.path()).filePath(QStringLiteral("Import/") + as);
            ASSERT_TRUE(QFile::copy(mail.filePath(QLatin1String(i.file)), target));
            UnitFileImport run(f1, mainDb(), controlDb());
            ImportRequest r;
            r.path = target;
            r.fileName = as;
            r.programFolder = office.path();
            r.programmeYear = QStringLiteral("2569");
            r.today = Clock::today();
            const ImportOutcome out = run.run(r);
            QStringList expected;
            for (const auto& [elder, reason] : i.notes)
                expected << importNote(kElders[elder].name, reason);
            EXPECT_EQ(out.refusedNotes, expected) << i.file << " as " << as.toStdString();
        }
        EXPECT_EQ(ages(), order.ages);
        // A file of the same bytes as one imported, under any name, is
        // refused whole: here the first, as the unit set it aside.
        const Import& first = order.imports.first();
        const QString again = first.setAsideAs == 0 ? setAside(name, 9) : name;
        const QString target = QDir(office.path()).filePath(QStringLiteral("Import/") + again);
        ASSERT_TRUE(QFile::copy(mail.filePath(QLatin1String(first.file)), target));
        UnitFileImport run(f1, mainDb(), controlDb());
        ImportRequest r;
        r.path = target;
        r.fileName = again;
        r.programFolder = office.path();
        r.programmeYear = QStringLiteral("2569");
        r.today = Clock::today();
        EXPECT_THROW(run.run(r), ImportError);
        EXPECT_TRUE(QFileInfo::exists(target));
        EXPECT_EQ(ages(), order.ages);
        useProgramFolder(folder());
    }
}

TEST_F(ElderlyNewestVersionTest, AnotherUnitsOrAnotherYearsLineLeavesTheHeldRecord)
{
    const Elder& elder = kElders[0];
    asUnit(QStringLiteral("10702"));
    ASSERT_EQ(ElderlyExamRecords().save(examination(elder, 70), QStringLiteral("10702")),
              ElderlyExamRecords::Saved::Added);
    const QString lastYear = exportF1();
    asOffice();
    const ImportF1File f1;
    EXPECT_EQ(importAtOffice(f1, lastYear, QString(), QStringLiteral("2568")).added, 1);

    // Next year unit 10701 examines the same elder.
    Clock::setFixed(kNextDay);
    asUnit(QStringLiteral("10701"));
    Db::exec(controlDb(), QStringLiteral("DELETE FROM GeneralHistory"));
    ASSERT_EQ(ElderlyExamRecords().save(examination(elder, 71), QStringLiteral("10701")),
              ElderlyExamRecords::Saved::Added);
    const QString thisYear = exportF1();
    asOffice();
    ImportOutcome out = importAtOffice(f1, thisYear);
    EXPECT_EQ(out.summary, ImportMessages::summaryText(f1.info(), importCounts({.otherUnitOrYear = 1})));
    EXPECT_EQ(out.refusedNotes,
              QStringList{importNote(elder.name, ImportReason::OtherYear, QStringLiteral("2568"))});
    // The unit's next send of the day, taken in the held record's year:
    // another unit's.
    asUnit(QStringLiteral("10701"));
    ASSERT_EQ(ElderlyExamRecords().save(examination(elder, 72), QStringLiteral("10701")),
              ElderlyExamRecords::Saved::Corrected);
    ASSERT_EQ(exportF1(), thisYear);
    asOffice();
    out = importAtOffice(f1, thisYear, QString(), QStringLiteral("2568"));
    EXPECT_EQ(out.refusedNotes,
              QStringList{importNote(elder.name, ImportReason::OtherUnit, QStringLiteral("10702"))});
    const QList<QSqlRecord> held = rows("GeneralHistory");
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held[0].value("Age").toString(), QStringLiteral("70"));
    EXPECT_EQ(held[0].value("CUP_Code").toString(), QStringLiteral("10702"));
    EXPECT_EQ(held[0].value("YEARS").toString(), QStringLiteral("2568"));
}

TEST_F(ElderlyNewestVersionTest, TheOfficesCorrectedFieldStaysAndTheUnitsLaterCorrectionOfAnotherFieldIsTaken)
{
    const Elder& elder = kElders[0];
    const ImportF1File f1;
    // The office corrects the age, as its correction window records it.
    const QString first = sentAndAgeCorrectedAtOffice(elder, QStringLiteral("0"));

    // The next day the unit corrects the art number and sends again.
    Clock::setFixed(kNextDay);
    asUnit();
    ASSERT_EQ(ElderlyExamRecords().save(examination(elder, 70, QStringLiteral("54321")), QStringLiteral("10701")),
              ElderlyExamRecords::Saved::Corrected);
    const QString second = exportF1();
    asOffice();
    ImportOutcome out = importAtOffice(f1, second);
    EXPECT_EQ(out.merged, 1);
    EXPECT_EQ(out.summary, ImportMessages::summaryText(f1.info(), 0, 0, 0, 0, 1));
    EXPECT_EQ(out.refusedNotes,
              QStringList{importNote(elder.name, ImportReason::FieldsKept, QStringLiteral("อายุ"))});
    EXPECT_EQ(logTotals(), QStringLiteral("1/0"));
    QSqlRecord row = rows("GeneralHistory").value(0);
    EXPECT_EQ(row.value("Age").toString(), QStringLiteral("72"));
    EXPECT_EQ(row.value("ArtNo").toString(), QStringLiteral("54321"));
    EXPECT_EQ(row.value("OfficeEditFields").toString(), QStringLiteral("Age"));

    // The first send again under another name: imported before.
    EXPECT_FALSE(refusedWhole(f1, first, QStringLiteral("x") + first).isEmpty());
    row = rows("GeneralHistory").value(0);
    EXPECT_EQ(row.value("Age").toString(), QStringLiteral("72"));
    EXPECT_EQ(row.value("ArtNo").toString(), QStringLiteral("54321"));
}

TEST_F(ElderlyNewestVersionTest, AResendThatDiffersOnlyInTheOfficesCorrectedFieldIsADuplicateAndStaysPassedOn)
{
    const Elder& elder = kElders[1];
    const ImportF1File f1;
    // The office corrects the age and passes the examination on.
    sentAndAgeCorrectedAtOffice(elder, QStringLiteral("1"));

    // The next day the unit saves the examination again unchanged and
    // sends it: nothing the office would take differs.
    Clock::setFixed(kNextDay);
    asUnit();
    ElderlyExamRecords().save(examination(elder, 70), QStringLiteral("10701"));
    Db::exec(controlDb(), QStringLiteral("UPDATE GeneralHistory SET ExportFlag = 0"));
    const QString second = exportF1();
    ASSERT_FALSE(second.isEmpty());
    asOffice();
    const ImportOutcome out = importAtOffice(f1, second);
    EXPECT_EQ(out.merged, 0);
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(out.refusedNotes, QStringList{importNote(elder.name, ImportReason::Duplicate)});
    const QSqlRecord row = rows("GeneralHistory").value(0);
    EXPECT_EQ(row.value("Age").toString(), QStringLiteral("72"));
    // Not offered to the nation again.
    EXPECT_EQ(row.value("FlagEdit").toString(), QStringLiteral("1"));
}

TEST_F(ElderlyNewestVersionTest, RowsAnEarlierBuildWithdrewOrCorrectedAtTheOfficeStayTheOffices)
{
    const int first[] = {68, 72, 70};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ElderlyExamRecords().save(examination(kElders[i], first[i]), QStringLiteral("10701")),
                  ElderlyExamRecords::Saved::Added);
    ASSERT_FALSE(exportF1().isEmpty());
    asOffice();
    const ImportF1File f1;
    // The rows as an earlier build left them: no version; the first
    // withdrawn at the office, the second corrected there (which stored the
    // office's code), the third as imported.
    Db::exec(controlDb(), QStringLiteral("DELETE FROM GeneralHistory"));
    for (int i = 0; i < 3; ++i)
        Db::exec(controlDb(),
                 QStringLiteral("INSERT INTO GeneralHistory (PID, Name, Age, CUP_Code, FlagDelete, FlagEdit, YEARS) "
                                "VALUES (?, ?, ?, ?, ?, '1', '2569')"),
                 {kElders[i].pid, kElders[i].name, first[i], i == 1 ? kOffice : QStringLiteral("10701"),
                  i == 0 ? QStringLiteral("0") : QStringLiteral("1")});

    Clock::setFixed(kNextDay);
    asUnit();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ElderlyExamRecords().save(examination(kElders[i], first[i] + 1), QStringLiteral("10701")),
                  ElderlyExamRecords::Saved::Corrected);
    const QString second = exportF1();
    asOffice();
    const ImportOutcome out = importAtOffice(f1, second);
    EXPECT_EQ(out.summary, ImportMessages::summaryText(f1.info(), 0, 0, 1, 2));
    // The third row holds no version to order the file's against.
    EXPECT_EQ(out.refusedNotes, (QStringList{importNote(kElders[0].name, ImportReason::OfficeWithdrew),
                                             importNote(kElders[1].name, ImportReason::OfficeCorrected),
                                             importNote(kElders[2].name, ImportReason::Unordered)}));
    EXPECT_EQ(ages(), (QStringList{"68", "72", "71"}));
    EXPECT_EQ(rows("GeneralHistory").value(0).value("FlagDelete").toString(), QStringLiteral("0"));
}

TEST_F(ElderlyNewestVersionTest, AUnitsWithdrawalOfASentFittingWithdrawsTheOfficesRowAndOffersItOnAgain)
{
    const Elder& elder = kElders[0];
    const QString sent = fittingSentAndTaken(elder);
    ASSERT_FALSE(sent.isEmpty());
    const ImportF2File f2;
    // Passed on to the nation.
    Db::exec(controlDb(), QStringLiteral("UPDATE GeneralHistoryInsert SET FlagEdit = '1'"));

    // The unit's next day's file carries the fitting withdrawn ("0"), as
    // its send of a withdrawal writes it.
    QFile file(path(QStringLiteral("ExportDenture/") + sent));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = cp874::decode(file.readAll()).split(QStringLiteral("\r\n"));
    file.close();
    lines[0].replace(QStringLiteral("||20261212"), QStringLiteral("||20261213"));
    QStringList pieces = lines[1].split(QLatin1Char('@'));
    ASSERT_EQ(pieces.size(), 52);
    ASSERT_EQ(pieces[39], QStringLiteral("1"));
    pieces[39] = QStringLiteral("0");
    lines[1] = pieces.join(QLatin1Char('@'));
    const QString withdrawal = sent.left(sent.size() - 4) + QStringLiteral("13F2");
    QFile out(path(QStringLiteral("ExportDenture/") + withdrawal));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(cp874::encode(lines.join(QStringLiteral("\r\n"))));
    out.close();

    // The office takes the next day's file on that day.
    Clock::setFixed(kNextDay);
    const ImportOutcome taken = importAtOffice(f2, withdrawal);
    EXPECT_EQ(taken.rewritten, 1);
    const QList<QSqlRecord> held = rows("GeneralHistoryInsert");
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held[0].value("FlagDelete").toString(), QStringLiteral("0"));
    // Waiting for the office's next national run again, as changed since.
    EXPECT_EQ(held[0].value("FlagEdit").toString(), QStringLiteral("0"));

    // The earlier file again, as the unit set it aside, does not bring the
    // fitting back: it was imported before.
    EXPECT_FALSE(refusedWhole(f2, sent, setAside(sent, 1)).isEmpty());
    EXPECT_EQ(rows("GeneralHistoryInsert").value(0).value("FlagDelete").toString(), QStringLiteral("0"));
}

TEST_F(ElderlyNewestVersionTest, AFittingTheUnitDeletesAfterItsSendIsWithdrawnAtTheOfficeByTheUnitsNextFile)
{
    const Elder& elder = kElders[1];
    const QString sent = fittingSentAndTaken(elder);
    ASSERT_FALSE(sent.isEmpty());
    const ImportF2File f2;
    // Passed on to the nation that day.
    EXPECT_EQ(passOnF2(), QStringList{elder.pid + QStringLiteral(" 1")});
    // A fitting an earlier build withdrew after passing it on: withdrawn,
    // its mark left "1", held live by the nation as the first start of
    // this build settled it.
    const Elder& earlier = kElders[2];
    Db::exec(controlDb(),
             QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, ExamDate, InsertDate, Cup_CodeInsert, "
                            "ExportFlag, ExportDate, FlagDelete, DeletePerson, DeleteDate, FlagEdit, EditDate, YEARS, "
                            "NationalHeld) VALUES (?, ?, '2026-11-02', '2026-11-03', '10701', 1, '2026-11-04', '0', "
                            "'officer1', '2026-11-20', '1', '2026-11-10', '2569', '1')"),
             {earlier.pid, earlier.name});

    // The next day the unit deletes the sent fitting and sends again; a
    // fitting an earlier build deleted there before any send stays home.
    Clock::setFixed(kNextDay);
    asUnit();
    const Elder& neverSent = kElders[0];
    Db::exec(controlDb(),
             QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, ExamDate, InsertDate, Cup_CodeInsert, "
                            "ExportFlag, FlagDelete, DeletePerson, DeleteDate, YEARS) "
                            "VALUES (?, ?, '2026-12-01', '2026-12-02', '10701', 0, '0', 'nurse1', '2026-12-05', '2569')"),
             {neverSent.pid, neverSent.name});
    ASSERT_TRUE(DentureRecords().removable(elder.pid).sent);
    DentureRecords().remove(elder.pid, DentureRecords::current());
    const QString withdrawal = exportF2();
    ASSERT_FALSE(withdrawal.isEmpty());
    ASSERT_NE(withdrawal, sent);
    EXPECT_EQ(unitLinesOf(withdrawal, elder.pid).size(), 1);
    EXPECT_TRUE(unitLinesOf(withdrawal, neverSent.pid).isEmpty());
    EXPECT_EQ(Db::scalar(controlDb(), QStringLiteral("SELECT ExportFlag FROM GeneralHistoryInsert WHERE PID = ?"),
                         {neverSent.pid})
                  ->toInt(),
              0);

    asOffice();
    const ImportOutcome taken = importAtOffice(f2, withdrawal);
    EXPECT_EQ(taken.rewritten, 1);
    EXPECT_EQ(taken.refused, 0);
    const QList<QSqlRecord> held = rows("GeneralHistoryInsert");
    ASSERT_EQ(held.size(), 2); // with the earlier build's
    EXPECT_EQ(held[0].value("PID").toString(), elder.pid);
    EXPECT_EQ(held[0].value("FlagDelete").toString(), QStringLiteral("0"));
    // The first day's file imported again changes nothing.
    EXPECT_FALSE(refusedWhole(f2, sent, QStringLiteral("again") + sent).isEmpty());
    EXPECT_EQ(rows("GeneralHistoryInsert").value(0).value("FlagDelete").toString(), QStringLiteral("0"));

    // The nation is told of both withdrawals, once.
    EXPECT_EQ(passOnF2(), (QStringList{elder.pid + QStringLiteral(" 0"), earlier.pid + QStringLiteral(" 0")}));
    EXPECT_EQ(passOnF2(), QStringList{});
}

TEST_F(ElderlyNewestVersionTest, AFittingCorrectedAndCorrectedBackEndsAsLastSentWhateverOrderTheSendsArriveIn)
{
    const Elder& elder = kElders[0];
    const QString diseases[] = {QStringLiteral("เบาหวาน"), QStringLiteral("ความดัน"), QStringLiteral("เบาหวาน")};
    QStringList sends;
    for (int day = 0; day < 3; ++day) {
        Clock::setFixed(kFirstDay.addDays(day));
        asUnit();
        const DentureCase c = acrossparts::sampleFitting(elder.pid, elder.name, QStringLiteral("10701"), diseases[day]);
        // Corrected before its first send too, so that the sends differ only
        // where the fitting does.
        if (day == 0) {
            ASSERT_EQ(DentureRecords().add(c, acrossparts::sampleChart(), DentureRecords::current()),
                      DentureRecords::Outcome::Stored);
        }
        ASSERT_TRUE(DentureRecords::stored(
            DentureRecords().correct(c, acrossparts::sampleChart(), DentureRecords::current())));
        sends << exportF2();
        ASSERT_EQ(unitLinesOf(sends.last(), elder.pid).size(), 1);
    }
    const QString lastDay = kFirstDay.addDays(2).toString(QStringLiteral("yyyyMMdd"));
    const ImportF2File f2;
    for (const correctedback::Order& order : correctedback::kOrders) {
        SCOPED_TRACE(testing::Message() << "sends " << order.sends[0] << order.sends[1] << order.sends[2]);
        QTemporaryDir office;
        useNewOffice(office);
        for (int i = 0; i < 3; ++i) {
            const std::string taken = correctedback::takenAs(importInto(office.path(), f2, sends[order.sends[i]]));
            EXPECT_EQ(taken, order.taken[i]) << "import " << i + 1;
            // Passed on after each import: only a line taken offers the
            // fitting to the office's next national run again.
            const QString flagEdit = heldText(QStringLiteral("SELECT FlagEdit FROM GeneralHistoryInsert"));
            EXPECT_EQ(flagEdit == QLatin1String("1"), taken == "duplicate" || taken == "older") << "import " << i + 1;
            Db::exec(controlDb(), QStringLiteral("UPDATE GeneralHistoryInsert SET FlagEdit = '1'"));
        }
        EXPECT_EQ(heldText(QStringLiteral("SELECT Disease FROM GeneralHistoryInsert")), diseases[2]);
        EXPECT_TRUE(heldText(QStringLiteral("SELECT ImportVersion FROM GeneralHistoryInsert")).startsWith(lastDay));
        useProgramFolder(folder());
    }
}

// The office corrected the age of the first send; the unit's second send
// changes the art number, its third changes it back. The third differs
// from the office's row only in the office's field: a duplicate that
// still makes the second send older.
TEST_F(ElderlyNewestVersionTest, AnOfficeCorrectedRowTakesTheVersionOfALineThatDiffersOnlyInTheOfficesField)
{
    const Elder& elder = kElders[2];
    const QString arts[] = {QStringLiteral("12345"), QStringLiteral("54321"), QStringLiteral("12345")};
    QStringList sends;
    for (int day = 0; day < 3; ++day) {
        Clock::setFixed(kFirstDay.addDays(day));
        asUnit();
        ElderlyExamRecords().save(examination(elder, 70, arts[day]), QStringLiteral("10701"));
        sends << exportF1();
    }
    const ImportF1File f1;
    struct Order {
        int sends[2]; // after the first
        ImportReason reasons[2];
        QString flagEdit; // the office's pass-on mark at the end
    };
    const Order orders[] = {
        {{2, 1}, {ImportReason::Duplicate, ImportReason::Older}, QStringLiteral("1")},
        {{1, 2}, {ImportReason::FieldsKept, ImportReason::FieldsKept}, QStringLiteral("0")},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(testing::Message() << "sends 0" << order.sends[0] << order.sends[1]);
        QTemporaryDir office;
        useNewOffice(office);
        ASSERT_EQ(importInto(office.path(), f1, sends[0]).added, 1);
        // Corrected and passed on.
        ageCorrectedAtOffice(QStringLiteral("1"));
        for (int i = 0; i < 2; ++i) {
            const ImportOutcome out = importInto(office.path(), f1, sends[order.sends[i]]);
            const QString detail = order.reasons[i] == ImportReason::FieldsKept ? QStringLiteral("อายุ") : QString();
            EXPECT_EQ(out.refusedNotes, QStringList{importNote(elder.name, order.reasons[i], detail)});
        }
        EXPECT_EQ(heldText(QStringLiteral("SELECT ArtNo || ' ' || Age FROM GeneralHistory")), QStringLiteral("12345 72"));
        EXPECT_EQ(heldText(QStringLiteral("SELECT FlagEdit FROM GeneralHistory")), order.flagEdit);
        useProgramFolder(folder());
    }
}
