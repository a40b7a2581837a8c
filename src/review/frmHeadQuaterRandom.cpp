/*
 * Supplies the province-wide side of a draw whose common flow lies in DrawWindow: the list of
 * provinces, the key of the chosen one, the grid's columns and its rows. The constructor hands the
 * controls and m_draw to startDraw and then fills the window. The combo and m_provinceCodes run in
 * parallel, and the chosen position links a name to its code.
 */
#include "review/frmHeadQuaterRandom.h"
#include "ui_frmHeadQuaterRandom.h"

#include "platform/Database.h"
#include "review/CheckWindowSupport.h"
#include "shell/ProgramState.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace review;

frmHeadQuaterRandom::frmHeadQuaterRandom(QWidget* parent)
    : DrawWindow(parent)
    , ui(std::make_unique<Ui::frmHeadQuaterRandom>())
{
    ui->setupUi(this);
    // This has to wait for the constructor's body: the base class is built before ui and m_draw
    // exist, and the controls exist only after setupUi.
    startDraw(controlsWithRangeOf(*ui), m_draw, QStringLiteral("RandomGlobalNew"));
    // Every change of the typed text completes, a deletion included.
    ui->cmbCUP->setSkipAfterDeletion(false);
    Form_Load();
}

frmHeadQuaterRandom::~frmHeadQuaterRandom() = default;

void frmHeadQuaterRandom::Form_Load()
{
    FillProvinceCombo();
    layOutGrid();
    ensureRandomCupTable();
}

void frmHeadQuaterRandom::FillProvinceCombo()
{
    ui->cmbCUP->clear();
    m_provinceCodes.clear();
    try {
        QSqlQuery q(Db::connection(SystemConfigConnection));
        // DISTINCT covers the pair of code and name, so a code stored under two spellings gives
        // two entries.
        if (!q.exec(QStringLiteral("SELECT DISTINCT Province, Province_Name FROM CupDetail "
                                   "ORDER BY Province_Name COLLATE THAI, Province")))
            throw Db::Error(q.lastError().text());
        // The first item added to an empty combo becomes current; the blocker keeps that from
        // being signalled while the codes are still being filled.
        QSignalBlocker block(ui->cmbCUP);
        while (q.next()) {
            ui->cmbCUP->addItem(q.value(1).toString());
            m_provinceCodes.append(q.value(0).toString().left(4));
        }
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
    }
    // Undoes that automatic choice. After a database error the list is empty, and choosePlace then
    // refuses.
    ui->cmbCUP->setCurrentIndex(-1);
    ui->cmbCUP->setEditText(QString());
}

bool frmHeadQuaterRandom::choosePlace(DrawKey& key)
{
    // A typed text that names no province chooses none.
    const int province = ui->cmbCUP->currentIndex();
    // The box can be typed in, so its index may still point at an earlier province while the text
    // says something else; both must agree.
    if (province < 0 || province >= m_provinceCodes.size()
        || ui->cmbCUP->currentText() != ui->cmbCUP->itemText(province)) {
        refuse(QStringLiteral("กรุณาเลือกจังหวัดที่ต้องการสุ่มตัวอย่างข้อมูล                "));
        return false;
    }
    key.cupCode = m_provinceCodes.at(province);
    key.cupName = ui->cmbCUP->itemText(province);
    return true;
}

void frmHeadQuaterRandom::layOutGrid()
{
    const auto plain = [](const char* header, int width) { return ReviewColumn{QString::fromUtf8(header), width, {}}; };
    ui->MSFlexGridRandom->setColumns({
        plain("PID", 1750),
        plain("ชื่อนักเรียน", 1500),
        plain("ซี่ฟัน", 600),
        plain("โรงเรียน", 1400),
        plain("ผู้ปกครอง", 1300),
        plain("โทรศัพท์", 1200),
        plain("หน่วยบริการ", 1300),
        plain("วันที่เคลือบ", 1450),
    });
}

void frmHeadQuaterRandom::showListed()
{
    QList<QVariantList> cells;
    cells.reserve(m_draw.listed().size());
    // The cell order must match the columns of layOutGrid. The phone is shown as listed, since
    // this draw already holds it masked.
    for (const SealedTooth& t : m_draw.listed())
        cells.append(QVariantList{shownPid(t.patientPid), t.patientName, t.toothNumber, t.school, t.parentName,
                                  t.patientPhone, t.clinicName, shownDate(t.sealingDate)});
    ui->MSFlexGridRandom->showRows(std::move(cells));
}
