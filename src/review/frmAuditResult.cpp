/*
 * Passes AuditSummaryWindow one Kind value with the sealed-tooth tables and this window's texts,
 * and adds no behaviour of its own.
 */
#include "review/frmAuditResult.h"

frmAuditResult::frmAuditResult(QWidget* parent)
    : AuditSummaryWindow(
          Kind{review::AuditTables::sealedTooth(), QStringLiteral("ตรวจสอบผลการ Audit"),
               QStringLiteral("จำนวนข้อมูลที่ทำการสุ่มตรวจ"), 2200,
               QStringLiteral("(จำนวนข้อมูลที่ทำการตรวจสอบ * 100)/จำนวนข้อมูลที่ทำการสุ่มทั้งหมด")},
          parent)
{
}
