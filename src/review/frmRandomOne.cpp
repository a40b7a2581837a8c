/*
 * Supplies the parts of a sample draw that depend on this window: choosing the unit, laying out
 * the grid, listing the children and reporting an empty month. The constructor passes its controls
 * and m_draw to the base class, and the overrides here read their results back from m_draw.
 * FillCupCombo keeps the unit codes in list order, and choosePlace turns the selected position
 * back into a code.
 */
#include "review/frmRandomOne.h"
#include "ui_frmRandomOne.h"

#include "platform/MessageBox.h"
#include "review/CheckWindowSupport.h"
#include "review/RetentionTables.h"
#include "shell/UnitPicker.h"

using namespace review;

namespace {

// A null flag gives a blank cell, so it stays distinct from a stored 0.
QString flagText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

frmRandomOne::frmRandomOne(QWidget* parent)
    : DrawWindow(parent)
    , ui(std::make_unique<Ui::frmRandomOne>())
{
    ui->setupUi(this);
    // With no free typing, currentIndex() alone tells choosePlace which unit is meant.
    for (QComboBox* box : {ui->cmbCUP, ui->cmbStartMonth, ui->cmbStartYear})
        box->setEditable(false);
    // Called from the body because ui and m_draw are members, which do not exist yet while the
    // base class is being constructed.
    startDraw(controlsOf(*ui), m_draw, QStringLiteral("RandomOne"));
    Form_Load();
}

frmRandomOne::~frmRandomOne() = default;

QSize frmRandomOne::sizeHint() const
{
    return {1000, 600};
}

void frmRandomOne::Form_Load()
{
    FillCupCombo();
    layOutGrid();
    // The left-out line has its room from the start, so that nothing moves
    // when a draw shows it.
    QSizePolicy keep = ui->lblLeftOut->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ui->lblLeftOut->setSizePolicy(keep);
    ui->lblLeftOut->setMinimumHeight(ui->lblLeftOut->fontMetrics().height());
    ui->lblLeftOut->setHidden(true);
    ui->middleLayout->setAlignment(ui->buttonLayout, Qt::AlignTop);
    RetentionTables::ensure();
}

void frmRandomOne::FillCupCombo()
{
    m_cupCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    // Nothing is preselected, so choosePlace refuses until the user has picked a unit.
    ui->cmbCUP->setCurrentIndex(-1);
}

bool frmRandomOne::choosePlace(DrawKey& key)
{
    const int unit = ui->cmbCUP->currentIndex();
    if (unit < 0 || unit >= m_cupCodes.size()) {
        // The grid keeps the last sample, but it is no longer the request's.
        ui->cmdRandomSave->setEnabled(false);
        refuse(QStringLiteral("กรุณาเลือก CUP ที่ต้องการสุ่มตัวอย่างข้อมูล                "));
        return false;
    }
    // The key is filled in only after the check, so a refusal leaves it untouched.
    key.cupCode = m_cupCodes.at(unit).CupCode;
    key.cupName = ui->cmbCUP->currentText();
    return true;
}

// The column order must match the cells built in showListed: eight details first, then the tooth
// flags in the order of c.molars. PID, telephone and sealing date have formatters here, so
// showListed passes them on as they are.
void frmRandomOne::layOutGrid()
{
    const auto plain = [](const QString& header, int width) { return ReviewColumn{header, width, {}}; };
    QList<ReviewColumn> columns{
        {QStringLiteral("PID"), 1750, [](const QVariant& v) { return shownPid(v.toString()); }},
        plain(QStringLiteral("ชื่อนักเรียน"), 1500),
        plain(QStringLiteral("โรงเรียน"), 1400),
        plain(QStringLiteral("โทรศัพท์(โรงเรียน)"), 1300),
        plain(QStringLiteral("ผู้ปกครอง"), 1300),
        {QStringLiteral("โทรศัพท์"), 1300, [](const QVariant& v) { return shownPhone(v.toString()); }},
        plain(QStringLiteral("หน่วยบริการ"), 1300),
        {QStringLiteral("วันที่เคลือบ"), 1600, [](const QVariant& v) { return shownDate(v); }},
    };
    for (const char* tooth : {"16", "26", "36", "46", "17", "27", "37", "47"})
        columns.append(plain(QLatin1String(tooth), 300));
    ui->MSFlexGridRandom->setColumns(columns, 800);
}

void frmRandomOne::reportNoPopulation()
{
    // The number boxes keep the figures of the last month that had children.
    showLeftOut();
    QString text = QStringLiteral("ไม่พบข้อมูลของการเคลือบหลุมร่องฟันในเดือนที่คุณเลือก กรุณาเลือกใหม่อีกครั้ง");
    if (m_draw.leftOutCount() > 0)
        text += QStringLiteral("\r\n") + m_draw.leftOutNote();
    Msg::box(text, Msg::OKOnly | Msg::Information, QStringLiteral("ไม่พบข้อมูล"));
}

void frmRandomOne::showLeftOut()
{
    ui->lblLeftOut->setText(m_draw.leftOutNote());
    ui->lblLeftOut->setHidden(m_draw.leftOutCount() == 0);
}

void frmRandomOne::showListed()
{
    showLeftOut();
    QList<QVariantList> rows;
    rows.reserve(m_draw.listed().size());
    for (const RetentionChild& c : m_draw.listed()) {
        QVariantList row{c.patientPid, c.patientName, c.school,     c.schoolPhone,
                         c.parentName, c.patientPhone, c.clinicName, c.sealingDate};
        // The flags follow the eight details, so the first one lands under the heading 16.
        for (const QVariant& flag : c.molars)
            row.append(flagText(flag));
        rows.append(row);
    }
    ui->MSFlexGridRandom->showRows(std::move(rows));
}
