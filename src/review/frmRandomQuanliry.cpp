/*
 * Reuses the frmRandom window and changes only its title.
 */
#include "review/frmRandomQuanliry.h"

frmRandomQuanliry::frmRandomQuanliry(QWidget* parent)
    : frmRandom(parent)
{
    setWindowTitle(QStringLiteral("สุ่มตรวจสอบคุณภาพ(ตรวจสอบการยึดแน่น)"));
}
