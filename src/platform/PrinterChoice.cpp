/*
 * Asks for a printer or a PDF file name through a replaceable chooser. Each kind has one slot for
 * the whole program; while a slot is empty, the real modal dialog opens, and reset() empties both.
 */
#include "platform/PrinterChoice.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace PrinterChoice {
namespace {
PrinterChooser& printerChooser()
{
    static PrinterChooser c;
    return c;
}
FileChooser& fileChooser()
{
    static FileChooser c;
    return c;
}
} // namespace

bool choosePrinter(QPrinter* printer, QWidget* owner)
{
    // An installed chooser decides alone: its result is returned and no dialog opens.
    if (printerChooser())
        return printerChooser()(printer, owner);
    QPrintDialog dialog(printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

QString choosePdfFile(QWidget* owner, const QString& suggested)
{
    if (fileChooser())
        return fileChooser()(owner, suggested);
    QString name = QFileDialog::getSaveFileName(owner, QStringLiteral("บันทึกรายงานเป็น PDF"), suggested,
                                                QStringLiteral("PDF (*.pdf)"));
    // A cancelled dialog's empty name must stay empty, as callers take that for a cancel. "report"
    // becomes "report.pdf", while "REPORT.PDF" stays as typed.
    if (!name.isEmpty() && !name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QLatin1String(".pdf");
    return name;
}

void setPrinterChooser(PrinterChooser chooser)
{
    printerChooser() = std::move(chooser);
}

void setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void reset()
{
    printerChooser() = nullptr;
    fileChooser() = nullptr;
}

} // namespace PrinterChoice
