#pragma once
#include <QDateEdit>

// Date entry that shows and takes Buddhist-era years ("4/5/2554"), with a
// calendar popup; date() and setDate() are Gregorian as everywhere else.
class ThaiDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit ThaiDateEdit(QWidget* parent = nullptr);

protected:
    QString textFromDateTime(const QDateTime& value) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
};
