#include "ReviewFixture.h"

#include "platform/Database.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "review/CheckPrints.h"
#include "review/KeyedPrintRows.h"
#include "shell/LargeBuffer.h"
#include "shell/ProgramState.h"
#include "shell/frmReportS.h"

#include <QPdfWriter>
#include <QTest>

namespace {

class CheckPrintRowsTest : public ReviewFixture {
protected:
    void SetUp() override
    {
        ReviewFixture::SetUp();
        seed();
        // Enough rows for several blocks and pages, schools in and out of
        // Thai order, some without a school.
        for (int i = 0; i < 400; ++i) {
            const QByteArray pid = QStringLiteral("2%1").arg(i * 7919 % 400, 12, 10, QLatin1Char('0')).toLatin1();
            const QByteArray day = QStringLiteral("2011-05-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).toLatin1();
            // Two Latin names that the Thai order does not tell apart.
            const QString school = i % 9 == 0 ? QString() : i % 11 == 1 ? QStringLiteral("School A")
                : i % 11 == 2                                       ? QStringLiteral("SCHOOL A")
                : i % 3 == 0                                        ? kTemple
                : i % 3 == 1                                        ? kTown
                                                                    : QStringLiteral("โรงเรียนบ้านนา %1").arg(i % 5);
            pupil(pid.constData(), "10701", day.constData(), school, i % 2 ? "1" : "3");
            exam(pid.constData(), "10701", day.constData());
            sealed(pid.constData(), "10701", day.constData(), "16", "1");
            if (i % 13 == 0)
                sql(QStringLiteral("UPDATE VivirozHistory SET ClinicName = ? WHERE rowid = last_insert_rowid()"),
                    {QStringLiteral("โรงพยาบาลส่งเสริมสุขภาพตำบลบ้านหนองบัวทองคำ อำเภอเมือง จังหวัดนครศรีธรรมราช")});
            if (i % 4 == 0)
                sealed(pid.constData(), "10701", day.constData(), "26", "2");
        }
        // IDs with Latin letters, which sort without case: in memory as in
        // the database.
        for (const char* pid : {"b0000000000012", "A0000000000013", "a0000000000011", "B000000000001"}) {
            pupil(pid, "10701", "2011-05-03", kTown, "1");
            sealed(pid, "10701", "2011-05-03", "16", "1");
        }
        sql(QStringLiteral("UPDATE GeneralHistory SET School = NULL WHERE School = ''"));
    }

    // The rows of a print as its report reads them, with a threshold of
    // streamed rows.
    static review::KeyedQuery keyedQuery(const review::PrintQuery& print, int streamedRows = 65536)
    {
        review::KeyedQuery query{SystemConfigConnection, print.params, print.keySql, print.keyCount,
                                 !print.thaiOrder.isEmpty(), print.orderedSql, print.rowSql, print.scanSql,
                                 print.streamSql, print.namesSql, print.unsortedKeySql, print.sortOrder};
        query.streamedRows = streamedRows;
        return query;
    }

    static QList<QStringList> cells(const Rpt::Report& report)
    {
        QList<QStringList> out;
        for (int r = 0; r < report.rowCount(); ++r) {
            QStringList row;
            for (const QString& field : report.fields())
                row << report.value(r, field).toString() + QLatin1Char('|') + report.value(r, field).typeName();
            out << row;
        }
        return out;
    }
};

} // namespace

TEST_F(CheckPrintRowsTest, PrintsReadByRowidListAndPageTheRowsTheyHeld)
{
    using review::CheckPrint;
    const Period month = Period::ofMonth(5, 2011);
    const Period range = Period::between(1, 2010, 12, 2013);
    QList<std::pair<QString, review::PrintQuery>> prints;
    for (const CheckPrint kind : {CheckPrint::General, CheckPrint::ToothExam, CheckPrint::Sealant}) {
        const QString name = QString::number(int(kind));
        for (const bool bySchool : {true, false}) {
            prints.append({name + QStringLiteral(" unit month ") + QString::number(bySchool),
                           review::unitCheckPrint(kind, month, {QString(), bySchool}, ProjectYear)});
            prints.append({name + QStringLiteral(" unit range ") + QString::number(bySchool),
                           review::unitCheckPrint(kind, range, {QStringLiteral("1"), bySchool}, ProjectYear)});
        }
        prints.append({name + QStringLiteral(" office month"), review::officeCheckPrint(kind, QStringLiteral("10701"), month, ProjectYear)});
        prints.append({name + QStringLiteral(" office range"), review::officeCheckPrint(kind, QStringLiteral("10701"), range, ProjectYear)});
    }
    QPdfWriter writer(path(QStringLiteral("pages.pdf")));
    writer.setResolution(100);
    for (const auto& [name, keyed] : prints) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_GT(keyed.keyCount, 0);
        review::PrintQuery plain = keyed;
        plain.keyCount = 0; // rows read and held, in the query's order then Thai order
        const std::shared_ptr<Rpt::Report> held = review::fillReport(plain);
        ASSERT_FALSE(held->hasSource());
        ASSERT_GT(held->rowCount(), 0);
        writer.setPageLayout(Rpt::Renderer::pageLayout(*held));
        const Rpt::Renderer::Pages heldPages(*held, &writer);

        // Counted first: the keys come from their own query.
        const std::shared_ptr<Rpt::Report> counted = review::fillReport(keyed);
        ASSERT_TRUE(counted->hasSource());
        EXPECT_EQ(counted->fields(), held->fields());
        EXPECT_EQ(cells(*counted), cells(*held));
        // Its measuring pass reads the rows unsorted and places them by key.
        const Rpt::Renderer::Pages countedPages(*counted, &writer);
        ASSERT_EQ(countedPages.count(), heldPages.count());
        for (int page = 0; page < countedPages.count(); ++page)
            EXPECT_EQ(countedPages.endLine(page), heldPages.endLine(page)) << page;

        // Laid out first: the measuring pass learns the keys.
        const std::shared_ptr<Rpt::Report> laidOut = review::fillReport(keyed);
        const Rpt::Renderer::Pages pages(*laidOut, &writer);
        ASSERT_EQ(pages.count(), heldPages.count());
        for (int page = 0; page < pages.count(); ++page)
            EXPECT_EQ(pages.endLine(page), heldPages.endLine(page)) << page;
        EXPECT_EQ(cells(*laidOut), cells(*held));
        EXPECT_LE(laidOut->rowsHeld(), Rpt::Report::kBlockRows * Rpt::Report::kBlocksHeld);

        // As the preview counts: the pages as the rows come, a few lines at
        // a time; once all are counted they break and end as above.
        const std::shared_ptr<Rpt::Report> shown = review::fillReport(keyed);
        Rpt::Renderer::Pages shownPages(*shown, &writer, Rpt::Renderer::Pages::Counting::AsMeasured);
        shownPages.measurePages(1);
        while (!shownPages.measureMore(1000)) {
        }
        ASSERT_EQ(shownPages.count(), heldPages.count());
        for (int page = 0; page < shownPages.count(); ++page) {
            EXPECT_EQ(shownPages.firstLine(page), heldPages.firstLine(page)) << page;
            EXPECT_EQ(shownPages.endLine(page), heldPages.endLine(page)) << page;
        }
        EXPECT_EQ(cells(*shown), cells(*held));

        if (keyed.streamSql.isEmpty())
            continue;
        // A streaming print knows its first rows, in printing order,
        // without reading the rest.
        const review::KeyedPrintRows rows(keyedQuery(keyed));
        ASSERT_GT(held->rowCount(), 10);
        EXPECT_EQ(rows.knownRows(10), 10);
        EXPECT_FALSE(rows.allKnown());
        const QList<QVariantList> first = rows.read(0, 10);
        ASSERT_EQ(first.size(), 10);
        for (int r = 0; r < 10; ++r)
            EXPECT_EQ(first.at(r), held->rows().at(r)) << r;
        EXPECT_EQ(rows.count(), held->rowCount());
        EXPECT_TRUE(rows.allKnown());

        // By school, past its streamed rows the rest come from one pass of
        // the key query; by ID the stream reads on. Either way the rows
        // already streamed keep their places.
        const review::KeyedPrintRows switched(keyedQuery(keyed, 4));
        EXPECT_EQ(switched.knownRows(3), 3);
        EXPECT_FALSE(switched.allKnown());
        EXPECT_EQ(switched.read(0, 3), held->rows().mid(0, 3));
        EXPECT_EQ(switched.read(0, 10), held->rows().mid(0, 10));
        EXPECT_EQ(switched.allKnown(), !keyed.thaiOrder.isEmpty());
        // Asked past the last row, it knows them all.
        EXPECT_EQ(switched.read(0, held->rowCount() + 1), held->rows());
        EXPECT_TRUE(switched.allKnown());
        EXPECT_EQ(switched.count(), held->rowCount());
    }
}

TEST_F(CheckPrintRowsTest, APreviewWhoseLaterRowsCannotBeHeldStopsItsCountAndSaysSoOnce)
{
    // By school, its first rows streamed; the rest, sorted in memory while
    // the preview counts its pages, find the memory short.
    const review::PrintQuery print =
        review::unitCheckPrint(review::CheckPrint::Sealant, Period::ofMonth(5, 2011), {QString(), true}, ProjectYear);
    const std::shared_ptr<Rpt::Report> report = review::fillReport(print);
    report->setSource(std::make_shared<review::KeyedPrintRows>(keyedQuery(print, 200)));
    frmReportS::setCountBeforeShow(0);
    frmReportS preview;
    preview.Report = report;
    preview.ViewReport();
    ASSERT_FALSE(preview.pagesCounted());
    const int shownPages = preview.pageCount();
    LargeBuffer::failFrom(1);
    const bool told = QTest::qWaitFor([&] { return !boxes().calls().isEmpty(); }, 10000);
    // Told once: the count does not go on trying.
    QTest::qWait(200);
    LargeBuffer::failFrom(0);
    frmReportS::setCountBeforeShow(120);
    ASSERT_TRUE(told);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().calls().first().prompt.contains(LargeBuffer::shortOfMemoryText()));
    EXPECT_GE(preview.pageCount(), shownPages);
}

TEST_F(CheckPrintRowsTest, KeysThatFoundMemoryShortAreToldAndCanBeReadAgain)
{
    // Short at the first rows streamed; by school also at the sort past
    // the rows streamed.
    const struct {
        bool bySchool;
        int shortAt;
    } cases[] = {{true, 0}, {true, 4}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bySchool ? "by school, short at " : "by ID, short at ") + std::to_string(c.shortAt));
        const review::PrintQuery print = review::unitCheckPrint(review::CheckPrint::Sealant, Period::ofMonth(5, 2011),
                                                                {QString(), c.bySchool}, ProjectYear);
        review::PrintQuery plain = print;
        plain.keyCount = 0;
        const std::shared_ptr<Rpt::Report> held = review::fillReport(plain);
        {
            const int shortAt = c.shortAt;
            const review::KeyedPrintRows rows(keyedQuery(print, 4));
            if (shortAt > 0) {
                EXPECT_EQ(rows.knownRows(shortAt), shortAt);
            }
            LargeBuffer::failFrom(1);
            try {
                rows.knownRows(held->rowCount());
                ADD_FAILURE() << "no failure told";
            } catch (const Db::Error& e) {
                EXPECT_EQ(e.message(), LargeBuffer::shortOfMemoryText());
            }
            LargeBuffer::failFrom(0);
            EXPECT_EQ(rows.read(0, held->rowCount() + 1), held->rows());
            EXPECT_EQ(rows.count(), held->rowCount());
        }
    }
}
