#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString baseLetters(QString text)
{
    static const QRegularExpression marks(
        QStringLiteral("[\\x{0E31}\\x{0E34}-\\x{0E3A}\\x{0E47}-\\x{0E4E}\\x{F700}-\\x{F8FF}\\s]"));
    // Sara am may come back as nikhahit and sara aa; keep its sara aa.
    text.replace(QChar(0x0E33), QChar(0x0E32));
    return text.remove(marks);
}
