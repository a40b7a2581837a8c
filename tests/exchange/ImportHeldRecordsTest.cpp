// What an import does with a record the office already holds: a pupil
// re-examined in a later grade takes the file's values and is open again
// for the closing and the national send; a chart is held per grade; an
// elder's examination, fitting or chart sent again replaces the held row
// unless the office withdrew or corrected it; each line is counted as
// what happened to it.
#include "ImportCounts.h"
#include "ElderlyFileSupport.h"
#include "OfficeImportFixture.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportDecision.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportF3File.h"
#include "exchange/ImportMessages.h"
#include "exchange/UnitFileImport.h"
#include "platform/Database.h"
#include "platform/ThaiDate.h"

#include <QSqlRecord>

using namespace exchange;
using namespace importtest;

namespace {

const QString kPid = QStringLiteral("1100700012341");

QStringList d1Line(const QString& grade, const QString& examDay, const QString& name = QStringLiteral("ด.ญ. สมใจ ใจดี"))
{
    QStringList f = d1Fields(kPid);
    f[2] = name;
    f[8] = grade;
    f[18] = examDay;
    return f;
}

QStringList d2Line(const QString& examDay, const QString& tooth18 = QStringLiteral("A"))
{
    QStringList f = d2Fields(kPid);
    f[1] = examDay;
    f[5] = tooth18;
    return f;
}

QStringList dFile(const QString& kind, const QString& tag, const QList<QStringList>& records)
{
    QStringList lines{dHeader(kind, tag)};
    for (const QStringList& r : records)
        lines << record(r);
    // The D2 trailer has words of its own.
    const QString trailer = kind == QLatin1String("D2") ? QStringLiteral("ส่งข้อมูลทั้งสิ้น %1 ราย")
                                                         : QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น %1 ราย");
    return lines << trailer.arg(records.size());
}

} // namespace

class ImportHeldRecordsTest : public OfficeImportFixture {
protected:
    int names = 0;
    // Each import gets a file name and bytes of its own, as each send has
    // (a file of the bytes of one imported is refused whole).
    QStringList ownSend(QStringList lines) const
    {
        lines[0].replace(QStringLiteral("||ผู้รับผิดชอบ||"), QStringLiteral("||ผู้รับผิดชอบ %1||").arg(names));
        return lines;
    }
    ImportOutcome importD1(const QList<QStringList>& records)
    {
        return import(ImportD1File(), QStringLiteral("Viviroz10701800012554510%1D1").arg(++names),
                      ownSend(dFile(QStringLiteral("D1"), QStringLiteral("GeneralHistory"), records)));
    }
    ImportOutcome importD2(const QList<QStringList>& records)
    {
        return import(ImportD2File(), QStringLiteral("Viviroz10701800012554510%1D2").arg(++names),
                      ownSend(dFile(QStringLiteral("D2"), QStringLiteral("ToothExamination"), records)));
    }
    ImportOutcome importF(const ImportReader& reader, const QString& kind, const QList<QStringList>& records)
    {
        QStringList lines{fHeader(kind)};
        for (const QStringList& r : records)
            lines << record(r);
        lines << fTrailer(kind, int(records.size()));
        const QString name = QStringLiteral("Denture10701800%1").arg(++names) + QStringLiteral("2011510") + kind;
        return import(reader, name, ownSend(lines));
    }

    QSqlRecord pupil() const
    {
        const auto found = Db::rows(mainDb(), QStringLiteral("SELECT * FROM GeneralHistory WHERE PID = ?"), {kPid});
        EXPECT_EQ(found.size(), 1);
        return found.value(0);
    }
    // The pupil's charts: grade (or "-" for none), day and tooth 18.
    QStringList charts() const
    {
        QStringList out;
        for (const QSqlRecord& r : Db::rows(mainDb(),
                                            QStringLiteral("SELECT coalesce(SchoolClass, '-'), ExamDate, [18] FROM "
                                                           "ToothExamination WHERE PID = ? ORDER BY rowid"),
                                            {kPid}))
            out << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString() + QLatin1Char(' ') + r.value(2).toString();
        return out;
    }
    QString lastLogTotals() const
    {
        return value(QStringLiteral("SELECT TotalA || '/' || TotalC FROM ImportSummary ORDER BY rowid DESC LIMIT 1"))
            .toString();
    }
};

TEST_F(ImportHeldRecordsTest, AD1LineOfALaterGradeRewritesThePupilUnlessItIsASendAgainOrTheOfficesOwn)
{
    struct Case {
        const char* what;
        QString stored;
        QString file;
        QString officeSets; // what the office did to the row, SQL
        // Refused: as older, or as another unit's or year's.
        enum { Rewritten, Older, Elsewhere, Kept } expect;
        QString fileDay = QStringLiteral("2/5/2554");
    };
    const Case cases[] = {
        {"grade 1 re-examined in grade 3", "1", "3", "", Case::Rewritten},
        {"grade 3 examined in grade 6", "3", "6", "", Case::Rewritten},
        {"grade 1 corrected at the unit and sent again", "1", "1", "", Case::Rewritten},
        {"a grade-1 line after grade 3", "3", "1", "", Case::Older},
        {"another unit's pupil", "1", "1", "Cup_Code = '10702'", Case::Elsewhere},
        // A programme year runs from October to September; the row's own
        // examination day tells its year.
        {"last year's pupil", "1", "1", "ExamDate = '2010-09-30'", Case::Elsewhere},
        {"the same grade a year later", "1", "1", "", Case::Elsewhere, QStringLiteral("2/10/2554")},
        {"the same grade a year earlier", "1", "1", "", Case::Elsewhere, QStringLiteral("2/9/2553")},
        {"grade 1 re-examined in grade 3 two years later", "1", "3", "", Case::Rewritten, QStringLiteral("2/5/2556")},
        {"withdrawn at the office", "1", "1", "FlagDelete = '0'", Case::Kept},
        {"corrected at the office by an earlier build", "1", "1", "FlagEdit = '0', EditPerson = 'office1'", Case::Kept},
        {"corrected at the office by an earlier build without a login", "1", "1", "FlagEdit = '0', EditPerson = NULL",
         Case::Kept},
        // A later grade is a new examination, whatever became of the earlier one.
        {"withdrawn at the office, re-examined in grade 3", "1", "3", "FlagDelete = '0'", Case::Rewritten},
        {"corrected at the office, re-examined in grade 3", "1", "3",
         "FlagEdit = '0', EditPerson = 'office1', OfficeEditDate = '2011-05-03', OfficeEditFields = 'PatientName'",
         Case::Rewritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql(QStringLiteral("DELETE FROM GeneralHistory"));
        // Closed in April and sent to the national level.
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, SchoolClass, ExamDate, years, FlagDelete, "
                           "ReportFlag, ReportDate, FlagEdit, EditDate, Cup_Code) VALUES (?, 'เดิม', ?, '2011-03-02', "
                           "'2554', '1', '1', '2011-04-30', '1', '2011-05-01', '10701')"),
            {kPid, c.stored});
        if (!c.officeSets.isEmpty())
            sql(QStringLiteral("UPDATE GeneralHistory SET ") + c.officeSets);
        const QSqlRecord before = pupil();

        const ImportOutcome out = importD1({d1Line(c.file, c.fileDay)});
        const QSqlRecord after = pupil();
        const ImportReaderInfo& info = ImportD1File().info();
        EXPECT_EQ(out.added, 0);
        // A rewritten line is taken.
        EXPECT_EQ(lastLogTotals(), c.expect == Case::Rewritten ? QStringLiteral("1/0") : QStringLiteral("0/1"));
        if (c.expect == Case::Rewritten) {
            EXPECT_EQ(out.summary, ImportMessages::summaryText(info, 0, 0, 1, 0));
            EXPECT_EQ(after.value("SchoolClass").toString(), c.file);
            EXPECT_EQ(after.value("PatientName").toString(), QStringLiteral("ด.ญ. สมใจ ใจดี"));
            EXPECT_EQ(after.value("ExamDate").toString(), ThaiDate::toStorage(ThaiDate::parseShortDate(c.fileDay)));
            EXPECT_EQ(after.value("ExportFlag").toInt(), 1);
            // Due to the nation again; a later grade is also open for the
            // next closing, while a correction stays in April's count.
            EXPECT_TRUE(after.value("FlagEdit").isNull());
            if (c.stored != c.file) {
                EXPECT_TRUE(after.value("ReportFlag").isNull());
                EXPECT_TRUE(after.value("ReportDate").isNull());
            } else {
                EXPECT_EQ(after.value("ReportFlag").toString(), QStringLiteral("1"));
                EXPECT_EQ(after.value("ReportDate").toString(), QStringLiteral("2011-04-30"));
            }
            // A new examination is live, and no longer the office's.
            EXPECT_EQ(after.value("FlagDelete").toString(), QStringLiteral("1"));
            if (c.stored != c.file) {
                EXPECT_TRUE(after.value("EditPerson").isNull());
                EXPECT_TRUE(after.value("OfficeEditFields").isNull());
            }
        } else {
            // Each refusal is counted under its own reason, not as a duplicate.
            EXPECT_EQ(out.summary, c.expect == Case::Kept    ? ImportMessages::summaryText(info, 0, 0, 0, 1)
                                   : c.expect == Case::Older ? ImportMessages::summaryText(info, importCounts({.older = 1}))
                                                             : ImportMessages::summaryText(
                                                                   info, importCounts({.otherUnitOrYear = 1})));
            EXPECT_EQ(out.duplicate, 0);
            for (int i = 0; i < before.count(); ++i)
                EXPECT_EQ(after.value(i), before.value(i)) << before.fieldName(i).toStdString();
        }
    }
    // The summary names each kind of line.
    const QString text = ImportMessages::summaryText(ImportD1File().info(), 2, 1, 3, 4, 5);
    // The lines taken are those the import log counts as taken: new,
    // rewritten and merged, set in under their sum.
    EXPECT_TRUE(text.contains(summaryLines(QStringLiteral("จำนวนข้อมูลรวมทั้งสิ้น 15 ราย"))));
    EXPECT_TRUE(text.endsWith(summaryLines(
        QStringLiteral("\r\n") + QString(33, u' ') + QStringLiteral("ข้อมูลใช้ได้จำนวน 10 ราย\r\n") + QString(35, u' ')
        + QStringLiteral("ข้อมูลใหม่จำนวน 2 ราย\r\n") + QString(35, u' ')
        + QStringLiteral("ปรับปรุงข้อมูลเดิมตามแฟ้มจำนวน 3 ราย\r\n") + QString(35, u' ')
        + QStringLiteral("ปรับปรุงตามแฟ้มโดยคงค่าที่ สสจ. แก้ไขไว้ 5 ราย\r\n") + QString(29, u' ')
        + QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน 1 ราย\r\n") + QString(29, u' ')
        + QStringLiteral("คงข้อมูลที่ สสจ. แก้ไขหรือยกเลิกไว้ 4 ราย"))))
        << text.toStdString();
}

TEST_F(ImportHeldRecordsTest, AChartIsHeldPerGradeWhicheverOfD1AndD2ComesFirst)
{
    // Grade 1 as sent first: the chart carries its grade.
    importD1({d1Line("1", "2/3/2554")});
    ImportOutcome out = importD2({d2Line("2/3/2554")});
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(charts(), QStringList{"1 2011-03-02 A"});

    // The grade-3 re-examination, D1 first: the pupil's row now tells the
    // grade of that day's chart.
    out = importD1({d1Line("3", "2/5/2554")});
    EXPECT_EQ(out.rewritten, 1);
    out = importD2({d2Line("2/5/2554", "B")});
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.refused, 0);
    EXPECT_EQ(charts(), (QStringList{"1 2011-03-02 A", "3 2011-05-02 B"}));

    // Both sends again (a copy, or an export reset at the unit): duplicates.
    out = importD2({d2Line("2/3/2554", "A"), d2Line("2/5/2554", "B")});
    EXPECT_EQ(out.added, 0);
    EXPECT_EQ(out.refused, 2);
    EXPECT_EQ(out.summary, ImportMessages::summaryText(ImportD2File().info(), 0, 2));
    // The earlier grade's line is older than the pupil's row.
    out = importD1({d1Line("1", "2/3/2554")});
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(pupil().value("SchoolClass").toString(), QStringLiteral("3"));
    EXPECT_EQ(charts(), (QStringList{"1 2011-03-02 A", "3 2011-05-02 B"}));
}

TEST_F(ImportHeldRecordsTest, AD2ThatComesBeforeItsD1GetsItsGradeFromTheD1)
{
    importD1({d1Line("1", "2/3/2554")});
    importD2({d2Line("2/3/2554")});
    // A chart stored before charts kept their grade, of another pupil's day.
    sql(QStringLiteral("UPDATE ToothExamination SET SchoolClass = NULL"));

    // The grade-3 chart first: a new examination day, its grade not known yet.
    ImportOutcome out = importD2({d2Line("2/5/2554", "B")});
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(charts(), (QStringList{"- 2011-03-02 A", "- 2011-05-02 B"}));
    // The same chart again is a duplicate though.
    out = importD2({d2Line("2/5/2554", "B")});
    EXPECT_EQ(out.refused, 1);

    // Its D1 line gives that day's chart its grade, and only that one.
    out = importD1({d1Line("3", "2/5/2554")});
    EXPECT_EQ(out.rewritten, 1);
    EXPECT_EQ(charts(), (QStringList{"- 2011-03-02 A", "3 2011-05-02 B"}));
    // The grade-1 chart without a grade is still the grade-1 send's.
    out = importD2({d2Line("2/3/2554", "A")});
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(charts(), (QStringList{"- 2011-03-02 A", "3 2011-05-02 B"}));
}

TEST_F(ImportHeldRecordsTest, AnElderlyRecordSentAgainReplacesTheHeldRowUnlessTheOfficeHasItsOwn)
{
    struct Kind {
        const char* kind;
        const ImportReader& reader;
        QString table;
        QStringList fields;   // the record as sent again
        QString changed;      // the column the unit corrected
        QString value;        // its new value
        QString waiting;      // FlagEdit of a rewritten row that was passed on
    };
    const ImportF1File f1;
    const ImportF2File f2;
    const ImportF3File f3;
    QStringList exam = f1Fields(QStringLiteral("3100000000001"));
    exam[3] = QStringLiteral("68");
    QStringList fitting = f2UnitFields(QStringLiteral("3100000000002"));
    fitting[2] = QStringLiteral("F");
    // Sent again: the line carries the day its row went before.
    fitting[38] = QStringLiteral("9/5/2554");
    QStringList chart = f3Fields(QStringLiteral("3100000000003"));
    chart[5] = QStringLiteral("9");
    const Kind kinds[] = {
        {"F1", f1, "GeneralHistory", exam, "Age", "68", "0"},
        {"F2", f2, "GeneralHistoryInsert", fitting, "Sex", "F", "0"},
        {"F3", f3, "ToothExamination", chart, "18C", "9", ""},
    };
    for (const Kind& k : kinds) {
        for (const bool officeVersion : {false, true}) {
            SCOPED_TRACE(std::string(k.kind) + (officeVersion ? " office's version" : " unit's version"));
            const QString pid = k.fields[0];
            Db::exec(controlDb(), QStringLiteral("DELETE FROM %1").arg(k.table));
            // The lines received of the rows go with them.
            Db::exec(controlDb(), QStringLiteral("DELETE FROM FittingReceived"));
            // Held and passed on by the office.
            Db::exec(controlDb(),
                     QStringLiteral("INSERT INTO %1 (PID, [%2], FlagDelete, FlagEdit, EditDate, OfficeEditDate) "
                                    "VALUES (?, 'old', ?, '1', '2011-05-09', ?)")
                         .arg(k.table, k.changed),
                     {pid, officeVersion ? QStringLiteral("0") : QStringLiteral("1"),
                      officeVersion ? QVariant(QStringLiteral("2011-05-08")) : QVariant()});

            const ImportOutcome out = importF(k.reader, QLatin1String(k.kind), {k.fields});
            const auto row = Db::rows(controlDb(), QStringLiteral("SELECT * FROM %1").arg(k.table));
            ASSERT_EQ(row.size(), 1);
            EXPECT_EQ(out.added, 0);
            EXPECT_EQ(out.refused, 0);
            EXPECT_EQ(lastLogTotals(), officeVersion ? QStringLiteral("0/1") : QStringLiteral("1/0"));
            if (officeVersion) {
                EXPECT_EQ(out.kept, 1);
                EXPECT_EQ(out.summary, ImportMessages::summaryText(k.reader.info(), 0, 0, 0, 1));
                // A fitting's line kept out over a row with no version to
                // order it against is also listed as such.
                QStringList notes{ImportMessages::keptNote(k.reader.refusedNote(k.fields))};
                if (&k.reader == &f2)
                    notes << importNote(k.reader.refusedNote(k.fields), ImportReason::Unordered, {}, kF2Run);
                EXPECT_EQ(out.refusedNotes, notes);
                EXPECT_EQ(row[0].value(k.changed).toString(), QStringLiteral("old"));
                EXPECT_EQ(row[0].value("FlagDelete").toString(), QStringLiteral("0"));
                EXPECT_EQ(row[0].value("FlagEdit").toString(), QStringLiteral("1"));
            } else {
                EXPECT_EQ(out.rewritten, 1);
                EXPECT_EQ(out.summary, ImportMessages::summaryText(k.reader.info(), 0, 0, 1, 0));
                // Taken; the held row has no version to order the file's
                // against, so the list says the later import was taken.
                EXPECT_EQ(out.refusedNotes,
                          QStringList{importNote(k.reader.refusedNote(k.fields), ImportReason::Unordered, {},
                                                 &k.reader == &f2 ? kF2Run : QString())});
                EXPECT_EQ(row[0].value(k.changed).toString(), k.value);
                // Offered to the office's next run again.
                EXPECT_EQ(row[0].value("FlagEdit").toString(), k.waiting);
            }
        }
    }
}

TEST_F(ImportHeldRecordsTest, SchoolLinesNotSimplyTakenAreNamedWithTheirReason)
{
    importD1({d1Line("1", "2/3/2554")});
    importD2({d2Line("2/3/2554")});
    // The office withdraws the pupil.
    sql(QStringLiteral("UPDATE GeneralHistory SET FlagDelete = '0'"));

    // The same examination again, corrected: kept withdrawn, and named.
    ImportOutcome out = importD1({d1Line("1", "2/3/2554", QStringLiteral("ด.ญ. สมใจ ใจงาม"))});
    EXPECT_EQ(out.summary, ImportMessages::summaryText(ImportD1File().info(), 0, 0, 0, 1));
    EXPECT_EQ(out.refusedNotes, QStringList{importNote(QStringLiteral("ด.ญ. สมใจ ใจงาม"), ImportReason::OfficeWithdrew)});
    EXPECT_EQ(lastLogTotals(), QStringLiteral("0/1"));
    EXPECT_EQ(pupil().value("PatientName").toString(), QStringLiteral("ด.ญ. สมใจ ใจดี"));
    // The chart sent again goes with its withdrawn pupil: kept out, named
    // by the pupil's held name.
    out = importD2({d2Line("2/3/2554")});
    EXPECT_EQ(out.refusedNotes, QStringList{importNote(QStringLiteral("ด.ญ. สมใจ ใจดี"), ImportReason::OfficeWithdrew)});

    // The grade-3 re-examination is a new examination: taken, live, named.
    out = importD1({d1Line("3", "2/5/2554")});
    EXPECT_EQ(out.rewritten, 1);
    EXPECT_EQ(out.refusedNotes, QStringList{importNote(QStringLiteral("ด.ญ. สมใจ ใจดี"), ImportReason::LaterGrade)});
    EXPECT_EQ(lastLogTotals(), QStringLiteral("1/0"));
    EXPECT_EQ(pupil().value("FlagDelete").toString(), QStringLiteral("1"));
    EXPECT_EQ(pupil().value("SchoolClass").toString(), QStringLiteral("3"));

    // A corrected chart of that grade from the unit rewrites it; the
    // office's corrected tooth keeps its value. The sends are of one day
    // without a time the names tell, so the later import is taken and
    // named as such.
    importD2({d2Line("2/5/2554", "B")});
    sql(QStringLiteral("UPDATE ToothExamination SET [18] = 'Z', OfficeEditDate = '2011-05-06', "
                       "OfficeEditFields = '18' WHERE SchoolClass = '3'"));
    QStringList corrected = d2Line("2/5/2554", "C");
    corrected[6] = QStringLiteral("D"); // tooth 17
    out = importD2({corrected});
    EXPECT_EQ(out.merged, 1);
    EXPECT_EQ(out.refusedNotes,
              QStringList{importNote(QStringLiteral("ด.ญ. สมใจ ใจดี"), ImportReason::Unordered, QStringLiteral("ฟันซี่ 18"))});
    EXPECT_EQ(charts(), (QStringList{"1 2011-03-02 A", "3 2011-05-02 Z"}));
    EXPECT_EQ(value(QStringLiteral("SELECT [17] FROM ToothExamination WHERE SchoolClass = '3'")).toString(),
              QStringLiteral("D"));
}

TEST_F(ImportHeldRecordsTest, ChartsAndSealingsGoWithTheirPupil)
{
    importD1({d1Line("1", "2/3/2554")});
    ASSERT_EQ(charts(), QStringList{});
    const auto ofUnit = [](QStringList line, int unitField, const char* unit) {
        line[unitField] = QLatin1String(unit);
        return line;
    };
    const QString name = QStringLiteral("ด.ญ. สมใจ ใจดี");
    struct Case {
        const char* what;
        QList<QStringList> lines;
        ImportReason reason;
        QString detail;
    };
    const Case refused[] = {
        {"another unit's chart of the pupil", {ofUnit(d2Line("9/3/2554"), 3, "10702")}, ImportReason::OtherUnit,
         QStringLiteral("10701")},
        {"a chart of an earlier programme year", {d2Line("2/9/2553")}, ImportReason::OtherYear, QStringLiteral("2554")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const ImportOutcome out = importD2(c.lines);
        EXPECT_EQ(out.added, 0);
        EXPECT_EQ(out.refusedNotes, QStringList{importNote(name, c.reason, c.detail)});
        EXPECT_EQ(charts(), QStringList{});
    }
    // Another unit's sealing of the pupil is refused as well.
    const ImportOutcome sealing = import(ImportD3File(), QStringLiteral("Viviroz107028000125545109D3"),
                                         dFile(QStringLiteral("D3"), QStringLiteral("VivirozHistory"),
                                               {ofUnit(d3Fields(kPid, QStringLiteral("16")), 11, "10702")}));
    EXPECT_EQ(sealing.refusedNotes, QStringList{importNote(name, ImportReason::OtherUnit, QStringLiteral("10701"))});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM VivirozHistory")).toInt(), 0);

    // A chart of a later year belongs to a later examination whose general
    // history has not come yet: taken, without a grade.
    EXPECT_EQ(importD2({d2Line("2/5/2556")}).added, 1);
    EXPECT_EQ(charts(), QStringList{"- 2013-05-02 A"});

    // The office withdraws the pupil: the unit's new sealing of the same
    // examination stays out of the office's rows, and out of every payment.
    sql(QStringLiteral("UPDATE GeneralHistory SET FlagDelete = '0'"));
    const ImportOutcome kept = import(ImportD3File(), QStringLiteral("Viviroz1070180001255451010D3"),
                                      dFile(QStringLiteral("D3"), QStringLiteral("VivirozHistory"),
                                            {d3Fields(kPid, QStringLiteral("46"))}));
    EXPECT_EQ(kept.kept, 1);
    EXPECT_EQ(kept.refusedNotes, QStringList{importNote(name, ImportReason::OfficeWithdrew)});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM VivirozHistory")).toInt(), 0);
}

TEST_F(ImportHeldRecordsTest, TwoSchoolSendsOfOneDayKeepTheAfternoonsValuesInEitherOrder)
{
    // The file dialog lists the 14:30 send above the 9:06 one.
    const QString morning = QStringLiteral("Viviroz107018000120115496D1");
    const QString afternoon = QStringLiteral("Viviroz10701800012011541430D1");
    const QStringList before = d1Line("1", "2/5/2554");
    const QStringList corrected = d1Line("1", "2/5/2554", QStringLiteral("ด.ญ. สมใจ ใจงาม"));
    const auto d1 = [](const QStringList& line) {
        return dFile(QStringLiteral("D1"), QStringLiteral("GeneralHistory"), {line});
    };

    EXPECT_EQ(import(ImportD1File(), afternoon, d1(corrected)).added, 1);
    ImportOutcome out = import(ImportD1File(), morning, d1(before));
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(out.refusedNotes, QStringList{importNote(QStringLiteral("ด.ญ. สมใจ ใจดี"), ImportReason::Older)});
    EXPECT_EQ(pupil().value("PatientName").toString(), QStringLiteral("ด.ญ. สมใจ ใจงาม"));

    // Oldest first, at an office that holds neither: the afternoon's send
    // rewrites, and a copy of it under a set-aside name was imported before.
    sql(QStringLiteral("DELETE FROM GeneralHistory"));
    for (const QString& copy : QDir(path(QStringLiteral("ImportHistory"))).entryList(QDir::Files))
        QFile::remove(path(QStringLiteral("ImportHistory/") + copy));
    EXPECT_EQ(import(ImportD1File(), morning, d1(before)).added, 1);
    out = import(ImportD1File(), afternoon, d1(corrected));
    EXPECT_EQ(out.rewritten, 1);
    EXPECT_TRUE(out.refusedNotes.isEmpty());
    EXPECT_THROW(import(ImportD1File(), QStringLiteral("Viviroz10701800012011541430_1D1"), d1(corrected)), ImportError);
    EXPECT_EQ(pupil().value("PatientName").toString(), QStringLiteral("ด.ญ. สมใจ ใจงาม"));
}

TEST_F(ImportHeldRecordsTest, WhenAFilesFirstLineOfARecordRepeatsTheHeldRowASecondLineOfItIsRefusedAsTheSameFiles)
{
    const ImportD1File d1;
    const ImportF1File f1;
    const ImportF2File f2;
    const QStringList exam = f1Fields(QStringLiteral("3100000000001"));
    QStringList examCorrected = exam;
    examCorrected[3] = QStringLiteral("69");
    const QStringList fitting = f2UnitFields(QStringLiteral("3100000000002"));
    QStringList fittingCorrected = fitting;
    fittingCorrected[2] = QStringLiteral("F");
    struct Kind {
        const char* kind;
        const ImportReader& reader;
        QStringList line;
        QStringList corrected;
        QString heldValue; // the column the corrected line changes
    };
    const Kind kinds[] = {
        {"D1", d1, d1Line("1", "2/3/2554"), d1Line("1", "2/3/2554", QStringLiteral("ด.ญ. สมใจ ใจงาม")),
         QStringLiteral("SELECT PatientName FROM GeneralHistory")},
        {"F1", f1, exam, examCorrected, QStringLiteral("SELECT Age FROM GeneralHistory")},
        {"F2", f2, fitting, fittingCorrected, QStringLiteral("SELECT Sex FROM GeneralHistoryInsert")},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        const bool school = QLatin1String(k.kind) == QLatin1String("D1");
        const auto send = [&](const QList<QStringList>& records) {
            return school ? importD1(records) : importF(k.reader, QLatin1String(k.kind), records);
        };
        const auto held = [&] { return Db::scalar(school ? mainDb() : controlDb(), k.heldValue)->toString(); };
        ASSERT_EQ(send({k.line}).added, 1);
        const QString before = held();
        // Another send whose first line of the record is as held: that line
        // stands for the file, also where it changes nothing.
        const ImportOutcome out = send({k.line, k.corrected});
        EXPECT_EQ(out.summary, ImportMessages::summaryText(k.reader.info(), importCounts({.duplicate = 1, .sameFile = 1})));
        EXPECT_EQ(held(), before);
    }
}

// The digest of a kept line's values is stored with the line and compared
// with every later line of the elder, so older folders hold it: it stays
// the same from build to build. Blanks around a value (a no-break space
// too) are no part of it; any other change of a value is.
TEST_F(ImportHeldRecordsTest, AKeptLinesValuesDigestStaysAsOlderFoldersHoldIt)
{
    const ImportF2File f2;
    const QString stored = QStringLiteral("dc3e61a3bae68b70");
    const struct {
        const char* what;
        int field;
        QString value;
        bool same;
    } cases[] = {
        {"as sent", 0, {}, true},
        {"blanks around a Thai name", 1, QStringLiteral("  นายสมชาย ใจดี "), true},
        {"a no-break space after a Thai value", 6, QStringLiteral("เบาหวาน\u00a0"), true},
        {"blanks around a short value", 2, QStringLiteral("M "), true},
        {"blanks around a number", 8, QStringLiteral(" 4  "), true},
        {"a Thai value changed", 6, QStringLiteral("ความดัน"), false},
        {"a number changed", 3, QStringLiteral("73"), false},
        {"a blank within a value", 8, QStringLiteral("4 4"), false},
        {"a short value changed", 2, QStringLiteral("F"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Db::exec(controlDb(), QStringLiteral("DELETE FROM GeneralHistoryInsert"));
        Db::exec(controlDb(), QStringLiteral("DELETE FROM FittingReceived"));
        QStringList fitting = f2UnitFields(QStringLiteral("3100000000002"));
        if (c.field > 0)
            fitting[c.field] = c.value;
        const ImportOutcome out = importF(f2, QStringLiteral("F2"), {fitting});
        ASSERT_EQ(out.added, 1) << out.summary.toStdString();
        const auto kept = Db::rows(controlDb(), QStringLiteral("SELECT ValuesKey FROM FittingReceived"));
        ASSERT_EQ(kept.size(), 1);
        const QString key = kept[0].value(0).toString();
        if (c.same)
            EXPECT_EQ(key, stored);
        else
            EXPECT_NE(key, stored);
    }
}

// A fitting row no kept line stands for (stored by an earlier build) is a
// line of its own, its values digested from the row as held: the line
// that brings the same values again repeats it, whether the row's columns
// were compared with the line's as the row was read or not.
TEST_F(ImportHeldRecordsTest, AFittingRowWithoutKeptLinesIsDigestedFromItsHeldValues)
{
    const ImportF2File f2;
    QStringList fitting = f2UnitFields(QStringLiteral("3100000000002"));
    // Sent before: a line sent for the first time never stands for the
    // unit's values of a row the office corrected.
    fitting[38] = QStringLiteral("8/5/2554");
    for (const bool corrected : {false, true}) {
        SCOPED_TRACE(corrected ? "a row the office corrected" : "a unit's row");
        Db::exec(controlDb(), QStringLiteral("DELETE FROM GeneralHistoryInsert"));
        Db::exec(controlDb(), QStringLiteral("DELETE FROM FittingReceived"));
        ASSERT_EQ(importF(f2, QStringLiteral("F2"), {fitting}).added, 1);
        // As an earlier build left it: the row, and no line kept of it.
        Db::exec(controlDb(), QStringLiteral("DELETE FROM FittingReceived"));
        if (corrected)
            Db::exec(controlDb(), QStringLiteral("UPDATE GeneralHistoryInsert SET OfficeEditDate = '2011-05-08', "
                                                 "OfficeEditFields = 'Disease', Disease = 'office'"));

        const ImportOutcome again = importF(f2, QStringLiteral("F2"), {fitting});
        EXPECT_EQ(again.added, 0);
        const auto kept = Db::rows(controlDb(), QStringLiteral("SELECT Line IS NULL, ValuesKey FROM FittingReceived "
                                                               "ORDER BY Counter"));
        ASSERT_EQ(kept.size(), 2);
        EXPECT_TRUE(kept[0].value(0).toBool()); // the row's own line
        EXPECT_FALSE(kept[1].value(0).toBool());
        EXPECT_EQ(kept[0].value(1).toString(), kept[1].value(1).toString());
        EXPECT_EQ(Db::rows(controlDb(), QStringLiteral("SELECT rowid FROM GeneralHistoryInsert")).size(), 1);
    }
}
