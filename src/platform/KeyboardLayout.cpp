/*
 * Keeps the requests in one list for the whole run, in order of arrival; requests() hands out that
 * list itself, so clearRequests() empties what a caller still refers to.
 */
#include "platform/KeyboardLayout.h"

#include <QWidget>

namespace KeyboardLayout {
namespace {
QList<Request>& log()
{
    static QList<Request> l;
    return l;
}
} // namespace

void request(QWidget* box, int language)
{
    Request r;
    r.language = language;
    // Without a box the request is still recorded, with both names empty.
    if (box) {
        r.box = box->objectName();
        if (QWidget* w = box->window())
            r.window = w->objectName();
    }
    log().append(r);
}

const QList<Request>& requests()
{
    return log();
}

void clearRequests()
{
    log().clear();
}

} // namespace KeyboardLayout
