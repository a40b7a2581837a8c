/*
 * Builds a Settings value in a lambda run on the spot, so the base constructor receives the
 * retention tables, caption, PID width and strict selection as one argument.
 */
#include "review/frmAuditRecordOne.h"

frmAuditRecordOne::frmAuditRecordOne(QWidget* parent)
    : frmAuditRecord(
          [] {
              Settings s;
              s.tables = review::AuditTables::retention();
              s.caption = QStringLiteral("บันทึกผลการ Audit (เชิงคุณภาพ-ตรวจการติดแน่น)");
              s.pidWidth = 1700;
              s.strictSelection = true;
              return s;
          }(),
          parent)
{
}
