/*
 * Supplies the single-unit side of a draw whose common flow lies in DrawWindow: the unit list, the
 * key of the chosen unit, the grid's columns and its rows. The rows come from m_draw, which the
 * constructor hands to startDraw.
 */
#include "review/frmRandom.h"
#include "ui_frmRandom.h"

#include "review/CheckWindowSupport.h"
#include "shell/UnitPicker.h"

using namespace review;

frmRandom::frmRandom(QWidget* parent)
    : DrawWindow(parent)
    , ui(std::make_unique<Ui::frmRandom>())
{
    ui->setupUi(this);
    // Runs after setupUi, which creates the controls passed here.
    startDraw(controlsWithRangeOf(*ui), m_draw, QStringLiteral("Random"));
    Form_Load();
}

frmRandom::~frmRandom() = default;

void frmRandom::Form_Load()
{
    FillCupCombo();
    layOutGrid();
    ensureRandomCupTable();
}

void frmRandom::FillCupCombo()
{
    m_cupCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    ui->cmbCUP->setCurrentIndex(-1);
}

bool frmRandom::choosePlace(DrawKey& key)
{
    const int unit = ui->cmbCUP->currentIndex();
    // The combo's position is the index into m_cupCodes, so neither may be refilled or sorted
    // alone. With nothing chosen the index is -1 and the key stays untouched.
    if (unit < 0 || unit >= m_cupCodes.size()) {
        refuse(QStringLiteral("กรุณาเลือก CUP ที่ต้องการสุ่มตัวอย่างข้อมูล                "));
        return false;
    }
    key.cupCode = m_cupCodes.at(unit).CupCode;
    key.cupName = ui->cmbCUP->currentText();
    return true;
}

void frmRandom::layOutGrid()
{
    const auto plain = [](const char* header, int width) { return ReviewColumn{QString::fromUtf8(header), width, {}}; };
    ui->MSFlexGridRandom->setColumns({
        plain("PID", 1750),
        plain("ชื่อนักเรียน", 1500),
        plain("ซี่ฟัน", 800),
        plain("โรงเรียน", 1400),
        plain("โทรศัพท์(โรงเรียน)", 1300),
        plain("ผู้ปกครอง", 1300),
        plain("โทรศัพท์", 1300),
        plain("หน่วยบริการ", 1300),
        plain("วันที่เคลือบ", 1600),
    });
}

void frmRandom::showListed()
{
    QList<QVariantList> rows;
    rows.reserve(m_draw.listed().size());
    // The cells must follow the column order of layOutGrid. The patient's phone goes through
    // shownPhone, the school's is shown as it is.
    for (const SealedTooth& t : m_draw.listed())
        rows.append(QVariantList{shownPid(t.patientPid), t.patientName, t.toothNumber, t.school, t.schoolPhone,
                                 t.parentName, shownPhone(t.patientPhone), t.clinicName, shownDate(t.sealingDate)});
    ui->MSFlexGridRandom->showRows(std::move(rows));
}
