/*
 * Prints the same made-up rows twice, once held in the report and once handed over by a RowSource,
 * and expects no difference. The comparison goes from single values and totals through bands and
 * page breaks to the drawn pixels. The source also records how much is asked of it, which shows
 * whether the report really works in blocks.
 */
#include "ProgramFolderFixture.h"

#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/RowSource.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

// Groups by school with a count and a sum, and names long enough to wrap.
const char* kDefinition = R"json({
  "title": "ข้อมูลการเคลือบหลุมร่องฟัน",
  "orientation": "landscape",
  "groups": [ {"field": "School", "label": "โรงเรียน"} ],
  "columns": [
    {"field": "PID", "heading": "เลขบัตรประชาชน", "width": 1.7},
    {"field": "Clinic", "heading": "หน่วยบริการ", "width": 1.2},
    {"field": "Tooth", "heading": "ซี่ฟัน", "width": 0.5, "align": "center", "total": "count"},
    {"field": "Fee", "heading": "ค่าชดเชย", "width": 0.8, "align": "right", "format": "#,##0.00", "total": "sum"},
    {"field": "Day", "heading": "วันที่เคลือบ", "width": 1.1, "align": "center", "format": "date"}
  ]
})json";

// yearRows() fills its rows in this order, and CountingSource reports the same names.
const QStringList kFields{QStringLiteral("PID"), QStringLiteral("School"), QStringLiteral("Clinic"),
                          QStringLiteral("Tooth"), QStringLiteral("Fee"), QStringLiteral("Day")};

// i / 97 gives 31 schools for 3000 rows, the last with 90, so group ends and block ends fall in
// different places. Every eleventh clinic name is long. Fee is 12.345, 13.345 or 14.345, values a
// double can't hold exactly.
QList<QVariantList> yearRows(int n)
{
    QList<QVariantList> rows;
    for (int i = 0; i < n; ++i)
        rows.append({QStringLiteral("3%1").arg(i, 12, 10, QLatin1Char('0')),
                     QStringLiteral("โรงเรียนบ้านหนองบัว %1").arg(i / 97),
                     i % 11 == 0 ? QStringLiteral("โรงพยาบาลส่งเสริมสุขภาพตำบลบ้านหนองบัวทองคำ") : QStringLiteral("รพ.สต."),
                     qint64(16 + i % 4), 12.345 + i % 3, QStringLiteral("2011-0%1-1%2").arg(i % 9 + 1).arg(i % 10)});
    return rows;
}

// Rows handed over a few at a time, scanned in an order of its own, and
// counting what the report asks for.
class CountingSource : public Rpt::RowSource {
public:
    explicit CountingSource(QList<QVariantList> rows)
        : m_rows(std::move(rows))
    {
    }
    QStringList fields() const override { return kFields; }
    int count() const override { return int(m_rows.size()); }
    QList<QVariantList> read(int first, int n) const override
    {
        // The counters note what was asked for, not what was returned: mid() cuts a block short at
        // the end of the rows, but n is added in full.
        widestRead = std::max(widestRead, n);
        rowsRead += n;
        return m_rows.mid(first, n);
    }
    // Back to front, as a database's own order may differ from the
    // printing order, each row named by the place it was read in.
    void scan(const std::function<void(int, const QVariantList&)>& take) const override
    {
        // The first row passed on is the last one printed. With 3000 rows, row 2999 goes out under
        // id 0.
        for (int r = count() - 1; r >= 0; --r)
            take(count() - 1 - r, m_rows.at(r));
    }
    // The inverse of the numbering in scan(), and the two must change together: id 0 gives place
    // 2999, id 2999 gives place 0.
    int place(int id) const override { return count() - 1 - id; }

    // Mutable because read() is const and still has to count.
    mutable int widestRead = 0;
    mutable qint64 rowsRead = 0;

private:
    QList<QVariantList> m_rows;
};

QImage pageImage(const Rpt::Renderer::Pages& pages, int page, const QSize& size)
{
    // The resolution must agree with the 100 set on the writer below, or the drawing would not fit
    // the measured pages.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(100 / 0.0254));
    image.setDotsPerMeterY(qRound(100 / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    pages.paint(p, page);
    return image;
}

class ReportRowSourceTest : public ProgramFolderFixture {};

} // namespace

TEST_F(ReportRowSourceTest, ARowSourcePrintsTheSamePagesAsHeldRowsHoldingAFewBlocks)
{
    const QList<QVariantList> rows = yearRows(3000);
    Rpt::Report held(Rpt::Definition::fromJson(kDefinition));
    held.setRows(kFields, rows);
    Rpt::Report sourced(Rpt::Definition::fromJson(kDefinition));
    auto source = std::make_shared<CountingSource>(rows);
    sourced.setSource(source);

    // Nothing is copied into the report; rows() lists held rows only.
    EXPECT_TRUE(sourced.rows().isEmpty());
    EXPECT_EQ(sourced.fields(), kFields);
    EXPECT_EQ(sourced.rowCount(), 3000);
    EXPECT_EQ(sourced.value(2999, QStringLiteral("pid")), held.value(2999, QStringLiteral("PID")));
    // Adding doubles in another order can change the last bits, so the sums are compared with a
    // small tolerance.
    EXPECT_DOUBLE_EQ(sourced.total(QStringLiteral("Fee")), held.total(QStringLiteral("Fee")));

    const QList<Rpt::Band> expected = held.bands();
    const QList<Rpt::Band> got = sourced.bands();
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got.at(i).kind, expected.at(i).kind) << i;
        EXPECT_EQ(got.at(i).text, expected.at(i).text) << i;
        EXPECT_EQ(got.at(i).cells, expected.at(i).cells) << i;
    }

    QPdfWriter writer(path(QStringLiteral("measure.pdf")));
    // One writer with the layout of the held report measures both, so a difference in breaks can
    // only come from the rows.
    writer.setPageLayout(Rpt::Renderer::pageLayout(held));
    writer.setResolution(100);
    const QSize size(writer.width(), writer.height());
    const Rpt::Renderer::Pages heldPages(held, &writer);
    const Rpt::Renderer::Pages sourcedPages(sourced, &writer);
    ASSERT_EQ(sourcedPages.count(), heldPages.count());
    // Pages 17 and 18 are drawn below, so the report has to be long enough to have them.
    ASSERT_GT(heldPages.count(), 40);
    for (int page = 0; page < heldPages.count(); ++page) {
        EXPECT_EQ(sourcedPages.firstLine(page), heldPages.firstLine(page)) << page;
        EXPECT_EQ(sourcedPages.endLine(page), heldPages.endLine(page)) << page;
    }
    const int bound = Rpt::Report::kBlockRows * Rpt::Report::kBlocksHeld;
    // The jumps from the last page to the first and back into the middle ask for rows far apart.
    // The limit is checked after each page, since a single check at the end could miss a peak.
    for (int page : {heldPages.count() - 1, 0, 17, 18, 3, heldPages.count() / 2}) {
        EXPECT_TRUE(pageImage(sourcedPages, page, size) == pageImage(heldPages, page, size)) << page;
        EXPECT_LE(sourced.rowsHeld(), bound) << page;
    }
    EXPECT_LE(source->widestRead, Rpt::Report::kBlockRows);
    // Without this the limits above would also pass for a report that did not touch its source.
    EXPECT_GT(source->rowsRead, 0);
}

TEST_F(ReportRowSourceTest, AnEmptySourcePrintsNoData)
{
    Rpt::Report report(Rpt::Definition::fromJson(kDefinition));
    report.setSource(std::make_shared<CountingSource>(QList<QVariantList>{}));
    const QList<Rpt::Band> bands = report.bands();
    // A single band means that no group heading and no total of zero is printed either.
    ASSERT_EQ(bands.size(), 1);
    EXPECT_EQ(bands.at(0).kind, Rpt::Band::NoData);
}
