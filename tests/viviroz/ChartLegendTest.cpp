#include "ProgramFolderFixture.h"

#include "platform/Clock.h"
#include "viviroz/frmEditDataUpdate.h"
#include "viviroz/frmViviroz.h"

#include <QGroupBox>
#include <QLabel>

namespace {

// The legend beside a window's chart: its caption and tooltip, then each
// line with its tooltip.
QStringList legendOf(const QWidget& window)
{
    const auto* first = window.findChild<QLabel*>(QStringLiteral("lblLegend_1"));
    if (!first)
        return {QStringLiteral("<no legend>")};
    const auto* frame = qobject_cast<const QGroupBox*>(first->parentWidget());
    QStringList out{frame ? frame->title() + QLatin1Char('|') + frame->toolTip() : QStringLiteral("<no frame>")};
    for (int i = 1; i <= 9; ++i) {
        const auto* line = window.findChild<QLabel*>(QStringLiteral("lblLegend_%1").arg(i));
        out << (line ? line->text() + QLatin1Char('|') + line->toolTip() : QStringLiteral("<missing>"));
    }
    return out;
}

class ChartLegendTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        Clock::setFixed(QDateTime(QDate(2011, 7, 15), QTime(9, 30)));
    }
};

} // namespace

// The unit's window and the office's explain the chart's codes alike; code
// 6 (G for a primary tooth) is white-spot caries, the finding a molar may
// still be sealed with.
TEST_F(ChartLegendTest, BothChartWindowsShowOneLegend)
{
    const frmViviroz unit;
    const frmEditDataUpdate office;
    const QStringList legend = legendOf(unit);
    const auto text = [](const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); };
    EXPECT_EQ(text(legendOf(office)), text(legend));
    ASSERT_EQ(legend.size(), 10);
    EXPECT_EQ(text({legend[0], legend[7], legend[9]}),
              text({QStringLiteral("การลงรหัส|ฟันน้ำนมใช้รหัสที่เป็นตัวอักษร  ฟันแท้ใช้รหัสที่เป็นตัวเลข"),
                    QStringLiteral("G  6      ผุเริ่มแรก (White Spot caries)|White Spot Initial Caries"),
                    QStringLiteral(" -  9      อื่นๆไม่นับรวม (Excluded)|")}));
}
