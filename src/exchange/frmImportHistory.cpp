/*
 * Lists past file imports for one unit or for all units, spread over the pages of a tab widget,
 * with totals beside them. The constructor sets up the grids and labels and fills the unit box;
 * each check then validates the choice, queries the database, fits the number of pages to the
 * result and fills them. m_grids holds the grids in page order, and m_unitCodes follows the
 * entries of the unit box. Both are indexed by position, so their order must not change on its
 * own.
 */
#include "exchange/frmImportHistory.h"
#include "ui_frmImportHistory.h"
#include "shell/WindowRegistry.h"

#include "exchange/ImportHistoryListing.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/SharedRoutines.h"
#include "shell/UnitPicker.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QVBoxLayout>

using exchange::ImportHistoryListing;

namespace {

// Divisor for the column widths, which the listing gives in twips: 1500 twips become 100 pixels.
const int kTwipsPerPixel = 15;

void remember(int answer)
{
    MsgResult = QString::number(answer);
}

} // namespace

frmImportHistory::frmImportHistory(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmImportHistory>())
{
    ui->setupUi(this);
    // The group makes the two options exclude each other, so at most one of them is checked when
    // cmdCheck_Click reads them.
    auto* choice = new QButtonGroup(this);
    choice->addButton(ui->optShow_0, 0);
    choice->addButton(ui->optShow_1, 1);
    // The list order is the page order: entry 0 takes the listing's first page, and resetGrids
    // adds and removes at the end only.
    m_grids = {ui->MSFlexGridShow_0, ui->MSFlexGridShow_1, ui->MSFlexGridShow_2, ui->MSFlexGridShow_3,
               ui->MSFlexGridShow_4};
    for (QTableWidget* g : m_grids)
        setUpGrid(g);
    // Each total says what it adds up.
    const std::pair<QLabel*, QLabel*> totalLabels[ImportHistoryListing::KindCount] = {
        {ui->lblAll, ui->lblAllUnit},   {ui->lblAll1, ui->lblAll1Unit}, {ui->lblAll2, ui->lblAll2Unit},
        {ui->lblAll3, ui->lblAll3Unit}, {ui->lblAll4, ui->lblAll4Unit}, {ui->lblAll5, ui->lblAll5Unit},
        {ui->lblAll6, ui->lblAll6Unit}};
    for (int k = 0; k < ImportHistoryListing::KindCount; ++k) {
        totalLabels[k].first->setText(ImportHistoryListing::kindTexts(k).totalLabel);
        totalLabels[k].second->setText(ImportHistoryListing::kindTexts(k).unit);
    }

    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmImportHistory::cmdCheck_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmImportHistory::cmdExit_Click);
    Form_Load();
}

frmImportHistory::~frmImportHistory() = default;

void frmImportHistory::Form_Load()
{
    if (!WindowRegistry::subWindowOf(this))
        CenterForm(this);
    try {
        FillCupCombo();
    } catch (const Db::Error& e) {
        // Caught here because Form_Load runs inside the constructor; the window still opens, with
        // the fault reported.
        showError(e.message());
    }
}

void frmImportHistory::FillCupCombo()
{
    m_unitCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    // No unit is preselected, so a listing for one unit needs a deliberate choice.
    ui->cmbCUP->setCurrentIndex(-1);
}

QTableWidget* frmImportHistory::grid(int page) const
{
    // An index outside the present pages gives null, so callers must test the result; the count
    // changes with each listing.
    return page >= 0 && page < m_grids.size() ? m_grids.at(page) : nullptr;
}

int frmImportHistory::pageCount() const
{
    return int(m_grids.size());
}

void frmImportHistory::setUpGrid(QTableWidget* g)
{
    g->verticalHeader()->hide();
    // clear() also drops the headings, so they are set again below, once the column count is
    // known.
    g->clear();
    g->setRowCount(0);
    g->setColumnCount(ImportHistoryListing::kColumns);
    g->setHorizontalHeaderLabels(ImportHistoryListing::headings());
    const QVector<int> widths = ImportHistoryListing::widthsInTwips();
    for (int c = 0; c < widths.size(); ++c)
        g->setColumnWidth(c, widths.at(c) / kTwipsPerPixel);
}

void frmImportHistory::resetGrids(int pages)
{
    // Pages beyond the fifth are made for a listing that needs them and
    // removed again when a later listing is shorter.
    while (m_grids.size() > qMax(pages, ImportHistoryListing::kMinimumPages)) {
        // Taken from the list before its page is deleted, so m_grids never keeps a pointer to a
        // dead grid. With seven grids and a listing of six pages, one is dropped.
        QTableWidget* g = m_grids.takeLast();
        const int tab = ui->SSTab1->indexOf(g->parentWidget());
        QWidget* page = ui->SSTab1->widget(tab);
        ui->SSTab1->removeTab(tab);
        // removeTab does not delete the page; deleting it also deletes the grid, its child.
        delete page;
    }
    while (m_grids.size() < pages) {
        const int index = int(m_grids.size());
        // Made without a parent, since addTab below takes ownership of it.
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tabPage_%1").arg(index));
        auto* layout = new QVBoxLayout(page);
        auto* g = new QTableWidget(page);
        g->setObjectName(QStringLiteral("MSFlexGridShow_%1").arg(index));
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        layout->addWidget(g);
        ui->SSTab1->addTab(page, ImportHistoryListing::pageCaption(index));
        m_grids.append(g);
    }
    // Kept pages are emptied too, so no row of an earlier listing remains.
    for (QTableWidget* g : m_grids)
        setUpGrid(g);
}

void frmImportHistory::showError(const QString& description)
{
    remember(Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น") + QStringLiteral("\r\n") + description,
                      Msg::OKOnly | Msg::Critical));
}

void frmImportHistory::cmdCheck_Click()
{
    const bool all = ui->optShow_0->isChecked();
    const bool one = ui->optShow_1->isChecked();
    const int index = UnitPicker::listIndex(ui->cmbCUP);
    // A list index beyond m_unitCodes is passed as -1. The at(index) below relies on choiceRefusal
    // turning down a single unit without a valid index.
    const QString refusal = ImportHistoryListing::choiceRefusal(
        all, one, index >= 0 && index < m_unitCodes.size() ? index : -1);
    if (!refusal.isEmpty()) {
        remember(Msg::box(refusal, Msg::OKOnly | Msg::Information, QStringLiteral("คำเตือน")));
        return;
    }
    // Left empty for all units; list and count get the same value, so the rows and the counts
    // cover the same choice.
    std::optional<QString> unitCode;
    if (one)
        unitCode = m_unitCodes.at(index).CupCode;

    ImportHistoryListing::Listing listing;
    ImportHistoryListing::Counts counts;
    try {
        ImportHistoryListing history(Db::connection(SystemConfigConnection));
        // Must come before list and count, so that both read the unit codes as rewritten.
        history.rewriteUnitCodes();
        listing = history.list(unitCode);
        if (listing.rowCount > 0)
            counts = history.count(unitCode);
    } catch (const Db::Error& e) {
        // After a fault the pages are emptied, so an earlier listing does not stand as the answer
        // to this check.
        resetGrids(ImportHistoryListing::kMinimumPages);
        showError(e.message());
        return;
    }

    // From here on there are at least as many grids as listing pages, which the m_grids.at(p)
    // below depends on.
    resetGrids(int(listing.pages.size()));
    if (listing.rowCount == 0) {
        remember(Msg::box(ImportHistoryListing::noResultMessage(ui->cmbCUP->currentText()),
                          Msg::OKOnly | Msg::Information, QStringLiteral("ผลการค้นหา")));
        return;
    }
    for (int p = 0; p < listing.pages.size(); ++p) {
        QTableWidget* g = m_grids.at(p);
        const QVector<ImportHistoryListing::Row>& rows = listing.pages.at(p);
        // Painting is held back while the cells and widths are set, and must be switched on again
        // for each grid.
        g->setUpdatesEnabled(false);
        // The rows must exist before setItem. Cells are filled from column 1, so the first value
        // of each row is not shown.
        g->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 1; c < rows.at(r).size(); ++c)
                g->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
        // Unit names, file names, kinds and long dates show whole: the given
        // widths assumed a smaller font.
        const QVector<int> widths = ImportHistoryListing::widthsInTwips();
        // Sized after the cells are filled, since the contents decide the width. The given width
        // is the floor: 1500 twips and contents of 130 pixels give 130, contents of 80 give 100.
        for (int c : {3, 4, 5, 9}) {
            g->resizeColumnToContents(c);
            g->setColumnWidth(c, qMax(widths.at(c) / kTwipsPerPixel, g->columnWidth(c)));
        }
        g->setUpdatesEnabled(true);
    }
    // Written only when rows were found; count() is not called for an empty listing.
    ui->txtTotalFile->setText(QString::number(counts.files));
    ui->txtTotal->setText(QString::number(counts.days));
    QLineEdit* const totals[ImportHistoryListing::KindCount] = {ui->txtAll,  ui->txtAll1, ui->txtAll2, ui->txtAll3,
                                                                ui->txtAll4, ui->txtAll5, ui->txtAll6};
    // The order of this array must match the kind numbers, as that of the labels in the
    // constructor does, or a total would stand beside another kind's label.
    for (int k = 0; k < ImportHistoryListing::KindCount; ++k)
        totals[k]->setText(ImportHistoryListing::totalText(listing.totals[k]));
}

void frmImportHistory::cmdExit_Click()
{
    unloadWindow(this);
}
