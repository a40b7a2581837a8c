/*
 * Checks how a report is cut into pages and drawn. Reports are built from made-up rows, measured
 * by Renderer::Pages against a QPdfWriter, and then judged by line ranges, by page images or by
 * the text read back from a PDF. The writer's layout and resolution must be set before Pages is
 * built, since the breaks depend on them. Pages can be counted at once or as they are measured,
 * and both ways must give the same breaks.
 */
#include "PdfText.h"
#include "ProgramFolderFixture.h"

#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

namespace {

// A narrow count column and a group per school, as the year's prints have.
const char* kSealants = R"json({
  "title": "ข้อมูลการเคลือบหลุมร่องฟัน",
  "orientation": "landscape",
  "groups": [ {"field": "School", "label": "โรงเรียน"} ],
  "columns": [
    {"field": "PID", "heading": "เลขบัตรประชาชน", "width": 1.7},
    {"field": "Name", "heading": "ชื่อ - สกุล", "width": 2.1},
    {"field": "Clinic", "heading": "หน่วยบริการ", "width": 1.2},
    {"field": "Tooth", "heading": "ซี่ฟัน", "width": 0.3, "align": "center", "total": "count"},
    {"field": "Day", "heading": "วันที่เคลือบ", "width": 1.1, "align": "center", "format": "date"}
  ],
  "totalLabel": "รวม (ซี่)"
})json";

// row() must give its values in this order, which is not the order of the printed columns. Index 3
// is Clinic, which a later test overwrites by number.
const QStringList kFields{QStringLiteral("PID"), QStringLiteral("Name"), QStringLiteral("School"),
                          QStringLiteral("Clinic"), QStringLiteral("Tooth"), QStringLiteral("Day")};

// The number is a 3 followed by i padded to twelve digits, so i = 5 gives 3000000000005. Month
// runs from 01 to 09 and day from 10 to 19, so each date is valid: i = 12 gives 2011-04-12.
QVariantList row(int i, const QString& school)
{
    // Every seventh clinic name is long enough to wrap to three lines.
    return {QStringLiteral("3%1").arg(i, 12, 10, QLatin1Char('0')), QStringLiteral("ด.ช. สมชาย ใจดี %1").arg(i), school,
            i % 7 == 0 ? QStringLiteral("โรงพยาบาลส่งเสริมสุขภาพตำบลบ้านหนองบัวทองคำ") : QStringLiteral("รพ.สต."),
            QStringLiteral("16"), QStringLiteral("2011-0%1-1%2").arg(i % 9 + 1).arg(i % 10)};
}

class ReportPagesTest : public ProgramFolderFixture {
protected:
    // The image is given 100 dots per inch, written as dots per metre, to match the writer the
    // pages were measured with. It is filled first because a new QImage holds undefined pixels,
    // which would spoil the comparison of two images.
    QImage pageImage(const Rpt::Renderer::Pages& pages, int page, const QSize& size)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(100 / 0.0254));
        image.setDotsPerMeterY(qRound(100 / 0.0254));
        image.fill(Qt::white);
        QPainter p(&image);
        pages.paint(p, page);
        return image;
    }
};

} // namespace

TEST_F(ReportPagesTest, APageDrawnAloneIsThePageDrawnInItsRun)
{
    Rpt::Report report(Rpt::Definition::fromJson(kSealants));
    QList<QVariantList> rows;
    // i / 90 makes five schools, the first four with 90 rows and the last with 40, so groups run
    // across page ends.
    for (int i = 0; i < 400; ++i)
        rows.append(row(i, QStringLiteral("โรงเรียนบ้านหนองบัว %1").arg(i / 90)));
    report.setRows(kFields, rows);
    QPdfWriter writer(path(QStringLiteral("measure.pdf")));
    writer.setPageLayout(Rpt::Renderer::pageLayout(report));
    writer.setResolution(100);
    // The size in pixels follows from both the page layout and the resolution, so it is read after
    // they are set.
    const QSize size(writer.width(), writer.height());

    const Rpt::Renderer::Pages inOrder(report, &writer);
    // More than five pages are needed for the fixed page numbers 3 and 4 below to exist.
    ASSERT_GT(inOrder.count(), 5);
    QList<QImage> run;
    for (int page = 0; page < inOrder.count(); ++page)
        run.append(pageImage(inOrder, page, size));
    // Fresh pages, drawn from the back and skipping about, as a viewer does.
    const Rpt::Renderer::Pages leafed(report, &writer);
    EXPECT_EQ(leafed.count(), inOrder.count());
    // Drawing a page must not rely on an earlier page having been drawn. Starting with the last
    // page of a fresh object would show a missing running heading or any other state carried
    // along.
    for (int page : {inOrder.count() - 1, 3, 0, 4})
        EXPECT_TRUE(pageImage(leafed, page, size) == run.at(page)) << page;
}

TEST_F(ReportPagesTest, PagesBreakByHeightAndNeverLeaveAGroupHeadingAtTheFoot)
{
    // Groups of every size from 1 to 30 rows move the headings through every
    // place on a page; the wrapped clinic names make lines of two heights.
    Rpt::Report report(Rpt::Definition::fromJson(kSealants));
    QList<QVariantList> rows;
    int n = 0;
    for (int group = 1; group <= 30; ++group)
        for (int i = 0; i < group; ++i, ++n)
            rows.append(row(n, QStringLiteral("โรงเรียน %1").arg(group)));
    report.setRows(kFields, rows);
    QPdfWriter writer(path(QStringLiteral("measure.pdf")));
    writer.setPageLayout(Rpt::Renderer::pageLayout(report));
    writer.setResolution(300);
    const Rpt::Renderer::Pages pages(report, &writer);
    // The page ranges are positions in this list, which holds headings, rows and totals in
    // printing order.
    const Rpt::Lines lines = report.lines();
    ASSERT_GT(pages.count(), 5);
    int next = 0;
    int wrapped = 0;
    for (int page = 0; page < pages.count(); ++page) {
        EXPECT_EQ(pages.firstLine(page), next) << page; // nothing lost or printed twice
        next = pages.endLine(page);
        // An empty page would stop the walk from advancing, and the next check reads the entry at
        // next - 1, so this one has to be fatal.
        ASSERT_GT(next, pages.firstLine(page));
        EXPECT_NE(lines.entries.at(next - 1).kind, Rpt::Band::GroupHeader) << "heading alone at the foot of " << page;
        int tall = 0;
        // A row is tall when its number is a multiple of 7, the same rule by which row() gives out
        // the long clinic name.
        for (int line = pages.firstLine(page); line < next; ++line)
            tall += lines.entries.at(line).kind == Rpt::Band::Detail && lines.entries.at(line).index % 7 == 0;
        wrapped += tall;
    }
    EXPECT_EQ(next, lines.size());
    // The groups add up to 1 + 2 + ... + 30 = 465 rows. Multiples of 7 from 0 to 464 number (465 +
    // 6) / 7 = 67, the first row being one of them.
    EXPECT_EQ(wrapped, (n + 6) / 7);
    // A page of wrapped lines holds fewer rows than one of single lines.
    Rpt::Report plain(Rpt::Definition::fromJson(kSealants));
    QList<QVariantList> short_;
    for (int i = 0; i < n; ++i) {
        QVariantList r = rows.at(i);
        // Only the clinic name changes, so row height alone can account for the difference in
        // pages.
        r[3] = QStringLiteral("รพ.สต.");
        short_.append(r);
    }
    plain.setRows(kFields, short_);
    EXPECT_LT(Rpt::Renderer::Pages(plain, &writer).count(), pages.count());
}

TEST_F(ReportPagesTest, ATotalWiderThanItsColumnPrintsWhole)
{
    Rpt::Report report(Rpt::Definition::fromJson(kSealants));
    QList<QVariantList> rows;
    // The Tooth column counts its rows, so 12,345 of them give a total of six characters in a
    // column of width 0.3.
    for (int i = 0; i < 12345; ++i)
        rows.append(row(i, QStringLiteral("โรงเรียนเดียว")));
    report.setRows(kFields, rows);
    const QString file = path(QStringLiteral("total.pdf"));
    ASSERT_TRUE(Rpt::Renderer::writePdf(report, file));
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("12,345"))) << text.right(400).toStdString();
    // U+2026 is the ellipsis, the sign of shortened text. It also stands in for a page count not
    // yet known, so a finished PDF must be free of it on both grounds.
    EXPECT_FALSE(text.contains(QChar(0x2026)));
}

namespace {

// The text of one page as drawn, read back from a PDF of that page alone.
QString drawnText(const Rpt::Report& report, const Rpt::Renderer::Pages& pages, int page, const QString& file)
{
    {
        // The inner scope ends the painter and then the writer, so the file is complete before it
        // is read. The resolution must be the 300 that the callers measured their pages with.
        QPdfWriter writer(file);
        writer.setPageLayout(Rpt::Renderer::pageLayout(report));
        writer.setResolution(300);
        QPainter p(&writer);
        pages.paint(p, page);
    }
    return pdfText(file);
}

} // namespace

TEST_F(ReportPagesTest, PagesCountedAsMeasuredShowTheFirstPageBeforeTheCountAndBreakAsCountedAtOnce)
{
    Rpt::Report report(Rpt::Definition::fromJson(kSealants));
    QList<QVariantList> rows;
    for (int group = 1, n = 0; group <= 30; ++group)
        for (int i = 0; i < group; ++i, ++n)
            rows.append(row(n, QStringLiteral("โรงเรียน %1").arg(group)));
    report.setRows(kFields, rows);
    QPdfWriter writer(path(QStringLiteral("measure.pdf")));
    writer.setPageLayout(Rpt::Renderer::pageLayout(report));
    writer.setResolution(300);
    const Rpt::Renderer::Pages whole(report, &writer);
    const int n = whole.count();
    ASSERT_GT(n, 5);
    EXPECT_TRUE(whole.counted());

    // With AsMeasured the constructor leaves the pages unmeasured: count() is 0 until
    // measurePages() or measureMore() is called, and it is not the final number until counted() is
    // true.
    Rpt::Renderer::Pages growing(report, &writer, Rpt::Renderer::Pages::Counting::AsMeasured);
    EXPECT_EQ(growing.count(), 0);
    EXPECT_FALSE(growing.counted());
    growing.measurePages(1);
    ASSERT_EQ(growing.count(), 1);
    EXPECT_FALSE(growing.counted());
    // Page 1 is there, not yet knowing how many follow.
    QString text = baseLetters(drawnText(report, growing, 0, path(QStringLiteral("first.pdf"))));
    // Both sides go through baseLetters(), so the Thai text is compared in the same reduced form.
    EXPECT_TRUE(text.contains(baseLetters(QStringLiteral("หน้า 1/")) + QChar(0x2026))) << text.right(200).toStdString();
    EXPECT_FALSE(text.contains(baseLetters(QStringLiteral("หน้า 1/%1").arg(n))));

    int steps = 0;
    // measureMore() returns true once all pages are counted. The step limit turns a count that
    // makes no progress into a failed test instead of an endless loop.
    while (!growing.measureMore(0) && steps < 100000)
        ++steps;
    ASSERT_TRUE(growing.counted());
    // Fatal, because the loop below uses page numbers of one object to index the other.
    ASSERT_EQ(growing.count(), n);
    for (int page = 0; page < n; ++page) {
        EXPECT_EQ(growing.firstLine(page), whole.firstLine(page)) << page;
        EXPECT_EQ(growing.endLine(page), whole.endLine(page)) << page;
    }
    // Counted, every page carries the number of pages.
    for (int page : {0, n - 1}) {
        text = baseLetters(drawnText(report, growing, page, path(QStringLiteral("counted.pdf"))));
        EXPECT_TRUE(text.contains(baseLetters(QStringLiteral("หน้า %1/%2").arg(page + 1).arg(n))))
            << text.right(200).toStdString();
        EXPECT_FALSE(text.contains(QChar(0x2026)));
    }
}

TEST_F(ReportPagesTest, AReportWithoutRowsIsOnePageCountedAtOnceEitherWay)
{
    Rpt::Report report(Rpt::Definition::fromJson(kSealants));
    report.setRows(kFields, {});
    QPdfWriter writer(path(QStringLiteral("empty.pdf")));
    writer.setPageLayout(Rpt::Renderer::pageLayout(report));
    Rpt::Renderer::Pages growing(report, &writer, Rpt::Renderer::Pages::Counting::AsMeasured);
    // Two pages are asked for but only one exists. The count must finish there, with the page that
    // says there is no data.
    growing.measurePages(2);
    EXPECT_TRUE(growing.counted());
    EXPECT_EQ(growing.count(), 1);
}
