/*
 * Turns a prompt and its flags into a number for the button chosen. box() fills in the title and
 * passes the call to the installed responder, or to realBox() when none is set. Real boxes and
 * defaultAnswer() share buttonsOf() and defaultIndex(), so both agree on the buttons and on the
 * one Enter presses.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Msg {
namespace {

Responder& responder()
{
    static Responder r;
    return r;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonSpec> buttonsOf(int flags)
{
    // The lowest three bits choose the button set: YesNo + Question + DefaultButton2 is 292, and
    // 292 & 7 is 4, YesNo.
    switch (flags & 7) {
    case OKCancel: return {{QMessageBox::Ok, OK}, {QMessageBox::Cancel, Cancel}};
    case AbortRetryIgnore: return {{QMessageBox::Abort, Abort}, {QMessageBox::Retry, Retry}, {QMessageBox::Ignore, Ignore}};
    case YesNoCancel: return {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}, {QMessageBox::Cancel, Cancel}};
    case YesNo: return {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}};
    case RetryCancel: return {{QMessageBox::Retry, Retry}, {QMessageBox::Cancel, Cancel}};
    default: return {{QMessageBox::Ok, OK}};
    }
}

int defaultIndex(int flags)
{
    // Tested first, so that it wins when both default flags are set. The index may exceed the
    // button set; callers limit it.
    if (flags & DefaultButton3)
        return 2;
    if (flags & DefaultButton2)
        return 1;
    return 0;
}

int realBox(const Call& call)
{
    QMessageBox box(ownerWindow());
    box.setWindowTitle(call.title);
    box.setText(call.prompt);
    // The icon has its own bits: 292 & 0x70 is 32, Question.
    switch (call.flags & 0x70) {
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const auto specs = buttonsOf(call.flags);
    // Kept in the order of specs, so that a clicked button's index finds its answer.
    QList<QPushButton*> buttons;
    for (const auto& s : specs)
        buttons.append(box.addButton(s.button));
    // DefaultButton3 on a box of two buttons falls back to the second.
    const int def = qMin(defaultIndex(call.flags), int(buttons.size()) - 1);
    box.setDefaultButton(buttons.at(def));
    box.exec();
    for (int i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons.at(i))
            return specs.at(i).answer;
    // Closed with Escape or the close box: Cancel where there is one, else the only button.
    for (const auto& s : specs)
        if (s.answer == Cancel)
            return Cancel;
    return specs.size() == 1 ? specs.first().answer : No;
}

} // namespace

QWidget* ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // Null when no window of the program is active; the box then has no owner.
    return QApplication::activeWindow();
}

QString programTitle()
{
    return QStringLiteral("Viviroz");
}

void setResponder(Responder r)
{
    responder() = std::move(r);
}

void resetResponder()
{
    responder() = nullptr;
}

int defaultAnswer(int flags)
{
    const auto specs = buttonsOf(flags);
    // For 292 the index is 1, the second button of YesNo, so the answer is No (7).
    return specs.at(qMin(defaultIndex(flags), int(specs.size()) - 1)).answer;
}

int box(const QString& prompt, int flags, const QString& title)
{
    Call call{prompt, flags, title.isEmpty() ? programTitle() : title};
    // An empty responder means the real box, which is how resetResponder() restores it.
    if (responder())
        return responder()(call);
    return realBox(call);
}

} // namespace Msg
