#pragma once
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// The printer-selection dialog and the choice of a PDF file to save a report
// to. Tests install their own chooser so that nothing blocks on a dialog.
namespace PrinterChoice {

// Lets the user set up the printer; false when cancelled.
using PrinterChooser = std::function<bool(QPrinter* printer, QWidget* owner)>;
// Returns the chosen file name, or empty when cancelled.
using FileChooser = std::function<QString(QWidget* owner, const QString& suggested)>;

bool choosePrinter(QPrinter* printer, QWidget* owner);
QString choosePdfFile(QWidget* owner, const QString& suggested);

void setPrinterChooser(PrinterChooser chooser);
void setFileChooser(FileChooser chooser);
void reset();

} // namespace PrinterChoice
