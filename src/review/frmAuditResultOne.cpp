/*
 * Passes AuditSummaryWindow one Kind value with the retention tables and texts that speak of
 * teeth, and adds no behaviour of its own.
 */
#include "review/frmAuditResultOne.h"

frmAuditResultOne::frmAuditResultOne(QWidget* parent)
    : AuditSummaryWindow(
          Kind{review::AuditTables::retention(), QStringLiteral("ตรวจสอบผลการ Audit (ตรวจเชิงคุณภาพ)"),
               QStringLiteral("จำนวนข้อมูล(ซี่)ที่ทำการสุ่มตรวจ"), 2300,
               QStringLiteral("(จำนวนข้อมูลที่ทำการตรวจสอบ * 100)/จำนวนซี่ฟันที่ทำการสุ่มทั้งหมด")},
          parent)
{
}
